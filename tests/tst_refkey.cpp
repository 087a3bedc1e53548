/*
 * Checks the text forms of stored keys and dates using Qt Test's data-driven slots: each *_data
 * slot fills a table of rows, and its partner slot runs once per row, fetching the columns by
 * name. RefKey numbers become ten-character right-aligned keys and read back, a blank key reads as
 * none, and DmyDate parses day.month.year text with two- or four-digit years.
 */
#include "store/dmydate.h"
#include "store/refkey.h"

#include <QTest>

class TestRefKey : public QObject
{
    Q_OBJECT

private slots:
    void forming_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("key");
        // Keys are right-aligned to ten characters, so 27 becomes eight blanks followed by "27".
        QTest::newRow("1") << qint64(1) << QStringLiteral("         1");
        QTest::newRow("27") << qint64(27) << QStringLiteral("        27");
        QTest::newRow("ten digits") << qint64(1234567890) << QStringLiteral("1234567890");
        // Zero and the null string map to each other in both directions, so forming checks this
        // row both ways like the rest.
        QTest::newRow("zero is no key") << qint64(0) << QString();
    }
    void forming()
    {
        QFETCH(qint64, number);
        QFETCH(QString, key);
        QCOMPARE(RefKey::fromNumber(number), key);
        QCOMPARE(RefKey::toNumber(key), number);
    }

    void noneAndBareKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("none");
        QTest::addColumn<qint64>("number");
        QTest::newRow("empty") << QString() << true << qint64(0);
        QTest::newRow("ten blanks") << QString(10, QLatin1Char(' ')) << true << qint64(0);
        // Only the exact ten-character form parses. A bare or left-aligned number gives 0, the
        // same as no key.
        QTest::newRow("bare 1 is another key") << QStringLiteral("1") << false << qint64(0);
        QTest::newRow("left aligned") << QStringLiteral("1         ") << false << qint64(0);
        // Nine blanks are not the none key. Only the empty string and exactly ten blanks are.
        QTest::newRow("nine blanks") << QString(9, QLatin1Char(' ')) << false << qint64(0);
    }
    void noneAndBareKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, none);
        QFETCH(qint64, number);
        QCOMPARE(RefKey::isNone(key), none);
        QCOMPARE(RefKey::toNumber(key), number);
        // "1" and "1         " spell the Done key's number, but only the right-aligned
        // ten-character text is that key: a bare key never reads as the Done state.
        QVERIFY(key != StateKey::Done);
        QCOMPARE(RefKey::toNumber(StateKey::Done), qint64(1));
    }

    void dmyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("plain") << QStringLiteral("10.03.26") << QDate(2026, 3, 10);
        // Together these rows put the two-digit years 70 and 99 in the 1900s and 03 and 26 in the
        // 2000s.
        QTest::newRow("last century") << QStringLiteral("31.12.99") << QDate(1999, 12, 31);
        QTest::newRow("pivot") << QStringLiteral("01.01.70") << QDate(1970, 1, 1);
        QTest::newRow("short parts") << QStringLiteral("1.2.03") << QDate(2003, 2, 1);
        QTest::newRow("four digits") << QStringLiteral("01.02.2031") << QDate(2031, 2, 1);
        QTest::newRow("not a date") << QStringLiteral("tomorrow") << QDate();
        QTest::newRow("31 February") << QStringLiteral("31.02.26") << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }
    void dmyText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(DmyDate::fromText(text), date);
        // Only the eight-character rows are written back. "1.2.03" and the four-digit year parse,
        // but they are not the two-digit form that toText is expected to give back.
        if (date.isValid() && text.size() == 8)
            QCOMPARE(DmyDate::toText(date), text);
    }
};

QTEST_GUILESS_MAIN(TestRefKey)
#include "tst_refkey.moc"
