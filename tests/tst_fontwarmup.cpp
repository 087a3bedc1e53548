#include "platform/fontwarmup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QTest>

namespace {

QStringList warnings;

void recordWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << text;
}

} // namespace

// The program loads the font configuration on a thread of its own before its application
// object exists. That thread must leave Qt alone: the first thread that touches Qt becomes
// Qt's main thread, and the program's event loop would then run on the wrong one. A thread
// that does touch Qt fails this only in the runs where it gets there first.
class TestFontWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void qtKeepsItsMainThreadAndFontsWork()
    {
        QVERIFY2(!warnings.join(QLatin1Char('\n')).contains(QLatin1String("main() thread")),
                 qPrintable(warnings.join(QLatin1Char('\n'))));
        QVERIFY(!QFontDatabase::families().isEmpty());
        QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Today")) > 0);
    }
};

int main(int argc, char *argv[])
{
    // As the program starts: the configuration loads while the application object is made.
    qInstallMessageHandler(recordWarnings);
    FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.wait();
    qInstallMessageHandler(nullptr);
    TestFontWarmUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontwarmup.moc"
