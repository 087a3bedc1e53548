// TreeFile format: byte layout of the writer, reading of every version, the load messages
// and the malformed streams that must fail cleanly. Expected bytes come from hand-written
// fixtures (tests/fixtures/treefile) or inline hex, never from the writer under test.

#include "filesizelimit.h"
#include "common/atomicfile.h"
#include "common/vexerror.h"
#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/nodetree.h"
#include "notebooks/payloadio.h"
#include "notebooks/phrasenode.h"
#include "notebooks/treefile.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

// "45 20 # comment" -> bytes.
QByteArray fromHexText(const QByteArray &text)
{
    // Digits of all lines are gathered into one buffer; a '#' starts a comment that runs to the
    // end of its line only, so inline texts built from adjacent literals, which hold no newlines,
    // must not use '#'.
    QByteArray digits;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype hash = line.indexOf('#');
        digits += (hash >= 0 ? line.left(hash) : line);
    }
    // simplified() turns tabs, carriage returns from CRLF fixture files and runs of blanks into
    // single spaces, and the replace then drops those, leaving a plain run of hex digits; for
    // example "45 20 # x" gives "4520".
    digits = digits.simplified().replace(' ', "");
    return QByteArray::fromHex(digits);
}

QByteArray fixture(const char *name)
{
    // QFINDTESTDATA looks for the .hex file relative to the test source and binary, so fixtures
    // are found wherever the test is run from.
    const QString path = QFINDTESTDATA(QStringLiteral("fixtures/treefile/%1.hex").arg(QLatin1String(name)));
    QFile file(path);
    // A missing fixture aborts the whole test binary rather than failing one test, since no
    // expected bytes exist to compare against.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return fromHexText(file.readAll());
}

// Reads a little-endian 32-bit value at offset with no bounds check; callers must pass an offset
// with at least four bytes after it.
qint32 int32At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

const QString HelloRu = QStringLiteral(u"\u041f\u0440\u0438\u0432\u0435\u0442");

// A payload whose writer writes nothing.
struct SilentPayload final : NodePayload
{
    // Phrase is only the kind the tree is told; the payload itself carries no fields.
    NotebookKind kind() const override { return NotebookKind::Phrase; }
    // Writing nothing gives an empty payload; silentPayloadHasNoUserChunk relies on this to show
    // that the writer then leaves out the user chunk altogether.
    void write(PayloadWriter &) const override {}
    void read(PayloadReader &) override {}
};

// The bytes of a chain of nested phrase nodes without user chunks, built by hand.
QByteArray nestedChain(int depth)
{
    // Encodes a value as the four little-endian bytes the format uses for every count, size and
    // type.
    auto le = [](qint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian<qint32>(v, b.data());
        return b;
    };
    // Built from the innermost level outwards, because each parent's size fields must hold the
    // full size of the child chunk nested inside it.
    QByteArray inner; // the node chunk of the innermost node, growing outwards
    for (int level = depth; level >= 1; --level) {
        // Only the innermost level, level == depth, has no child, so its ChildCount is 0 and every
        // outer level's is 1.
        const bool hasChild = level < depth;
        // A 17-byte base body: ChildCount, height 18, two state bytes, alignment 50, two zero
        // check bytes and a zero reserved word.
        QByteArray body = le(hasChild ? 1 : 0) + le(18) + QByteArray::fromHex("8100") + QByteArray::fromHex("320000") + le(0);
        // Base chunk type 2, sized as the 17-byte body plus the nested child node chunk, which
        // follows the body directly.
        QByteArray base = le(2) + le(qint32(17 + inner.size())) + body + inner;
        // Node chunk type 1 wraps the base chunk with no user chunk after it; at depth 1 this
        // gives 8 + 8 + 17 = 33 bytes, and at depth 2 the outer base size field reads 17 + 33 =
        // 50.
        inner = le(1) + le(qint32(base.size())) + base;
    }
    // File magic followed by a TopCount of 1 and the outermost node chunk.
    return QByteArray::fromHex("452056005400020020004620") + le(1) + inner;
}

// A phrase tree of about 2.6 MB, more than two pieces of the writer: a group node whose
// node chunk spans all of them (its size is known only after its start has gone out), with
// 2,500 children of 1,000-character texts, some of them Cyrillic, then one more top-level
// node.
void buildLargePhraseTree(NodeTree &tree)
{
    // The group is added at the top first, so it becomes child 0 of the root.
    TreeNode *group = AddNodeTo(tree, 0);
    group->payloadAs<PhraseNode>()->name = QStringLiteral("group");
    for (int i = 0; i < 2500; ++i) {
        // Focus is set to the group again on every pass, so each add starts from the group
        // whatever the previous add did to focus; the checks on root->child(0)->child(2499) depend
        // on every phrase landing under the group.
        tree.setFocusedNode(group);
        auto *phrase = AddNodeTo(tree, 3)->payloadAs<PhraseNode>();
        phrase->name = QString::number(i);
        // Every seventh text starts with the six Cyrillic letters, which take two bytes each in
        // UTF-8; for i = 2492, divisible by 7, the text is HelloRu followed by 1,000 of 'a' + 22,
        // the value largeTreeSavedInPieces checks.
        phrase->phrase = (i % 7 == 0 ? HelloRu : QStringLiteral("phrase")) + QString(1000, QLatin1Char('a' + i % 26));
    }
    // With focus cleared, the next add goes to the top level, so "tail" becomes root child 1 after
    // the group.
    tree.setFocusedNode(nullptr);
    AddNodeTo(tree, 0)->payloadAs<PhraseNode>()->name = QStringLiteral("tail");
}

QByteArray readAllOf(const QString &path)
{
    QFile file(path);
    // An unreadable file yields an empty array, so comparisons against the old content fail
    // instead of passing by chance.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts a small notebook file at path: the content a refused or failed save must leave.
QByteArray putOldFile(const QString &path)
{
    // The worked-example fixture serves as the old content, small enough to fit under any limit
    // the save tests set.
    const QByteArray old = fixture("phrase_one_empty");
    QFile file(path);
    // A short write also counts as failure, because tests later compare the file byte for byte
    // against the returned content.
    if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size())
        qFatal("cannot write %s", qPrintable(path));
    return old;
}

} // namespace

class TestTreeFile : public QObject
{
    Q_OBJECT

private slots:
    void writerWorkedExample();
    void emptyTree();
    void readerFixtures_data();
    void readerFixtures();
    void version1File();
    void version3LeavesTreeEmpty();
    void goalFieldOrder();
    void payloadShapes_data();
    void payloadShapes();
    void contactFieldOrder();
    void linkFieldOrder();
    void calendarKeepsReservedAndBit7();
    void textsWrittenAsUtf8ReadAsUtf8OrCp1251();
    void textWriting_data();
    void textWriting();
    void textDecoding_data();
    void textDecoding();
    void textsReadIntoBlocksStayValid();
    void baseBodyOnWrite();
    void expandedAndSelectedSurvive();
    void subtreeLayoutAndRoundTrip();
    void silentPayloadHasNoUserChunk();
    void malformed_data();
    void malformed();
    void failureKeepsNodesReadSoFar();
    void deepNesting();
    void tooDeepFileSavesIntoLoadableFile();
    void tooDeepTreeIsNotSaved();
    void largeTreeSavedInPieces();
    void fileReadInPieces();
    void failedSaveKeepsTheOldFile();
    void nodeChunksForCopies();
};

void TestTreeFile::writerWorkedExample()
{
    // One empty phrase node at the top level is the smallest non-empty tree, the layout fixture
    // phrase_one_empty records.
    NodeTree tree(NotebookKind::Phrase);
    std::vector<std::unique_ptr<TreeNode>> top;
    top.push_back(tree.newNode());
    tree.replaceContent(std::move(top));

    const QByteArray bytes = TreeFileWriter::writeTree(*tree.root());
    // 77 bytes = 12 magic + 4 TopCount + 8 node header + 8 base header + 17 base body + 8 user
    // header + 20 payload.
    QCOMPARE(bytes.size(), 77);
    // The node chunk size at 20 covers everything after its header: 8 + 17 + 8 + 20 = 53.
    QCOMPARE(int32At(bytes, 20), 53); // node chunk
    QCOMPARE(int32At(bytes, 28), 17); // base chunk
    // The user chunk header starts at 49, right after the base body at 32..49, and its size of 20
    // is the empty phrase payload of five four-byte fields.
    QCOMPARE(int32At(bytes, 53), 20); // user chunk
    // Comparing the hex forms instead of the raw arrays makes a failure show which bytes differ.
    QCOMPARE(bytes.toHex(' '), fixture("phrase_one_empty").toHex(' '));
}

void TestTreeFile::emptyTree()
{
    NodeTree tree(NotebookKind::Goal);
    // An empty content list leaves only the root, so the writer emits the header with no node
    // chunks.
    tree.replaceContent({});
    const QByteArray bytes = TreeFileWriter::writeTree(*tree.root());
    QCOMPARE(bytes, fixture("empty"));

    // The empty fixture reads back cleanly as a goal notebook too, giving no nodes and no error.
    const auto read = TreeFileReader::readTree(fixture("empty"), NotebookKind::Goal);
    QVERIFY(read.ok());
    QVERIFY(read.nodes.empty());
}

void TestTreeFile::readerFixtures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("topNames");

    // Each row names a fixture and the names of its top-level nodes in order; a null string is the
    // empty name of an unset phrase.
    QTest::newRow("worked example") << "phrase_one_empty" << QStringList{QString()};
    QTest::newRow("TopCount 0 with trailing bytes") << "topcount0_trailing" << QStringList{};
    QTest::newRow("wrong blank in code unit 4") << "wrong_blank" << QStringList{QString()};
    QTest::newRow("unknown chunk skipped") << "unknown_chunk" << QStringList{"X"};
    QTest::newRow("short payload reader") << "short_reader" << QStringList{"S", "T"};
}

void TestTreeFile::readerFixtures()
{
    QFETCH(QString, name);
    QFETCH(QStringList, topNames);

    // Fixture names are plain ASCII, so the Latin-1 conversion keeps them as they are.
    const auto read = TreeFileReader::readTree(fixture(name.toLatin1().constData()), NotebookKind::Phrase);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QStringList names;
    for (const auto &node : read.nodes) {
        // Every node in these fixtures is a leaf with the default height 18 and alignment 50,
        // whatever else the fixture varies.
        QCOMPARE(node->childCount(), 0);
        QCOMPARE(node->height(), 18u);
        QCOMPARE(node->align(), quint8(50));
        names << node->payloadAs<PhraseNode>()->name;
    }
    QCOMPARE(names, topNames);
}

void TestTreeFile::version1File()
{
    const auto read = TreeFileReader::readTree(fixture("version1"), NotebookKind::Phrase);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.nodes.size(), size_t(2));

    const TreeNode &a = *read.nodes[0];
    const TreeNode &b = *read.nodes[1];
    QCOMPARE(a.payloadAs<PhraseNode>()->name, QStringLiteral("A"));
    QCOMPARE(b.payloadAs<PhraseNode>()->name, QStringLiteral("B"));
    QCOMPARE(a.childCount(), 1);
    QCOMPARE(a.child(0)->payloadAs<PhraseNode>()->name, QStringLiteral("C"));

    // The old bit 7 meant selected; every node ends up visible.
    QVERIFY(a.isSelected());
    // A, the only node with a child here, comes back expanded.
    QVERIFY(a.isExpanded());
    QVERIFY(!b.isSelected());
    QVERIFY(!a.child(0)->isSelected());
    // Checks all three nodes, the child included, for the Visible state after the read.
    for (const TreeNode *node : std::initializer_list<const TreeNode *>{&a, &b, a.child(0)})
        QVERIFY(node->hasState(NodeState::Visible));
}

void TestTreeFile::version3LeavesTreeEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("goals.dat");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixture("version3"));
    file.close();

    // The tree starts with one node so that a TopCount of 0 afterwards shows the failed load
    // cleared the existing content instead of leaving it.
    NodeTree tree(NotebookKind::Phrase);
    std::vector<std::unique_ptr<TreeNode>> top;
    top.push_back(tree.newNode());
    tree.replaceContent(std::move(top));

    const auto result = TreeFile::load(tree, path);
    QCOMPARE(result.status, TreeFile::LoadStatus::Malformed);
    QCOMPARE(result.message, QStringLiteral("Unable to load tree structure, the version is unknown."));
    // No node of the unknown-version file is kept, even though the tree held one before.
    QCOMPARE(tree.topCount(), 0);
}

void TestTreeFile::goalFieldOrder()
{
    NodeTree tree(NotebookKind::Goal);
    auto node = tree.newNode();
    auto *goal = node->payloadAs<GoalNode>();
    goal->name = QStringLiteral("Goal");
    // Distinct values 3, 6 and 2 make any swap of the three integer fields show up in the byte
    // comparison.
    goal->type = 3;
    goal->state = 6;
    goal->prio = 2;
    std::vector<std::unique_ptr<TreeNode>> top;
    top.push_back(std::move(node));
    tree.replaceContent(std::move(top));
    // The writer must give exactly the fixture bytes, and the read below must recover the fields
    // from the same fixture, so both directions use one field order.
    QCOMPARE(TreeFileWriter::writeTree(*tree.root()).toHex(' '), fixture("goal_3_6_2").toHex(' '));

    const auto read = TreeFileReader::readTree(fixture("goal_3_6_2"), NotebookKind::Goal);
    QVERIFY(read.ok());
    const auto *back = read.nodes[0]->payloadAs<GoalNode>();
    QCOMPARE(back->name, QStringLiteral("Goal"));
    QCOMPARE(back->type, 3);
    QCOMPARE(back->state, 6);
    QCOMPARE(back->prio, 2);
}

void TestTreeFile::payloadShapes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("emptyPayload");

    // Each empty payload written out field by field from the notebooks' tables.
    const QByteArray zeroText = QByteArray(4, 0);
    const QByteArray zeroInt = QByteArray(4, 0);
    // 3 x 4 + 3 x 4 = 24 bytes.
    QTest::newRow("goal: 3 texts, 3 ints = 24") << int(NotebookKind::Goal) << zeroText.repeated(3) + zeroInt.repeated(3);
    QTest::newRow("link: 5 texts, int, 2 texts = 32") << int(NotebookKind::Link) << zeroText.repeated(5) + zeroInt + zeroText.repeated(2);
    QTest::newRow("contact: int, 15 texts = 64") << int(NotebookKind::Contact) << zeroInt + zeroText.repeated(15);
    // The calendar row has the only single-byte field: 12 + 12 + 1 + 4 = 29 bytes.
    QTest::newRow("calendar: 3 texts, 3 ints, byte, text = 29") << int(NotebookKind::Calendar)
        << zeroText.repeated(3) + zeroInt.repeated(3) + QByteArray(1, 0) + zeroText;
    QTest::newRow("phrase: 3 texts, int, text = 20") << int(NotebookKind::Phrase) << zeroText.repeated(3) + zeroInt + zeroText;
}

void TestTreeFile::payloadShapes()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, emptyPayload);

    // The kind travels through the data table as an int and is cast back, since the test columns
    // are declared as plain int.
    const auto payload = makePayload(NotebookKind(kind));
    QByteArray written;
    PayloadWriter writer(written);
    payload->write(writer);
    QCOMPARE(written.toHex(' '), emptyPayload.toHex(' '));

    // A full-size chunk reads without fault and consumes exactly the payload.
    PayloadReader reader(emptyPayload);
    makePayload(NotebookKind(kind))->read(reader);
    QVERIFY(!reader.failed());
    // consumed() equal to the payload size shows the reader takes every field and no more.
    QCOMPARE(reader.consumed(), emptyPayload.size());
}

void TestTreeFile::contactFieldOrder()
{
    // Fields not set stay empty and appear in the expected bytes as a bare zero length.
    ContactNode contact;
    contact.type = 2;
    contact.official = QStringLiteral("O");
    contact.hotKey = QStringLiteral("H");
    contact.webPage = QStringLiteral("W");
    contact.address = QStringLiteral("A");
    contact.note = QStringLiteral("N");
    QByteArray written;
    PayloadWriter writer(written);
    contact.write(writer);

    // Type; Official, Name, MiddleName, LastName, NickName, Address, Phone1, Phone2, EMail,
    // WebPage, HotKey, Birthday, NameDay, SpecialDay, Note.
    const QByteArray expected = fromHexText(
        "02000000  01000000 4F  00000000 00000000 00000000 00000000  01000000 41"
        "  00000000 00000000 00000000  01000000 57  01000000 48  00000000 00000000 00000000  01000000 4E");
    // Each set field is a one-byte ASCII text after a length of 1, so its place in the output
    // shows its position in the field order.
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
}

void TestTreeFile::linkFieldOrder()
{
    LinkNode link;
    link.name = QStringLiteral("n");
    link.dir = QStringLiteral("d");
    link.type = 6;
    link.accessDate = QStringLiteral("a");
    QByteArray written;
    PayloadWriter writer(written);
    link.write(writer);
    // Name, URL, HotKey, Params, Dir, Type, AccessDate, Note.
    const QByteArray expected = fromHexText(
        "01000000 6E  00000000 00000000 00000000  01000000 64  06000000  01000000 61  00000000");
    // Dir comes before Type and AccessDate after it, which the distinct one-letter texts around
    // the integer 6 make visible.
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
}

void TestTreeFile::calendarKeepsReservedAndBit7()
{
    // Event "E", EventDate "", EventTime "", Type 4, Reserved1 7, Reserved2 -1, Weekdays
    // 0xC1 (Monday, Sunday and the never-set bit 7), Note "".
    const QByteArray payload = fromHexText(
        "01000000 45  00000000 00000000  04000000 07000000 FFFFFFFF  C1  00000000");
    CalendarNode event;
    PayloadReader reader(payload);
    event.read(reader);
    // Reserved values and weekday bits are read as they stand; none of them makes the read fail.
    QVERIFY(!reader.failed());
    QCOMPARE(event.event, QStringLiteral("E"));
    QCOMPARE(event.type, 4);
    QCOMPARE(event.reserved1, 7);
    QCOMPARE(event.reserved2, -1);
    QCOMPARE(event.weekdays, quint8(0xC1));

    QByteArray written;
    PayloadWriter writer(written);
    event.write(writer);
    // Writing back must give the input bytes unchanged, so the reserved fields and bit 7 of the
    // weekdays are kept, not cleared.
    QCOMPARE(written.toHex(' '), payload.toHex(' '));
}

void TestTreeFile::textsWrittenAsUtf8ReadAsUtf8OrCp1251()
{
    const auto read = TreeFileReader::readTree(fixture("cp1251_and_utf8"), NotebookKind::Phrase);
    QVERIFY2(read.ok(), qPrintable(read.error));
    const auto *phrase = read.nodes[0]->payloadAs<PhraseNode>();
    // The fixture holds the same word as Windows-1251 in one field and UTF-8 in another, and both
    // decode to HelloRu.
    QCOMPARE(phrase->name, HelloRu);
    QCOMPARE(phrase->phrase, HelloRu);

    PhraseNode out;
    out.name = HelloRu;
    out.note = QStringLiteral("line 1\r\nline 2");
    QByteArray written;
    PayloadWriter writer(written);
    out.write(writer);
    // The name comes first: a length of 12, since each of the six Cyrillic letters takes two UTF-8
    // bytes, then those 12 bytes.
    QCOMPARE(written.mid(0, 16).toHex(' '), fromHexText("0C000000 D09F D180 D0B8 D0B2 D0B5 D182").toHex(' '));
    // The note is the last field, 14 bytes long, and its CRLF is written as it is.
    QVERIFY(written.endsWith(fromHexText("0E000000") + "line 1\r\nline 2"));
}

void TestTreeFile::textWriting_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    // The rows cover lengths below 8, from 8 to 15, exactly 16 and longer, with non-ASCII at the
    // start, end or middle of such spans.
    QTest::newRow("ASCII, under 8") << QStringLiteral("short");
    QTest::newRow("ASCII, 8 to 15") << QStringLiteral("Ctrl+Alt+K");
    QTest::newRow("ASCII, 16") << QStringLiteral("0123456789abcdef");
    QTest::newRow("ASCII, 25") << QStringLiteral("https://www.example.org/x");
    QTest::newRow("Latin-1 at the end of 8 to 15") << QStringLiteral(u"Ctrl+Alt+\u00E9");
    QTest::newRow("above Latin-1 in 8 to 15") << QStringLiteral(u"a\u0100bcdefghij");
    QTest::newRow("Latin-1 in the last of 20") << QStringLiteral(u"0123456789abcdefgh\u00E9");
    // 40 ASCII bytes followed by 12 bytes of Cyrillic give a 52-byte text.
    QTest::newRow("Cyrillic after 40") << QString(40, QLatin1Char('x')) + HelloRu;
    // The emoji is a UTF-16 surrogate pair in the QString but four UTF-8 bytes, so the length
    // written is 16 + 4 = 20.
    QTest::newRow("surrogate pair") << QStringLiteral(u"0123456789abcdef\U0001F600");
}

void TestTreeFile::textWriting()
{
    // Texts are written as UTF-8 after their byte length, and read back as they were.
    QFETCH(QString, text);
    QByteArray written;
    PayloadWriter writer(written);
    writer.text(text);
    const QByteArray utf8 = text.toUtf8();
    // The length prefix counts UTF-8 bytes, not QString code units.
    QCOMPARE(int32At(written, 0), qint32(utf8.size()));
    QCOMPARE(written.mid(4), utf8);
    PayloadReader reader(written);
    // Reading the same bytes back must restore the text, so the write and read of texts agree.
    QCOMPARE(reader.text(), text);
}

void TestTreeFile::textDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QByteArray helloUtf8 = HelloRu.toUtf8();
    // The same word as HelloRu, encoded as Windows-1251 single bytes.
    const QByteArray helloCp1251 = fromHexText("CF F0 E8 E2 E5 F2");
    QTest::newRow("empty") << QByteArray("") << QString();
    QTest::newRow("ASCII") << QByteArray("https://www.example.org/x") << QStringLiteral("https://www.example.org/x");
    QTest::newRow("ASCII, 16 bytes") << QByteArray("0123456789abcdef") << QStringLiteral("0123456789abcdef");
    QTest::newRow("ASCII, 8 to 15 bytes") << QByteArray("Ctrl+Alt+K") << QStringLiteral("Ctrl+Alt+K");
    QTest::newRow("UTF-8 after the first 8 of 11 bytes") << QByteArray("Ctrl+Alt+\xC3\xA9") << QStringLiteral(u"Ctrl+Alt+\u00E9");
    QTest::newRow("UTF-8 after the first 16 of 20 bytes") << QByteArray("0123456789abcdefgh\xC3\xA9") << QStringLiteral(u"0123456789abcdefgh\u00E9");
    QTest::newRow("UTF-8") << helloUtf8 << HelloRu;
    // ASCII before the non-ASCII part must not change how the rest is decoded.
    QTest::newRow("UTF-8 after ASCII") << "Report 2025: " + helloUtf8 << "Report 2025: " + HelloRu;
    QTest::newRow("four-byte UTF-8") << fromHexText("78 F0 9F 98 80") << QStringLiteral(u"x😀");
    // Bytes that are not valid UTF-8 are decoded as Windows-1251.
    QTest::newRow("Windows-1251") << helloCp1251 << HelloRu;
    QTest::newRow("Windows-1251 after ASCII") << "Report 2025: " + helloCp1251 << "Report 2025: " + HelloRu;
    // A lone lead byte at the end is not valid UTF-8; the expected U+0420 shows the whole text is
    // then decoded as Windows-1251.
    QTest::newRow("UTF-8 cut off at the end") << QByteArray("abc\xD0") << QStringLiteral(u"abc\u0420");
    // A byte order mark is dropped only at the very start; inside a text it stays as the U+FEFF
    // character.
    QTest::newRow("byte order mark at the start") << fromHexText("EF BB BF 61 62") << QStringLiteral("ab");
    QTest::newRow("byte order mark inside") << fromHexText("61 EF BB BF 62") << QStringLiteral(u"a\uFEFFb");
    // 5,012 bytes, to test a text too large for the blocks the decoder takes at a time.
    QTest::newRow("longer than a block takes") << QByteArray(5000, 'z') + helloUtf8 << QString(5000, QLatin1Char('z')) + HelloRu;
}

void TestTreeFile::textDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    // Three routes must agree: the free function, the block decoder and a payload reader that uses
    // those blocks.
    QCOMPARE(decodeTreeText(bytes), expected);
    TextBlocks blocks;
    QCOMPARE(blocks.decode(bytes), expected);
    // The same through a user chunk, twice, so that the second text follows the first in
    // the block.
    QByteArray chunk(4, 0);
    qToLittleEndian<qint32>(qint32(bytes.size()), chunk.data());
    chunk += bytes;
    // Appending the chunk to itself makes two length-prefixed copies in a row.
    chunk += chunk;
    PayloadReader reader(chunk, &blocks);
    QCOMPARE(reader.text(), expected);
    QCOMPARE(reader.text(), expected);
    // Both copies must use up the chunk exactly, with no fault, so the second read starts where
    // the first ended.
    QVERIFY(!reader.failed());
}

void TestTreeFile::textsReadIntoBlocksStayValid()
{
    // Texts of a load share blocks; each stays valid and keeps its value however the others
    // and the nodes go, and changing one changes no other.
    NodeTree source(NotebookKind::Phrase);
    for (const char *name : {"first", "second", "third"})
        AddNodeTo(source, 0)->payloadAs<PhraseNode>()->name = QString::fromLatin1(name);
    // The three names go through a write and a read, so the texts come from a real load.
    auto read = TreeFileReader::readTree(TreeFileWriter::writeTree(*source.root()), NotebookKind::Phrase);
    QVERIFY(read.ok());
    QString first = read.nodes[0]->payloadAs<PhraseNode>()->name;
    const QString third = read.nodes[2]->payloadAs<PhraseNode>()->name;
    // Changing the second name must leave the copies taken of the first and third as they were.
    read.nodes[1]->payloadAs<PhraseNode>()->name.append(QStringLiteral(" and more"));
    QCOMPARE(read.nodes[1]->payloadAs<PhraseNode>()->name, QStringLiteral("second and more"));
    // Dropping every node must not affect the strings copied out of them.
    read.nodes.clear();
    first.append(QStringLiteral("!"));
    QCOMPARE(first, QStringLiteral("first!"));
    QCOMPARE(third, QStringLiteral("third"));
    // Clearing one copy must leave the other intact.
    first.clear();
    QCOMPARE(third, QStringLiteral("third"));
}

void TestTreeFile::baseBodyOnWrite()
{
    NodeTree tree(NotebookKind::Phrase);
    auto node = tree.newNode();
    // All state bits are set, so the writer's masking of bits that are not stored shows up in the
    // bytes.
    node->setStates(0xFFFF);
    // Height, alignment and check values are set away from their defaults to show the writer
    // ignores them.
    node->setHeight(40);
    node->setAlign(7);
    node->setCheckState(1);
    node->setCheckType(2);
    auto bare = tree.newNode();
    bare->setStates(0); // even a node never shown is written as initialized
    std::vector<std::unique_ptr<TreeNode>> top;
    top.push_back(std::move(node));
    top.push_back(std::move(bare));
    tree.replaceContent(std::move(top));

    const QByteArray bytes = TreeFileWriter::writeTree(*tree.root());
    // First body at 32: ChildCount, NodeHeight, States, Align, CheckState, CheckType, Reserved.
    // 0xB5E9 is 0xFFFF without the transient bits 1, 2, 4, 9, 11 and 14. Height, alignment
    // and the check bytes are always 18, 50, 0 and 0, whatever the node holds.
    QCOMPARE(bytes.mid(32, 17).toHex(' '), fromHexText("00000000 12000000 E9B5 32 00 00 00000000").toHex(' '));
    // The second node chunk starts after the first: 16 + 8 + the first node's size; its body lies
    // 16 bytes further, past two chunk headers.
    const qsizetype second = 16 + 8 + int32At(bytes, 20);
    // A node with no states set is written with only the Initialized bit.
    QCOMPARE(bytes.mid(second + 16, 17).toHex(' '), fromHexText("00000000 12000000 0100 32 00 00 00000000").toHex(' '));
}

void TestTreeFile::expandedAndSelectedSurvive()
{
    // A goal P with one child C: P expanded and selected, C selected. C's user chunk has
    // size 0, so its payload stays empty.
    const QByteArray file = fromHexText(
        "45 20 56 00 54 00 02 00 20 00 46 20  01 00 00 00"
        "01000000 62000000"                                // P: 98 = 66 (base) + 32 (user)
        "  02000000 3A000000"                              //   base: 58 = 17 + 41 (C)
        "    01000000 12000000 6101 32 00 00 00000000"     //   states 0x0161: initialized, expanded, has children, visible, selected
        "    01000000 21000000"                            //   C: 33 = 25 (base) + 8 (empty user chunk)
        "      02000000 11000000 00000000 12000000 8101 32 00 00 00000000"
        "      04000000 00000000"
        "  04000000 18000000 000000000000000000000000 000000000000000000000000");
    // Read as a goal notebook, whose empty payload is the 24 zero bytes of P's user chunk.
    auto read = TreeFileReader::readTree(file, NotebookKind::Goal);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QVERIFY(read.nodes[0]->isExpanded());
    QVERIFY(read.nodes[0]->isSelected());
    QVERIFY(read.nodes[0]->child(0)->isSelected());
    // C has no expanded bit in the file, so it must not come back expanded.
    QVERIFY(!read.nodes[0]->child(0)->isExpanded());

    // And again through a save and a load of the tree.
    NodeTree tree(NotebookKind::Goal);
    // The read nodes are moved into a tree so the writer and selectedNodes() see them as the
    // tree's content.
    tree.replaceContent(std::move(read.nodes));
    const auto reread = TreeFileReader::readTree(TreeFileWriter::writeTree(*tree.root()), NotebookKind::Goal);
    QVERIFY(reread.ok());
    QVERIFY(reread.nodes[0]->isExpanded());
    QVERIFY(reread.nodes[0]->isSelected());
    QVERIFY(reread.nodes[0]->child(0)->isSelected());
    // Both selected nodes, the parent and its child, are counted by the tree.
    QCOMPARE(tree.selectedNodes().size(), size_t(2));
}

void TestTreeFile::subtreeLayoutAndRoundTrip()
{
    // parent(P) with children C1, C2; C1 with child G. Payload goes after descendants.
    auto read = TreeFileReader::readTree(fixture("version1"), NotebookKind::Phrase);
    NodeTree tree(NotebookKind::Phrase);
    tree.replaceContent(std::move(read.nodes));

    const QByteArray bytes = TreeFileWriter::writeTree(*tree.root());
    // Node A: header at 16; base chunk at 24; body 32..49; child C's node chunk at 49.
    QCOMPARE(int32At(bytes, 24), 2);
    QCOMPARE(int32At(bytes, 49), 1);
    const qint32 childSize = int32At(bytes, 53);
    // C's node chunk: 8 base header + 17 base body + 8 user header + 21 payload, which is the
    // 20-byte empty phrase plus the one-byte name "C".
    QCOMPARE(childSize, 8 + 17 + 8 + 21);
    // A's base chunk holds its 17-byte body and C's whole node chunk, header included: 17 + 8 + 54
    // = 79.
    QCOMPARE(int32At(bytes, 28), 17 + 8 + childSize);           // base chunk holds the child
    // A's user chunk starts after C's node chunk, which ends at 49 + 8 + 54 = 111.
    const qsizetype userAt = 49 + 8 + childSize;                   // A's payload after C
    QCOMPARE(int32At(bytes, userAt), 4);
    // A's node chunk is its base chunk plus its own 29-byte user chunk: 8 + 79 + 8 + 21 = 116.
    QCOMPARE(int32At(bytes, 20), 8 + int32At(bytes, 28) + 8 + 21); // node = base + user
    QCOMPARE(int32At(bytes, 12), 2);                               // TopCount

    const auto back = TreeFileReader::readTree(bytes, NotebookKind::Phrase);
    QVERIFY(back.ok());
    // Writing the same tree twice gives the same bytes, so the output depends only on the tree.
    QCOMPARE(TreeFileWriter::writeTree(*tree.root()), bytes);
    QCOMPARE(back.nodes[0]->child(0)->payloadAs<PhraseNode>()->name, QStringLiteral("C"));
}

void TestTreeFile::silentPayloadHasNoUserChunk()
{
    auto node = std::make_unique<TreeNode>(std::make_unique<SilentPayload>());
    // writeNodeChunks writes node chunks with no file header, so the node's size field is at
    // offset 4.
    const QByteArray bytes = TreeFileWriter::writeNodeChunks({node.get()});
    // Only the node header and the base chunk remain: 8 + 8 + 17.
    QCOMPARE(bytes.size(), 33);
    // The node size 25 covers only the base chunk, 8 + 17, with no user chunk after it.
    QCOMPARE(int32At(bytes, 4), 25);
}

void TestTreeFile::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("nodesKept");

    // Only the 12 magic bytes; the rows add TopCount and node chunks to it.
    const QByteArray magic = fromHexText("45 20 56 00 54 00 02 00 20 00 46 20");
    const QByteArray one = fromHexText("01000000");
    // A complete 25-byte base chunk of a leaf: 8-byte header and 17-byte body.
    const QByteArray goodBase = fromHexText("02000000 11000000  00000000 12000000 8100 32 00 00 00000000");

    QTest::newRow("11 bytes") << magic.left(11) << TreeFileReader::msgNotEnoughData() << 0;
    // The TopCount is cut to two bytes, so the header is short.
    QTest::newRow("no TopCount") << magic + fromHexText("0100") << TreeFileReader::msgNotEnoughData() << 0;
    // These rows change one two-byte code unit of the magic at a time: 0, 2 or 5.
    QTest::newRow("code unit 0") << fromHexText("46 20 56 00 54 00 02 00 20 00 46 20 00000000") << TreeFileReader::msgWrongFormat() << 0;
    QTest::newRow("code unit 2") << fromHexText("45 20 56 00 55 00 02 00 20 00 46 20 00000000") << TreeFileReader::msgWrongFormat() << 0;
    QTest::newRow("code unit 5") << fromHexText("45 20 56 00 54 00 02 00 20 00 47 20 00000000") << TreeFileReader::msgWrongFormat() << 0;
    // The magic is intact but the version unit is not one the reader knows, which gives a separate
    // message.
    QTest::newRow("version 0xFFFF") << fromHexText("45 20 56 00 54 00 FF FF 20 00 46 20 00000000") << TreeFileReader::msgUnknownVersion() << 0;
    // The base chunk sits where a node chunk is expected; the one kept node shows the node is
    // created before its anchor is checked.
    QTest::newRow("anchor missing") << magic + one + goodBase << TreeFileReader::msgAnchorMissing() << 1;
    // A node size of 20 cannot hold the 25-byte base chunk inside it.
    QTest::newRow("node smaller than its chunks") << magic + one + fromHexText("01000000 14000000") + goodBase
                                                  << TreeFileReader::msgUnexpectedData() << 1;
    // A negative size is reported as running past the end, like a size that is too large.
    QTest::newRow("node size negative") << magic + one + fromHexText("01000000 FFFFFFFF") + goodBase
                                        << TreeFileReader::msgPastEnd() << 1;
    // A node size of 256 runs past the few bytes that follow.
    QTest::newRow("node size past the end") << magic + one + fromHexText("01000000 00010000") + goodBase
                                            << TreeFileReader::msgPastEnd() << 1;
    // A node of 4 bytes leaves room for a chunk type but not its size.
    QTest::newRow("chunk header cut off") << magic + one + fromHexText("01000000 04000000 02000000")
                                          << TreeFileReader::msgPastEnd() << 1;
    // The node's 12 bytes hold the base header and only 4 of the 17 body bytes.
    QTest::newRow("base body cut off") << magic + one + fromHexText("01000000 0C000000 02000000 11000000 00000000")
                                       << TreeFileReader::msgPastEnd() << 1;
    // An unknown chunk, type 7, must still fit its stated size of 64 bytes before it can be
    // skipped.
    QTest::newRow("unknown chunk past the end") << magic + one + fromHexText("01000000 08000000 07000000 40000000")
                                                << TreeFileReader::msgPastEnd() << 1;
    // A negative size of -8 cannot be skipped and is treated as running past the end.
    QTest::newRow("unknown chunk size negative") << magic + one + fromHexText("01000000 08000000 07000000 F8FFFFFF")
                                                 << TreeFileReader::msgPastEnd() << 1;
    QTest::newRow("user chunk past the end") << magic + one + fromHexText("01000000 08000000 04000000 40000000 00000000")
                                             << TreeFileReader::msgPastEnd() << 1;
    // A user chunk of 20 bytes whose first text claims length -1.
    QTest::newRow("negative text length") << magic + one + fromHexText("01000000 1C000000 04000000 14000000 FFFFFFFF") + QByteArray(16, 0)
                                          << TreeFileReader::msgBadPayload() << 1;
    // A text length of 100 is more than the 16 bytes left in its 20-byte chunk.
    QTest::newRow("text longer than its chunk") << magic + one + fromHexText("01000000 1C000000 04000000 14000000 64000000") + QByteArray(16, 0)
                                                << TreeFileReader::msgBadPayload() << 1;
    // The 14-byte user chunk holds the three texts (12 bytes) but only 2 of the integer's 4; the
    // 20 bytes after the chunk must not be read to finish it.
    QTest::newRow("Int cut off by the chunk") << magic + one + fromHexText("01000000 16000000 04000000 0E000000") + QByteArray(14, 0) + QByteArray(20, 0)
                                              << TreeFileReader::msgBadPayload() << 1;
    // A TopCount the data does not reach: every node that is there is read.
    const QByteArray bareNode = fromHexText("01000000 19000000") + goodBase;
    // An all-ones TopCount with no node chunks at all reads as a file cut short, not as a bad
    // count.
    QTest::newRow("TopCount beyond the data") << magic + fromHexText("FFFFFFFF") << TreeFileReader::msgCutShort() << 0;
    // Both present nodes are kept, whether the TopCount overshoots by far or by one.
    QTest::newRow("TopCount far beyond two nodes") << magic + fromHexText("FFFFFFFF") + bareNode + bareNode
                                                    << TreeFileReader::msgCutShort() << 2;
    QTest::newRow("TopCount one beyond two nodes") << magic + fromHexText("03000000") + bareNode + bareNode
                                                    << TreeFileReader::msgCutShort() << 2;
    // The largest qint32 as ChildCount cannot fit in the data and is rejected as a count.
    QTest::newRow("ChildCount beyond the data") << magic + one + fromHexText("01000000 19000000 02000000 11000000 FFFFFF7F 12000000 8100 32 00 00 00000000")
                                                << TreeFileReader::msgCountTooLarge() << 1;
    // The parent's base chunk of 25 bytes leaves 8 bytes for its child, whose node chunk claims 25
    // more and so runs past the end of the parent.
    QTest::newRow("child past its parent") << magic + one + fromHexText("01000000 21000000 02000000 19000000 01000000 12000000 8100 32 00 00 00000000"
                                                                        "01000000 19000000") + goodBase
                                           << TreeFileReader::msgUnexpectedData() << 1;
}

void TestTreeFile::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, nodesKept);

    const auto read = TreeFileReader::readTree(bytes, NotebookKind::Phrase);
    // Both the exact message and the number of nodes kept are checked, so each row shows both how
    // the read failed and how much it kept.
    QCOMPARE(read.error, message);
    QCOMPARE(int(read.nodes.size()), nodesKept);
}

void TestTreeFile::failureKeepsNodesReadSoFar()
{
    QByteArray bytes = fixture("short_reader");
    // Break the second node's anchor: its chunk type becomes 3.
    const qsizetype second = 16 + 8 + int32At(bytes, 20);
    // Chunk type 3 is neither the node type 1 nor any type the second node's anchor may take.
    qToLittleEndian<qint32>(3, bytes.data() + second);

    QTemporaryDir dir;
    const QString path = dir.filePath("phrases.phr");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    NodeTree tree(NotebookKind::Phrase);
    // The tree is loaded from disk through TreeFile, not from bytes in memory, to check what the
    // load keeps and reports.
    const auto result = TreeFile::load(tree, path);
    QCOMPARE(result.status, TreeFile::LoadStatus::Malformed);
    QCOMPARE(result.message, QStringLiteral("Stream data corrupt. A node's anchor chunk is missing."));
    // The first node is complete; the second was added before its chunk failed.
    QCOMPARE(tree.topCount(), 2);
    QCOMPARE(tree.root()->child(0)->payloadAs<PhraseNode>()->name, QStringLiteral("S"));
}

void TestTreeFile::deepNesting()
{
    // A chain exactly MaxDepth levels deep is the deepest the reader accepts.
    auto ok = TreeFileReader::readTree(nestedChain(TreeFileReader::MaxDepth), NotebookKind::Phrase);
    QVERIFY2(ok.ok(), qPrintable(ok.error));
    int depth = 0;
    // Follows the first child down, counting one level per node.
    for (const TreeNode *n = ok.nodes[0].get(); n; n = n->childCount() ? n->child(0) : nullptr)
        ++depth;
    QCOMPARE(depth, TreeFileReader::MaxDepth);

    const auto tooDeep = TreeFileReader::readTree(nestedChain(TreeFileReader::MaxDepth + 1), NotebookKind::Phrase);
    QCOMPARE(tooDeep.error, TreeFileReader::msgTooDeep());
    // One level more makes the read fail, but the chain above the fault is kept as one top-level
    // node.
    QCOMPARE(tooDeep.nodes.size(), size_t(1));
    // The read stops above the node that lies too deep: that node is not kept.
    QCOMPARE(TreeFileWriter::levelsBelow(*tooDeep.nodes[0]) + 1, TreeFileReader::MaxDepth);
}

void TestTreeFile::tooDeepFileSavesIntoLoadableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("phrases.phr");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(nestedChain(TreeFileReader::MaxDepth + 1));
    }
    NodeTree tree(NotebookKind::Phrase);
    const auto loaded = TreeFile::load(tree, path);
    QCOMPARE(loaded.status, TreeFile::LoadStatus::Malformed);
    QCOMPARE(loaded.message, TreeFileReader::msgTooDeep());

    // What was kept of the too-deep file fits within MaxDepth, so saving it must not throw.
    QVERIFY_THROWS_NO_EXCEPTION(TreeFile::save(tree, path));
    NodeTree again(NotebookKind::Phrase);
    const auto reloaded = TreeFile::load(again, path);
    QVERIFY2(reloaded.status == TreeFile::LoadStatus::Loaded, qPrintable(reloaded.message));
    // levelsBelow of the root counts the root as one more level, so MaxDepth here means the kept
    // chain is MaxDepth nodes deep.
    QCOMPARE(TreeFileWriter::levelsBelow(*again.root()), TreeFileReader::MaxDepth);
}

void TestTreeFile::tooDeepTreeIsNotSaved()
{
    auto read = TreeFileReader::readTree(nestedChain(TreeFileReader::MaxDepth), NotebookKind::Phrase);
    QVERIFY(read.ok());
    NodeTree tree(NotebookKind::Phrase);
    tree.replaceContent(std::move(read.nodes));
    // Walks down the only child of each node to the bottom of the MaxDepth chain.
    TreeNode *deepest = tree.root();
    while (deepest->childCount() > 0)
        deepest = deepest->child(0);
    tree.setFocusedNode(deepest);
    QVERIFY(AddNodeTo(tree, 3)); // one level more than a file may hold
    QCOMPARE(TreeFileWriter::levelsBelow(*tree.root()), TreeFileReader::MaxDepth + 1);

    QTemporaryDir dir;
    const QString path = dir.filePath("phrases.phr");
    const QByteArray old = putOldFile(path);
    QString error;
    // If save did not throw, error stays empty and the checks below fail.
    try {
        TreeFile::save(tree, path);
    } catch (const FileError &e) {
        error = e.message();
    }
    // The message must name the file, in native separators, and the depth limit.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(error.contains(QString::number(TreeFileReader::MaxDepth)), qPrintable(error));
    // The refused save leaves the old file byte for byte as it was.
    QCOMPARE(readAllOf(path), old);
    // Hidden files are listed too, so any leftover temporary file would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"phrases.phr"});
}

void TestTreeFile::largeTreeSavedInPieces()
{
    NodeTree tree(NotebookKind::Phrase);
    buildLargePhraseTree(tree);
    QTemporaryDir dir;
    const QString path = dir.filePath("phrases.phr");
    TreeFile::save(tree, path);

    const QByteArray saved = readAllOf(path);
    // The saved file must span more than two pieces, or the piecewise path is not exercised.
    QVERIFY(saved.size() > 2 * TreeFileWriter::PieceBytes);
    // Saving in pieces must produce the same bytes as writing the whole tree in memory.
    QCOMPARE(saved, TreeFileWriter::writeTree(*tree.root()));
    NodeTree loaded(NotebookKind::Phrase);
    QCOMPARE(TreeFile::load(loaded, path).status, TreeFile::LoadStatus::Loaded);
    // 2,502 = the group, its 2,500 children and the tail node.
    QCOMPARE(loaded.nodeCount(), 2502);
    QCOMPARE(loaded.root()->child(0)->child(2499)->payloadAs<PhraseNode>()->name, QStringLiteral("2499"));
    QCOMPARE(loaded.root()->child(0)->child(2492)->payloadAs<PhraseNode>()->phrase,
             HelloRu + QString(1000, QLatin1Char('a' + 2492 % 26)));
    QCOMPARE(loaded.root()->child(1)->payloadAs<PhraseNode>()->name, QStringLiteral("tail"));
}

void TestTreeFile::fileReadInPieces()
{
    // Two phrase nodes; the first carries a chunk of an unknown type, larger than a piece
    // of the file, before its user chunk: the reader skips it in the file and reads on.
    auto le = [](qint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian<qint32>(v, b.data());
        return b;
    };
    // Builds one phrase node: a 25-byte leaf base chunk, any extra chunks, then a user chunk
    // holding the name and four empty fields.
    auto phraseNode = [&](const QByteArray &name, const QByteArray &extra) {
        const QByteArray base = le(2) + le(17) + le(0) + le(18) + fromHexText("8100 32 00 00") + le(0);
        const QByteArray fields = le(qint32(name.size())) + name + le(0) + le(0) + le(0) + le(0);
        const QByteArray body = base + extra + le(4) + le(qint32(fields.size())) + fields;
        return le(1) + le(qint32(body.size())) + body;
    };
    // The unknown chunk is one and a half read pieces long, so skipping it needs more than one
    // piece.
    const qint32 unknownSize = qint32(TreeFileReader::PieceBytes * 3 / 2);
    const QByteArray unknown = le(9) + le(unknownSize) + QByteArray(unknownSize, '\x5A');
    const QByteArray head = fromHexText("452056005400020020004620");
    // Only the first node carries the unknown chunk; the second follows straight after it.
    const QByteArray nodes = phraseNode("first", unknown) + phraseNode("second", {});

    QTemporaryDir dir;
    const QString path = dir.filePath("phrases.phr");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head + le(2) + nodes);
    }
    NodeTree tree(NotebookKind::Phrase);
    const TreeFile::LoadResult loaded = TreeFile::load(tree, path);
    QCOMPARE(loaded.status, TreeFile::LoadStatus::Loaded);
    QCOMPARE(tree.topCount(), 2);
    QCOMPARE(tree.root()->child(0)->payloadAs<PhraseNode>()->name, QStringLiteral("first"));
    QCOMPARE(tree.root()->child(1)->payloadAs<PhraseNode>()->name, QStringLiteral("second"));

    // A device that ends before the size it was said to have: the read fails as a read,
    // not as malformed data.
    QByteArray shortFile = head + le(3) + nodes;
    QBuffer device(&shortFile);
    QVERIFY(device.open(QIODevice::ReadOnly));
    // The device is said to hold 8 more bytes than it does, so the reader hits the end of the
    // device before the end it expected.
    const auto cut = TreeFileReader::readTree(device, shortFile.size() + 8, NotebookKind::Phrase);
    // readFailed marks a device error, which callers can tell apart from malformed data.
    QVERIFY(cut.readFailed);
    QCOMPARE(cut.error, TreeFileReader::msgReadFailed());
    // Three nodes: the two complete ones and the third, added before its bytes turned out to be
    // missing.
    QCOMPARE(cut.nodes.size(), size_t(3));
    QCOMPARE(cut.nodes[1]->payloadAs<PhraseNode>()->name, QStringLiteral("second"));
}

void TestTreeFile::failedSaveKeepsTheOldFile()
{
    NodeTree tree(NotebookKind::Phrase);
    buildLargePhraseTree(tree);
    QTemporaryDir dir;
    const QString path = dir.filePath("phrases.phr");
    const QByteArray old = putOldFile(path);
    // The file may not grow past the second piece: the first pieces go out, the next fails.
    QString message;
    {
        // The block ends the limit's lifetime before the file is read back and checked.
        FileSizeLimit limit{rlim_t(TreeFileWriter::PieceBytes * 3 / 2)};
        QVERIFY(limit.ok());
        try {
            TreeFile::save(tree, path);
        } catch (const FileError &e) {
            message = e.message();
        }
    }
    // The expected reason is the system text for EFBIG, the error of a write beyond the size
    // limit.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    QCOMPARE(message, QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    // The failed save leaves the old file as it was.
    QCOMPARE(readAllOf(path), old);
    // No partly written or temporary file is left beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"phrases.phr"});
}

void TestTreeFile::nodeChunksForCopies()
{
    auto read = TreeFileReader::readTree(fixture("version1"), NotebookKind::Phrase);
    NodeTree tree(NotebookKind::Phrase);
    tree.replaceContent(std::move(read.nodes));
    TreeNode *a = tree.root()->child(0);
    TreeNode *b = tree.root()->child(1);

    // A and B are written as bare node chunks, the form used for copies.
    const QByteArray chunks = TreeFileWriter::writeNodeChunks({a, b});
    // The chunks are exactly the file's body after magic and TopCount.
    QCOMPARE(chunks, TreeFileWriter::writeTree(*tree.root()).mid(16));
    // The reader is told how many top-level chunks to expect, since bare chunks carry no TopCount.
    const auto copies = TreeFileReader::readNodeChunks(chunks, NotebookKind::Phrase, 2);
    QVERIFY(copies.ok());
    QCOMPARE(copies.nodes.size(), size_t(2));
    // A read node always has Initialized set, whatever a's states were.
    QCOMPARE(copies.nodes[0]->states(), quint16(a->states() | NodeState::Initialized));
    QCOMPARE(copies.nodes[0]->child(0)->payloadAs<PhraseNode>()->name, QStringLiteral("C"));
    // Read copies get ids of their own instead of the ids of the nodes they were written from.
    QVERIFY(copies.nodes[0]->id() != a->id());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTreeFile)
#include "tst_treefile.moc"
