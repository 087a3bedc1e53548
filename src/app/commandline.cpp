/*
 * Decides from the argument list whether the program starts, or only prints help, its version or a
 * usage error. asksForText scans the raw argv for the exact help and version spellings without
 * needing Qt. answer parses with QCommandLineParser and fills an Answer, whose run flag, output
 * texts and exit code the caller acts on.
 */
#include "app/commandline.h"

#include "notes/sidetools.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

namespace CommandLine {

bool asksForText(int argc, const char *const argv[])
{
    // Exact whole-argument matches only, so combined or valued forms of these options are not
    // recognised here.
    static const char *const asks[] = {"-h", "-?", "--help", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i) {
        for (const char *ask : asks) {
            if (std::strcmp(argv[i], ask) == 0)
                return true;
        }
    }
    return false;
}

Answer answer(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("Vexilor", "VexilorPro, a personal organiser and day planner."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The parse result is kept but tested only after help and version, so those two are answered
    // whenever the parser has recorded them.
    const bool parsed = parser.parse(arguments);

    Answer result;
    if (parser.isSet(help)) {
        result.run = false;
        result.out = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.run = false;
        result.out = QStringLiteral("VexilorPro %1\n").arg(programVersion());
        return result;
    }
    QString refusal;
    // A parse error is preferred; otherwise only the first unexpected positional argument is
    // named.
    if (!parsed)
        refusal = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        refusal = QCoreApplication::translate("Vexilor", "Unexpected argument '%1'.")
                      .arg(parser.positionalArguments().constFirst());
    if (refusal.isEmpty())
        return result;
    // An empty list still gets a program name for the "Try ... --help" hint.
    const QString executable = arguments.isEmpty() ? QStringLiteral("vexilor")
                                                   : QFileInfo(arguments.constFirst()).fileName();
    result.run = false;
    result.exitCode = UsageExitCode;
    result.err = QCoreApplication::translate("Vexilor", "%1 Try '%2 --help'.").arg(refusal, executable)
                 + QLatin1Char('\n');
    return result;
}

} // namespace CommandLine
