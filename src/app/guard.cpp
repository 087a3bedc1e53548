#include "app/guard.h"

#include "common/vexerror.h"
#include "platform/prompter.h"

bool runGuarded(Prompter &prompter, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const VexError &e) {
        prompter.error(e.message());
    } catch (const std::exception &e) {
        prompter.error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
