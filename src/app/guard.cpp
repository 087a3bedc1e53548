/*
 * Runs work and turns what it throws into text; runGuarded shows that text through the prompter
 * and returns whether work finished.
 */
#include "app/guard.h"

#include "common/vexerror.h"
#include "platform/prompter.h"

std::optional<QString> guardedError(const std::function<void()> &work)
{
    try {
        work();
        return std::nullopt;
    } catch (const VexError &e) {
        return e.message();
    } catch (const std::exception &e) {
        // what() is read in the local 8-bit encoding.
        return QString::fromLocal8Bit(e.what());
    }
}

bool runGuarded(Prompter &prompter, const std::function<void()> &work)
{
    const std::optional<QString> error = guardedError(work);
    if (error)
        prompter.error(*error);
    return !error;
}
