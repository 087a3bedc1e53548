#pragma once

#include <QString>
#include <QStringList>

// The program's command line: --help and --version are answered on the terminal; the program
// takes no other argument. Qt's own options (-platform, -style, ...) are taken by the
// QApplication before the rest is read.
namespace CommandLine {

// The exit code for arguments the program does not take.
constexpr int UsageExitCode = 64;

// Whether the arguments ask for help or the version, which need no window: the caller can
// answer them before anything needs a display.
bool asksForText(int argc, const char *const argv[]);

struct Answer
{
    bool run = true;  // start the program; otherwise print and end with exitCode
    int exitCode = 0;
    QString out;      // for stdout
    QString err;      // for stderr
};

// What to do with the arguments (the executable first). Needs a QCoreApplication for the
// name of the executable in the help text.
Answer answer(const QStringList &arguments);

} // namespace CommandLine
