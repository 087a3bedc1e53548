#include "common/textdecode.h"

#include <QTest>

class TestTextDecode : public QObject
{
    Q_OBJECT

private slots:
    void textDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        const QString russian = QStringLiteral("Сделано ёЁ");
        QTest::newRow("UTF-8") << russian.toUtf8() << russian;
        // The same words in Windows-1251 bytes are not valid UTF-8.
        QTest::newRow("Windows-1251") << QByteArray("\xD1\xE4\xE5\xEB\xE0\xED\xEE \xB8\xA8")
                                      << russian;
        QTest::newRow("plain ASCII") << QByteArray("plain ascii") << QStringLiteral("plain ascii");
        // One byte that breaks UTF-8 makes the whole text Windows-1251, also the bytes
        // that would have been valid UTF-8 on their own.
        QTest::newRow("mixed") << QByteArray("\xD0\xB0 \xE0") << QStringLiteral("Р° а");
        // The one byte Windows-1251 leaves unassigned.
        QTest::newRow("0x98") << QByteArray("a\x98") << QStringLiteral("a\uFFFD");
    }
    void textDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeUtf8OrCp1251(bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestTextDecode)
#include "tst_textdecode.moc"
