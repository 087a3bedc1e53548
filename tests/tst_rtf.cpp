/*
 * Tests the RTF writer and reader behind the textboard's day logs, and the DayLog load and save
 * built on them. Documents are built with QTextCursor and written with writeRtf. They are read
 * back through the read helper into a document prepared with a 10-point default font, then
 * compared as plain text and as the merged runs that runsOf lists. Reader rows feed hand-written
 * RTF and check the text, whether RtfReadResult reports the reading complete, and which problem it
 * names. DayLog rows work in a QTemporaryDir and check file contents, the .orig copies kept, and
 * the lines that load and save return.
 */
#include "common/vexerror.h"
#include "notes/daylog.h"
#include "notes/rtfreader.h"
#include "notes/rtfwriter.h"
#include "filesizelimit.h"
#include "testfiles.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <optional>

namespace {

using Format = void (*)(QTextCharFormat &);

// The document's text run by run, each with the formats the textboard has, sizes resolved
// against the default: "text|b i u s|size|colour|family". Runs that look the same are one.
QStringList runsOf(const QTextDocument &document)
{
    QStringList runs;
    QString last;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            // Sizes are given in points. A pixel size counts at three quarters, so 24 px reads as
            // 18 pt, and a format with neither size falls back to the default font, 10 pt after
            // prepare. The first arg call fills %1 to %4 at once, and each later arg fills the
            // lowest placeholder left. An absent brush and an empty family list leave empty
            // fields, so plain text reads like "x|----|10||".
            const QString format =
                QStringLiteral("%1%2%3%4|%5|%6|%7")
                    .arg(f.fontWeight() >= QFont::Bold ? "b" : "-", f.fontItalic() ? "i" : "-",
                         f.fontUnderline() ? "u" : "-", f.fontStrikeOut() ? "s" : "-")
                    .arg(f.fontPointSize() > 0 ? f.fontPointSize()
                         : f.intProperty(QTextFormat::FontPixelSize) > 0
                             ? f.intProperty(QTextFormat::FontPixelSize) * 0.75
                             : document.defaultFont().pointSizeF())
                    .arg(f.foreground().style() == Qt::NoBrush ? QString()
                                                               : f.foreground().color().name())
                    .arg(families.isEmpty() ? QString() : families.first());
            // A fragment in the same format as the current run is added to that run's text,
            // inserted before its first '|'. So "one " then "two" in one format give a single "one
            // two|..." entry.
            if (format == last && !runs.isEmpty()) {
                runs.last().insert(runs.last().indexOf(u'|'), it.fragment().text());
            } else {
                runs << it.fragment().text() + u'|' + format;
                last = format;
            }
        }
        // "<par>" marks the end of every block, the last one included. Clearing last keeps a run
        // from joining one in the next block.
        runs << QStringLiteral("<par>");
        last.clear();
    }
    return runs;
}

// A document as the textboard holds it: a default font in points, and text typed in.
void prepare(QTextDocument &document)
{
    // A 10-point default means unformatted text is written as \fs20, since RTF counts sizes in
    // half points.
    document.setDefaultFont(QFont(QStringLiteral("Sans Serif"), 10));
}

QTextDocument *read(const QByteArray &rtf, RtfReadResult *result = nullptr)
{
    // The caller owns the returned document; the tests hold it in a std::unique_ptr. It is
    // prepared like the textboard before reading, so sizes compare against the same default.
    auto *document = new QTextDocument;
    prepare(*document);
    const RtfReadResult r = readRtf(rtf, *document);
    // result is optional, so callers that check only the text pass nothing.
    if (result)
        *result = r;
    return document;
}

// A day log as the program writes it, holding text.
QByteArray ownLog(const QString &text)
{
    QTextDocument document;
    prepare(document);
    // setPlainText makes one block per line with no character formats, the form the board's own
    // saved logs take.
    document.setPlainText(text);
    return writeRtf(document);
}

// A day log as a word processor writes it (WordPad's rich-edit control), with inner
// between a paragraph before and one after.
QByteArray wordPadLog(const QByteArray &inner)
{
    // The header declares code page 1252, one font and one colour, as a word processor's file
    // does. inner stands between the "before" and "after" paragraphs, so a reader that keeps
    // inner's text yields "before\n", then that text, then "after".
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
           "Calibri;}}\r\n{\\colortbl ;\\red5\\green99\\blue193;}\r\n"
           "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
           "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 before\\par\r\n"
           + inner + "after\\par\r\n}\r\n";
}

} // namespace

// Each private slot is one test. A slot named X_data fills the table that its partner X runs once
// per row.
class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    // Writing a document and reading it back gives the same text in the same formats; the
    // file says it in the control words word processors know.
    void roundTrip_data()
    {
        // Each row gives a text, a function that sets its character format, and a fragment the
        // written file must contain. Sizes in the fragments are half points: 18 pt is \fs36 and
        // 10.5 pt is \fs21.
        QTest::addColumn<QString>("text");
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("written");

        // Rows that test the escaping of characters rather than formats use this empty function,
        // so their text is written in the default format.
        auto none = [](QTextCharFormat &) {};
        QTest::newRow("bold") << "bold" << Format([](QTextCharFormat &f) {
            f.setFontWeight(QFont::Bold);
        }) << QByteArray("\\b bold\\b0 ");
        QTest::newRow("italic") << "italic" << Format([](QTextCharFormat &f) {
            f.setFontItalic(true);
        }) << QByteArray("\\i italic\\i0 ");
        QTest::newRow("underline") << "under" << Format([](QTextCharFormat &f) {
            f.setFontUnderline(true);
        }) << QByteArray("\\ul under\\ulnone ");
        QTest::newRow("strike") << "gone" << Format([](QTextCharFormat &f) {
            f.setFontStrikeOut(true);
        }) << QByteArray("\\strike gone\\strike0 ");
        QTest::newRow("size") << "big" << Format([](QTextCharFormat &f) {
            f.setFontPointSize(18);
        }) << QByteArray("\\fs36 big\\fs20 ");
        QTest::newRow("half point size") << "odd" << Format([](QTextCharFormat &f) {
            f.setFontPointSize(10.5);
        }) << QByteArray("\\fs21 odd");
        QTest::newRow("size in pixels") << "px" << Format([](QTextCharFormat &f) {
            // A pixel size of 24 is expected as 18 pt, that is \fs36, by the same three-quarters
            // rule runsOf uses.
            f.setProperty(QTextFormat::FontPixelSize, 24);
        }) << QByteArray("\\fs36 px\\fs20 ");
        QTest::newRow("colour") << "red" << Format([](QTextCharFormat &f) {
            // The colour goes into the colour table, whose first entry is empty and stands for the
            // default. The first real colour is therefore \cf1, as the several-at-once row
            // expects.
            f.setForeground(QColor(255, 0, 0));
        }) << QByteArray("{\\colortbl ;\\red255\\green0\\blue0;}");
        QTest::newRow("font family") << "mono" << Format([](QTextCharFormat &f) {
            // The default font is \f0, so the first added family becomes \f1.
            f.setFontFamilies({QStringLiteral("Courier New")});
        }) << QByteArray("{\\f1\\fnil\\fcharset0 Courier New;}");
        QTest::newRow("font family with a semicolon") << "odd" << Format([](QTextCharFormat &f) {
            // A semicolon ends a font table entry, so inside a family name it is expected as the
            // hex escape \'3b.
            f.setFontFamilies({QStringLiteral("Odd;Name")});
        }) << QByteArray("{\\f1\\fnil\\fcharset0 Odd\\'3bName;}");
        QTest::newRow("several at once") << "all" << Format([](QTextCharFormat &f) {
            f.setFontWeight(QFont::Bold);
            f.setFontItalic(true);
            f.setForeground(QColor(0, 0, 255));
        }) << QByteArray("\\b\\i\\cf1 all");
        QTest::newRow("Cyrillic") << QStringLiteral("Привет ёЁ") << Format(none)
                                  << QByteArray("\\u1055?\\u1088?");
        // U+1F600 as the UTF-16 pair D83D DE00, each unit a signed 16-bit number.
        QTest::newRow("beyond the BMP") << QStringLiteral("smile \U0001F600") << Format(none)
                                        << QByteArray("smile \\u-10179?\\u-8704?");
        // Braces and the backslash would open a group, close one or start a control word, so each
        // is escaped with a backslash.
        QTest::newRow("RTF's own characters") << QStringLiteral("a{b}c\\d") << Format(none)
                                              << QByteArray("a\\{b\\}c\\\\d");
        QTest::newRow("DEL, the last ASCII code") << QStringLiteral("a\x7F") << Format(none)
                                                  << QByteArray("a\\u127?");
        // A tab becomes \tab, and U+2028, the line separator QTextDocument uses inside a block,
        // becomes \line. The space after each control word ends the word and is not text.
        QTest::newRow("tab and line break") << QStringLiteral("a\tb\u2028c") << Format(none)
                                            << QByteArray("a\\tab b\\line c");
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(Format, format);
        QFETCH(QByteArray, written);

        // The special text sits between plain text and a second paragraph, so the writer must
        // switch the format on and off again.
        QTextDocument document;
        prepare(document);
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("before "));
        QTextCharFormat special;
        format(special);
        cursor.insertText(text, special);
        // An empty QTextCharFormat resets to the default, so " after" does not inherit the special
        // format.
        cursor.insertText(QStringLiteral(" after"), QTextCharFormat());
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("second"));

        const QByteArray rtf = writeRtf(document);
        // On failure, the whole file is printed as the message.
        QVERIFY2(rtf.contains(written), rtf.constData());
        // Whatever the format, writing starts with the same header: code page 1252, \deff0, then
        // the font table.
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"));
        // Every byte must be below 0x80, so any other character can reach the file only through
        // escapes.
        for (const char c : rtf)
            QVERIFY2(uchar(c) < 0x80, "the file is ASCII");

        RtfReadResult result;
        std::unique_ptr<QTextDocument> back(read(rtf, &result));
        // complete means nothing in the file was left out; if it is false, the problem text is
        // shown.
        QVERIFY2(result.complete, qPrintable(result.problem));
        QCOMPARE(back->toPlainText(), document.toPlainText());
        // Comparing runs checks formats as well as text. Both documents must split into the same
        // merged runs with the same weight, italic, underline, strike, size, colour and family.
        QCOMPARE(runsOf(*back), runsOf(document));
    }

    // A format that lasts over paragraphs is switched on once, and only changes are written.
    void runsAreMinimal()
    {
        QTextDocument document;
        prepare(document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("one two"), bold);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("three"), bold);
        const QByteArray rtf = writeRtf(document);
        // count finds every "\b" substring. So besides the single \b there can be no \b0, and no
        // other control word starting with b, such as \blue in a colour table.
        QCOMPARE(rtf.count("\\b"), 1);
        // The bold run crosses the paragraph break with no word in between, since \par does not
        // reset the character format.
        QVERIFY2(rtf.contains("\\b one two\\par\r\nthree\\par"), rtf.constData());
    }

    // Paragraphs, empty ones included: one \par each, and the last makes no extra paragraph.
    void paragraphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pars");
        // An empty document still has one block, and so one \par.
        QTest::newRow("empty document") << QString() << 1;
        QTest::newRow("one line") << QStringLiteral("a") << 1;
        // There are four blocks here: "a", an empty one, "b", and the empty block after the final
        // newline.
        QTest::newRow("empty lines inside and at the end")
            << QStringLiteral("a\n\nb\n") << 4;
    }
    void paragraphs()
    {
        QFETCH(QString, text);
        QFETCH(int, pars);
        QTextDocument document;
        document.setPlainText(text);
        const QByteArray rtf = writeRtf(document);
        QCOMPARE(rtf.count("\\par\r\n"), pars);
        std::unique_ptr<QTextDocument> back(read(rtf));
        // Reading back gives as many blocks as were written, so the final \par closes the last
        // block rather than opening a new one.
        QCOMPARE(back->blockCount(), document.blockCount());
        QCOMPARE(back->toPlainText(), text);
    }

    // A day log as Windows' rich-edit control writes it on a Russian system: Cyrillic in
    // \'hh escapes of code page 1251.
    void richEditFile()
    {
        // Code page 1251 from \ansicpg and charset 204 on \f0 both select Cyrillic, so the \'hh
        // escapes must be decoded with them to give the expected text. \f1 is a charset-0 font
        // used for "code".
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 "
            "Tahoma;}{\\f1\\fnil\\fcharset0 Courier New;}}\r\n"
            "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
            "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
            "\\pard\\lang1049\\f0\\fs20\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, \\b\\'ec\\'e8\\'f0\\b0 !\\par\r\n"
            "\\cf1\\i\\'ca\\'f0\\'e0\\'f1\\'ed\\'fb\\'e9\\cf0\\i0  \\f1\\lang1033 code\\f0\\par\r\n"
            "\\ul\\'b8\\'a8\\ulnone\\tab end\\par\r\n"
            "}\r\n";
        RtfReadResult result;
        std::unique_ptr<QTextDocument> document(read(rtf, &result));
        QVERIFY2(result.complete, qPrintable(result.problem));
        // \tab arrives as a tab and each \par as a line end, while \lang and \pard change nothing
        // that is compared.
        QCOMPARE(document->toPlainText(),
                 QStringLiteral("Привет, мир!\nКрасный code\nёЁ\tend"));
        // \fs20 gives size 10, \cf1 the table's first colour (red) and \f1 its family. In "\i0
        // \f1" the first space ends the word and the second becomes the " " run, split from "code"
        // by the family. The tab joins "end" because its format is the same.
        QCOMPARE(runsOf(*document), QStringList({
            QStringLiteral("Привет, |----|10||"),
            QStringLiteral("мир|b---|10||"),
            QStringLiteral("!|----|10||"),
            QStringLiteral("<par>"),
            QStringLiteral("Красный|-i--|10|#ff0000|"),
            QStringLiteral(" |----|10||"),
            QStringLiteral("code|----|10||Courier New"),
            QStringLiteral("<par>"),
            QStringLiteral("ёЁ|--u-|10||"),
            QStringLiteral("\tend|----|10||"),
            QStringLiteral("<par>"),
        }));
    }

    // \uN and the characters after it that stand in for it for older readers.
    void unicodeFallback_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("one fallback by default") << QByteArray("{\\rtf1 \\u1055?\\u1088?}")
                                                  << QStringLiteral("Пр");
        QTest::newRow("uc0: no fallback") << QByteArray("{\\rtf1\\uc0 \\u1055\\u1088 x}")
                                          << QStringLiteral("Прx");
        QTest::newRow("uc2: two escapes") << QByteArray("{\\rtf1\\uc2 \\u1055\\'cf\\'f0x}")
                                          << QStringLiteral("Пx");
        QTest::newRow("uc2: two characters") << QByteArray("{\\rtf1\\uc2\\u1055 ??x}")
                                             << QStringLiteral("Пx");
        QTest::newRow("the fallback ends with its group")
            << QByteArray("{\\rtf1\\uc2{\\u1055?}x}") << QStringLiteral("Пx");
        QTest::newRow("the fallback ends at a group's start")
            << QByteArray("{\\rtf1\\uc2\\u1055{x}y}") << QStringLiteral("Пxy");
        QTest::newRow("uc belongs to its group")
            << QByteArray("{\\rtf1{\\uc3 a}\\u1055?b}") << QStringLiteral("aПb");
        QTest::newRow("negative number, surrogate pair")
            << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("\U0001F600");
        // A high half with no low half after it becomes U+FFFD.
        QTest::newRow("half a pair") << QByteArray("{\\rtf1 \\u-10179?x}")
                                     << QStringLiteral("\uFFFDx");
        // Without \ansicpg, \ansi escapes are decoded by code page 1252.
        QTest::newRow("escape by code page 1252") << QByteArray("{\\rtf1\\ansi \\'e9\\'80}")
                                                  << QStringLiteral("é€");
        QTest::newRow("escape by code page 1251")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'e9\\'80}") << QStringLiteral("йЂ");
        // A font's \fcharset204 overrides the document's code page while that font is current. So
        // the same \'e9 gives a Cyrillic letter under \f0 and a Latin one under \f1, which has no
        // charset.
        QTest::newRow("escape by the font's Cyrillic charset")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1 Times;}}"
                          "\\f0\\'e9\\f1\\'e9}")
            << QStringLiteral("йé");
    }
    void unicodeFallback()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        std::unique_ptr<QTextDocument> document(read(rtf));
        QCOMPARE(document->toPlainText(), text);
    }

    // Groups the reader leaves out, and words it does not know.
    void skipped_data()
    {
        // Each inner sits between "a" and "b". The reading must give "ab" and stay complete, so
        // none of these counts as lost formatting.
        QTest::addColumn<QByteArray>("inner");
        QTest::newRow("ignorable destination") << QByteArray("{\\*\\generator Writer 1.0;}");
        // An unknown {\* group is skipped whole, including its nested groups and their text.
        QTest::newRow("unknown ignorable with groups")
            << QByteArray("{\\*\\unknown{\\nested text}{more}}");
        QTest::newRow("info") << QByteArray("{\\info{\\title Title}{\\author Me}}");
        QTest::newRow("stylesheet") << QByteArray("{\\stylesheet{\\s0\\snext0 Normal;}}");
        // Spacing words and zero indents are dropped without making the reading incomplete.
        QTest::newRow("paragraph spacing") << QByteArray("\\sa200\\sl276\\slmult1\\li0\\fi0 ");
        // A space after a control word belongs to the word, so "\baz " adds nothing to the text.
        QTest::newRow("unknown words") << QByteArray("\\foo12\\bar-3 \\baz ");
        // Unknown control symbols, a backslash followed by one non-letter, are dropped.
        QTest::newRow("unknown symbols") << QByteArray("\\|\\:\\-");
    }
    void skipped()
    {
        QFETCH(QByteArray, inner);
        RtfReadResult result;
        std::unique_ptr<QTextDocument> document(
            read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}a" + inner + "b\\par}", &result));
        QVERIFY2(result.complete, qPrintable(result.problem));
        QCOMPARE(document->toPlainText(), QStringLiteral("ab"));
    }

    // What a word processor's log holds beyond the textboard's formats is left out, its text
    // kept, and the reading is not complete: saving the document would lose the rest.
    void leftOut_data()
    {
        // inner goes into wordPadLog, text is what must be kept of it, and named is a word the
        // problem must contain.
        QTest::addColumn<QByteArray>("inner");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");

        QTest::newRow("picture in hex")
            << QByteArray("{\\pict{\\*\\picprop}\\wmetafile8\\picw529\\pich529 0100090000035000}\\par ")
            << "\n" << "pictures";
        // \bin6 takes the next six bytes, "}{\x}{", as data, so their braces must not open or
        // close groups. The "}" after them closes the picture.
        QTest::newRow("picture in binary with braces")
            << QByteArray("{\\pict\\pngblip\\bin6 }{\\x}{}") << "" << "pictures";
        // The pictures sit inside an ignorable {\*\shppict} group and a {\nonshppict} group, and
        // they must still be reported.
        QTest::newRow("picture behind an ignorable group")
            << QByteArray("{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 0102}}")
            << "" << "pictures";
        // Cells come out as tab-ended text and the row as a line end, so the cell words survive in
        // order.
        QTest::newRow("table")
            << QByteArray("\\trowd\\trgaph108\\cellx1800\\cellx3600 \\pard\\intbl A1\\cell B1\\cell\\row "
                          "\\pard ")
            << "A1\tB1\t\n" << "tables";
        // Only the field's result text is kept; the instruction holding the address is dropped.
        QTest::newRow("hyperlink")
            << QByteArray("{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/page\"}}"
                          "{\\fldrslt{\\ul\\cf1\\ul example}}}\\f0\\fs22\\par ")
            << "example\n" << "link";
        // Neither the object's data nor its result picture leaves any text.
        QTest::newRow("embedded object")
            << QByteArray("{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw2000\\objh1000"
                          "{\\*\\objdata 01050000}{\\result{\\pict\\wmetafile8 01}}}")
            << "" << "objects";
        // The header's text stays out of the body entirely.
        QTest::newRow("header") << QByteArray("{\\header\\pard header text\\par}") << ""
                                << "headers";
        QTest::newRow("centred paragraph")
            << QByteArray("\\pard\\qc centred\\par\\pard ") << "centred\n" << "alignment";
        // The \pntext group holding the bullet and tab is kept as text; the indents are what is
        // reported.
        QTest::newRow("bulleted paragraph")
            << QByteArray("{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}"
                          "\\fi-360\\li720 item\\par\\pard ")
            << QStringLiteral("\u00B7\titem\n") << "indents";
    }
    void leftOut()
    {
        QFETCH(QByteArray, inner);
        QFETCH(QString, text);
        QFETCH(QString, named);
        RtfReadResult result;
        std::unique_ptr<QTextDocument> document(read(wordPadLog(inner), &result));
        QCOMPARE(document->toPlainText(), QStringLiteral("before\n") + text + QStringLiteral("after"));
        // The reading is incomplete, since saving this document would lose what was left out.
        QVERIFY(!result.complete);
        QVERIFY2(result.problem.contains(named), qPrintable(result.problem));
    }

    // Damaged input ends in a readable document, and says so where it can tell.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complete");

        // Groups still open at the end of input make the reading incomplete, but their text stays.
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {\\b abc") << "abc" << false;
        // Closing braces with no open group are ignored.
        QTest::newRow("closes before it opens")
            << QByteArray("}}{\\rtf1 abc}}}") << "abc" << false;
        // Text after the outer group closes is dropped, but that alone does not make the reading
        // incomplete.
        QTest::newRow("text after the last group") << QByteArray("{\\rtf1 abc}def") << "abc"
                                                   << true;
        // An escape cut short by the end of input is dropped and counts as damage.
        QTest::newRow("cut-off escape") << QByteArray("{\\rtf1 ab\\'4") << "ab" << false;
        QTest::newRow("escape without digits") << QByteArray("{\\rtf1 ab\\'") << "ab" << false;
        // A \' with no hex digits after it is dropped, and the letters after it read as text.
        QTest::newRow("escape with no hex") << QByteArray("{\\rtf1 ab\\'zz}") << "abzz" << true;
        QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 ab\\") << "ab" << false;
        QTest::newRow("huge \\u") << QByteArray("{\\rtf1 a\\u99999999999 b}") << "a\uFFFD"
                                  << true;
        QTest::newRow("huge negative \\u") << QByteArray("{\\rtf1 a\\u-99999999999?}")
                                           << "a\uFFFD" << true;
        // Out-of-range size, colour and font numbers do not stop the reading. The expected text
        // shows "xyz" consumed by a \bin count that runs past the end of input.
        QTest::newRow("huge size and \\bin")
            << QByteArray("{\\rtf1\\fs99999999999\\cf-5\\f99999999999 a\\bin99999999999 xyz}")
            << "a" << false;
        QTest::newRow("huge \\uc") << QByteArray("{\\rtf1\\uc99999999999 \\u1055 abc}x}")
                                   << "П" << true;
        QTest::newRow("characters that would make blocks or objects")
            << QByteArray("{\\rtf1 a\\u8233?b\\u-4?\\u-560?\\u-559?\\u0?c}") << "a\nbc" << true;
        // Input with no RTF group is kept as plain text but reported.
        QTest::newRow("not RTF at all") << QByteArray("plain words") << "plain words" << false;
        QTest::newRow("empty") << QByteArray() << "" << false;
        const QByteArray nest(10000, '{');
        const QByteArray unnest(10000, '}');
        // Text inside groups past the depth limit is still read, while the reading is reported
        // incomplete.
        QTest::newRow("10000 nested groups")
            << QByteArray("{\\rtf1 " + nest + "\\b x" + unnest + "y}") << "xy" << false;
        // Even 300 groups deep, an ignorable group and \info are still skipped, so only "shown"
        // appears.
        QTest::newRow("ignorable group below the depth limit")
            << QByteArray("{\\rtf1 " + QByteArray(300, '{') + "{\\*\\x hidden}{\\info t}shown"
                          + QByteArray(300, '}') + "}")
            << "shown" << false;
        // Ten thousand groups that never close must not keep "z" out.
        QTest::newRow("10000 groups never closed") << QByteArray("{\\rtf1 " + nest + "z") << "z"
                                                   << false;
    }
    void malformed()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QFETCH(bool, complete);
        RtfReadResult result;
        std::unique_ptr<QTextDocument> document(read(rtf, &result));
        QCOMPARE(document->toPlainText(), text);
        QCOMPARE(result.complete, complete);
        // A problem is named exactly when the reading is incomplete.
        QCOMPARE(result.problem.isEmpty(), complete);
    }

    // Formatting of groups below the depth limit is left out: it could not be undone when
    // they close.
    void deepGroupsKeepTheFormatAbove()
    {
        RtfReadResult result;
        // The extra rtfMaxDepth + 5 groups put \b past the limit, so it is ignored. \i, set above
        // the limit, stays on for both "deep" and "after", which therefore merge into one italic
        // run.
        std::unique_ptr<QTextDocument> document(read(
            "{\\rtf1 {\\i " + QByteArray(rtfMaxDepth + 5, '{') + "\\b deep"
            + QByteArray(rtfMaxDepth + 5, '}') + "after}}", &result));
        QCOMPARE(runsOf(*document),
                 QStringList({QStringLiteral("deepafter|-i--|10||"), QStringLiteral("<par>")}));
        // The problem states the limit by its number.
        QVERIFY(result.problem.contains(QString::number(rtfMaxDepth)));
    }

    void dayLogFileName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        // The name is the day, month and last two digits of the year, each as two digits, then
        // .log.
        QTest::newRow("15 March 2004") << QDate(2004, 3, 15) << "150304.log";
        QTest::newRow("first of the century") << QDate(2000, 1, 1) << "010100.log";
        QTest::newRow("last of 1999") << QDate(1999, 12, 31) << "311299.log";
    }
    void dayLogFileName()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(::dayLogFileName(date), name);
    }

    // A day log that is plain text, in either encoding and with any line ends.
    void plainTextDayLog_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Line ends of any kind become block breaks.
        QTest::newRow("UTF-8, CR LF") << QStringLiteral("Купить хлеб\r\nCall Bob\r\n").toUtf8()
                                      << QStringLiteral("Купить хлеб\nCall Bob\n");
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("ёж").toUtf8() << QStringLiteral("ёж");
        // These bytes are not UTF-8. The expected text shows them decoded by code page 1251 and
        // the lone CR taken as a line end.
        QTest::newRow("Windows-1251, CR") << QByteArray("\xEA\xF3\xEF\xE8\xF2\xFC\rx")
                                          << QStringLiteral("купить\nx");
        // Braces and control words without an RTF header stay plain text.
        QTest::newRow("braces but no header") << QByteArray("{notes} \\par")
                                              << QStringLiteral("{notes} \\par");
    }
    void plainTextDayLog()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("150304.log"));
        writeFile(path, bytes);
        QTextDocument document;
        // A plain-text log that is read whole gives no lines to report.
        QCOMPARE(DayLog().load(document, path), QStringList());
        QCOMPARE(document.toPlainText(), text);
        // Loading leaves nothing to undo, so undo cannot bring back the text from before the load.
        QVERIFY(!document.isUndoAvailable());
    }

    // Saved text comes back on loading; a cleared textboard saves an empty document, which
    // replaces what was in the file and in the document loaded into.
    void saveAndLoad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QStringLiteral("Записка\nsecond line");
        QTest::newRow("cleared") << QString();
    }
    void saveAndLoad()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(::dayLogFileName(QDate(2004, 3, 15)));
        QTextDocument first;
        first.setPlainText(QStringLiteral("earlier text"));
        // first is saved with text so that the file exists before log loads it.
        QCOMPARE(DayLog().save(first, path), QStringList());
        QTextDocument document;
        DayLog log;
        log.load(document, path);
        QCOMPARE(document.toPlainText(), QStringLiteral("earlier text"));
        QTextCursor cursor(&document);
        // Selecting all and inserting replaces the whole text, or clears it when text is empty.
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        QCOMPARE(log.save(document, path), QStringList());
        // Plain content is still saved as RTF.
        QVERIFY(readFile(path).startsWith("{\\rtf1"));

        QTextDocument loaded;
        // Loading must replace this text, even when the file holds an empty document.
        loaded.setPlainText(QStringLiteral("before loading"));
        DayLog().load(loaded, path);
        QCOMPARE(loaded.toPlainText(), text);
        QCOMPARE(loaded.isEmpty(), text.isEmpty());
    }

    // Saving the board writes only a changed board, and never over what it does not hold: a
    // log not read completely, another day's log (the clock put back, a run over midnight)
    // or one changed on disk since is kept first as <name>.orig, or the next free
    // <name>.orig.N, and said in a line for the pad. The board saves into 020326.log; it was
    // loaded from loadedName.
    void dayLogKeepsWhatTheBoardDoesNotHold_data()
    {
        QTest::addColumn<QByteArray>("before");     // 020326.log at loading; empty: none
        QTest::addColumn<QString>("loadedName");
        QTest::addColumn<QString>("edit");          // typed at the start; "<clear>": cleared
        QTest::addColumn<QByteArray>("laterOnDisk"); // 020326.log written after loading
        QTest::addColumn<QByteArray>("keptBefore");  // 020326.log.orig already there
        QTest::addColumn<int>("loadLines");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("keptName");

        // own is a complete log as the program writes it. wordPad holds a picture and a table, so
        // reading it is incomplete. cutShort ends inside an open group.
        const QByteArray own = ownLog(QStringLiteral("morning notes"));
        const QByteArray wordPad = wordPadLog("{\\pict\\pngblip 89504e47}\\par morning notes\\par \\trowd\\cellx900 \\intbl A\\cell\\row ");
        const QByteArray cutShort = "{\\rtf1\\ansi\\pard morning notes\\par {\\b half";
        const QString today = QStringLiteral("020326.log");
        const QString yesterday = QStringLiteral("010326.log");
        const QString orig = QStringLiteral("020326.log.orig");
        const QByteArray none;
        // An unchanged board writes nothing and keeps nothing.
        QTest::newRow("own log, unchanged") << own << today << "" << none << none << 0 << false << "";
        QTest::newRow("own log, changed") << own << today << "more " << none << none << 0 << true << "";
        QTest::newRow("own log, cleared") << own << today << "<clear>" << none << none << 0 << true << "";
        QTest::newRow("no log, nothing typed") << none << today << "" << none << none << 0 << false << "";
        QTest::newRow("no log, typed") << none << today << "new " << none << none << 0 << true << "";
        // A plain-text log that was read whole is replaced by RTF without a copy.
        QTest::newRow("plain-text log, changed")
            << QByteArray("morning notes\r\n") << today << "more " << none << none << 0 << true << "";
        QTest::newRow("word processor's log, unchanged") << wordPad << today << "" << none << none << 1 << false << "";
        // A word processor's log is overwritten only after its bytes are kept as 020326.log.orig.
        QTest::newRow("word processor's log, changed") << wordPad << today << "more " << none << none << 1 << true << orig;
        QTest::newRow("word processor's log, cleared") << wordPad << today << "<clear>" << none << none << 1 << true << orig;
        QTest::newRow("log cut short, unchanged") << cutShort << today << "" << none << none << 1 << false << "";
        QTest::newRow("log cut short, changed") << cutShort << today << "more " << none << none << 1 << true << orig;
        // An existing .orig is left alone, and the copy takes .orig.1.
        QTest::newRow("an earlier copy is never replaced")
            << cutShort << today << "more " << none << QByteArray("an earlier copy") << 1 << true
            << "020326.log.orig.1";
        // In the other-day rows the board loads 010326.log, which does not exist, so 020326.log
        // holds text the board never read.
        QTest::newRow("another day's log, board unchanged") << own << yesterday << "" << none << none << 0 << false << "";
        QTest::newRow("another day's log, board changed") << own << yesterday << "late " << none << none << 0 << true << orig;
        QTest::newRow("another day's plain-text log, board changed")
            << QByteArray("morning notes") << yesterday << "late " << none << none << 0 << true << orig;
        // A log holding only blanks has nothing to lose, so it is replaced without a copy.
        QTest::newRow("another day's empty log, board changed")
            << ownLog(QStringLiteral(" \n")) << yesterday << "late " << none << none << 0 << true << "";
        // A file changed or created on disk after loading is kept before it is overwritten.
        QTest::newRow("log written on disk since loading")
            << own << today << "more " << ownLog(QStringLiteral("written elsewhere")) << none << 0 << true << orig;
        QTest::newRow("log appeared on disk since loading")
            << none << today << "more " << own << none << 0 << true << orig;
    }
    void dayLogKeepsWhatTheBoardDoesNotHold()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, loadedName);
        QFETCH(QString, edit);
        QFETCH(QByteArray, laterOnDisk);
        QFETCH(QByteArray, keptBefore);
        QFETCH(int, loadLines);
        QFETCH(bool, written);
        QFETCH(QString, keptName);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("020326.log"));
        // An empty before means there is no file at loading.
        if (!before.isEmpty())
            writeFile(path, before);
        if (!keptBefore.isEmpty())
            writeFile(path + QStringLiteral(".orig"), keptBefore);
        QTextDocument document;
        prepare(document);
        DayLog log;
        // One load line is expected for each incomplete log, and none otherwise.
        QCOMPARE(log.load(document, dir.filePath(loadedName)).size(), loadLines);
        // The board holds the morning notes only when it loaded today's file.
        if (loadedName == QLatin1String("020326.log") && !before.isEmpty())
            QVERIFY(document.toPlainText().contains(QStringLiteral("morning notes")));
        QTextCursor cursor(&document);
        // Typing at the start changes the board; clearing selects everything and removes it.
        if (edit == QLatin1String("<clear>")) {
            cursor.select(QTextCursor::Document);
            cursor.removeSelectedText();
        } else {
            cursor.insertText(edit);
        }
        // This is written after loading, so save must find the file different from what was
        // loaded.
        if (!laterOnDisk.isEmpty())
            writeFile(path, laterOnDisk);
        // The bytes on disk just before saving are what any kept copy must hold.
        const QByteArray atSave = readFile(path);

        const QStringList lines = log.save(document, path);

        // A save either writes exactly writeRtf of the board, or leaves the file byte for byte as
        // it was.
        QCOMPARE(readFile(path), written ? writeRtf(document) : atSave);
        // The file exists after saving if it was written or was already there.
        QCOMPARE(QFile::exists(path), written || !atSave.isEmpty());
        if (!keptBefore.isEmpty())
            QCOMPARE(readFile(path + QStringLiteral(".orig")), keptBefore);
        const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("*.orig*")}, QDir::Files);
        // With no copy expected, only a pre-existing .orig may be present, and save reports
        // nothing.
        if (keptName.isEmpty()) {
            QCOMPARE(kept.size(), keptBefore.isEmpty() ? 0 : 1);
            QCOMPARE(lines, QStringList());
        } else {
            // The copy holds the bytes on disk at save time, and the single line names its full
            // path in native separators.
            QCOMPARE(readFile(dir.filePath(keptName)), atSave);
            QCOMPARE(kept.size(), keptBefore.isEmpty() ? 1 : 2);
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines[0].contains(QDir::toNativeSeparators(dir.filePath(keptName))), qPrintable(lines[0]));
        }
        // Saving never creates the other day's file that the board was loaded from.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("010326.log"))));

        // Once saved, the board is what the file holds: saving again keeps nothing more.
        if (written) {
            // Typing marks the board changed again, so this save writes.
            cursor.insertText(QStringLiteral("again"));
            QCOMPARE(log.save(document, path), QStringList());
            QCOMPARE(readFile(path), writeRtf(document));
            QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.orig*")}, QDir::Files), kept);
        }
    }

    // A day that has no log yet leaves the document as it is.
    void missingDayLog()
    {
        QTemporaryDir dir;
        QTextDocument document;
        document.setPlainText(QStringLiteral("keep"));
        // A missing file is not a problem, so load reports nothing.
        QCOMPARE(DayLog().load(document, dir.filePath(QStringLiteral("160304.log"))), QStringList());
        QCOMPARE(document.toPlainText(), QStringLiteral("keep"));
    }

    void saveFailureNamesTheFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("a write the system refuses") << "refused";
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("a file where the folder should be") << "file";
    }
    void saveFailureNamesTheFile()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString logs = dir.filePath(QStringLiteral("Logs"));
        // "refused" makes the folder, "file" puts a plain file at the folder's path, and "missing"
        // leaves nothing.
        if (folder == QLatin1String("refused"))
            QVERIFY(QDir().mkdir(logs));
        else if (folder == QLatin1String("file"))
            writeFile(logs, "not a folder");
        const QString path = logs + QStringLiteral("/150304.log");
        QTextDocument document;
        document.setPlainText(QStringLiteral("text"));
        QString message;
        {
            // A full disk, as root meets it too: the folder is there, its file cannot be written.
            std::optional<FileSizeLimit> limit;
            // The limit is held only inside this block: the optional destroys it at the block's
            // end, before the checks below run.
            if (folder == QLatin1String("refused")) {
                limit.emplace(16);
                QVERIFY(limit->ok());
            }
            // save must throw FileError. If it does not, message stays empty and the check after
            // the block fails.
            try {
                DayLog().save(document, path);
            } catch (const FileError &error) {
                message = error.message();
            }
        }
        // The message names the file in native separators.
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY(!QFile::exists(path));
        // The folder must hold no files, hidden ones included, so nothing partly written remains
        // after the refused write.
        if (folder == QLatin1String("refused"))
            QCOMPARE(QDir(logs).entryList(QDir::Files | QDir::Hidden), QStringList()); // nothing half-written left
    }
};

// Unlike QTEST_GUILESS_MAIN, QTEST_MAIN gives the run an application object with GUI support.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
