#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The Debian package of this build, made with cpack as docs/installing.md describes, checked by
// lintian, Debian's own package checker: neither an error nor a warning.
class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;
    QString m_package;

    static bool run(const QString &program, const QStringList &arguments, QByteArray *output)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool finished = process.waitForStarted() && process.waitForFinished(240000);
        *output = process.readAll();
        if (!finished) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_out.isValid());
        QByteArray output;
        // -B keeps cpack's staging folder and the package out of the build folder.
        QVERIFY2(run(QStringLiteral(VEX_CPACK_COMMAND),
                     {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                      QStringLiteral(VEX_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), m_out.path()},
                     &output),
                 output.constData());
        const QStringList packages = QDir(m_out.path()).entryList({QStringLiteral("vexilorpro_*.deb")});
        QVERIFY2(packages.size() == 1, output.constData());
        m_package = m_out.filePath(packages.constFirst());
    }

    // What a user needs beside the program: the manual page, the copyright and the changelog
    // where Debian keeps them, and the metadata of software centres.
    void packageCarriesItsDocuments()
    {
        QByteArray listing;
        QVERIFY2(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_package}, &listing), listing.constData());
        for (const char *path : {"./usr/share/man/man1/vexilor.1.gz", "./usr/share/doc/vexilorpro/copyright",
                                 "./usr/share/doc/vexilorpro/changelog.gz",
                                 "./usr/share/metainfo/org.vexilorpro.VexilorPro.metainfo.xml"}) {
            const QRegularExpression entry(QStringLiteral(" %1$").arg(QRegularExpression::escape(QLatin1String(path))),
                                           QRegularExpression::MultilineOption);
            QVERIFY2(entry.match(QString::fromUtf8(listing)).hasMatch(), path);
        }
        // The sound module is the program's own: nothing for ldconfig to know.
        QByteArray scripts;
        QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), m_package}, &scripts));
        QVERIFY2(!scripts.contains("postinst") && !scripts.contains("postrm"), scripts.constData());
    }

    void lintianFindsNoFault()
    {
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty())
            QSKIP("lintian is not installed (scripts/setup.sh installs it)");
        QByteArray report;
        // It ends with 0 only when it ran and found neither an error nor a warning.
        QVERIFY2(run(lintian, {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), QStringLiteral("--fail-on"),
                               QStringLiteral("error,warning"), m_package},
                     &report),
                 report.constData());
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
