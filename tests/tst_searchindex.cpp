// The search over notebooks, day logs and the message pad: the word index and its rules
// (word prefixes, several words, case and "ё"), the notebook index following every change of
// its trees, the day logs read again only when changed on disk, the pad, and the groups the
// results window gets.

#include "clock/messagepad.h"
#include "common/searchtext.h"
#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookset.h"
#include "notebooks/phrasenode.h"
#include "notes/daylog.h"
#include "notes/rtfwriter.h"
#include "search/othersearch.h"
#include "search/textindex.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

namespace {

// Turns a UTF-8 literal into search words the way typed text is split, so tests can write queries,
// Cyrillic included, as plain char literals.
QStringList words(const char *typed)
{
    return SearchText::words(QString::fromUtf8(typed));
}

// Gathers the keys that find returns into a set, so the checks don't depend on the order the index
// returns them in.
std::set<TextIndex::Key> found(TextIndex &index, const QStringList &words)
{
    const std::vector<TextIndex::Key> keys = index.find(words);
    return {keys.begin(), keys.end()};
}

// The contexts of hits, in order.
QStringList contexts(const QList<SearchHit> &hits)
{
    QStringList texts;
    for (const SearchHit &hit : hits)
        texts << hit.context;
    return texts;
}

// The bold parts of a hit's context.
QStringList bold(const SearchHit &hit)
{
    // Each span gives a start and a length inside the hit's context. The parts come out in span
    // order and keep the context's own case.
    QStringList parts;
    for (const SearchText::Span &span : hit.spans)
        parts << hit.context.mid(span.start, span.length);
    return parts;
}

// The payload is filled before the node exists. The tree's focus is set to the parent only for the
// add and then cleared, so no focus is left over for the next call. The mode passed is 3 when
// there is a parent and 0 at top level.
template<typename Payload>
TreeNode *addNode(NodeTree &tree, const std::function<void(Payload &)> &fill, TreeNode *parent = nullptr)
{
    auto payload = std::make_unique<Payload>();
    fill(*payload);
    tree.setFocusedNode(parent);
    TreeNode *node = AddNodeTo(tree, parent ? 3 : 0, std::move(payload));
    tree.setFocusedNode(nullptr);
    return node;
}

TreeNode *addGoal(NodeTree &tree, const QString &name, TreeNode *parent = nullptr)
{
    return addNode<GoalNode>(tree, [&](GoalNode &g) { g.name = name; }, parent);
}

// The nodes of hits in the order the search returned them, for comparing against the expected
// order.
QList<const TreeNode *> nodesOf(const QList<SearchHit> &hits)
{
    QList<const TreeNode *> nodes;
    for (const SearchHit &hit : hits)
        nodes << hit.node;
    return nodes;
}

// A day log as the textboard writes it: one paragraph per line.
QByteArray rtfOf(const QStringList &paragraphs)
{
    // Paragraphs alternate normal and bold weight, with index 1, 3 and so on in bold, so the RTF
    // holds several formatting runs. A block is inserted only between paragraphs, so three lines
    // give three blocks and no empty one at the end.
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        QTextCharFormat format;
        format.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
        cursor.insertText(paragraphs[i], format);
    }
    return writeRtf(document);
}

// The log's plain text as the day log window shows it.
QString plainOf(const QByteArray &bytes)
{
    // Reads the bytes back through readDayLog, so hit offsets can be checked against the same
    // plain text a reader would get.
    QTextDocument document;
    readDayLog(bytes, document);
    return document.toPlainText();
}

// The day of each hit, in result order.
QList<QDate> daysOf(const QList<SearchHit> &hits)
{
    QList<QDate> days;
    for (const SearchHit &hit : hits)
        days << hit.day;
    return days;
}

} // namespace

// Each slot is a QtTest case. A slot whose name ends in _data supplies the rows for the slot of
// the same name without the suffix.
class TestSearchIndex : public QObject
{
    Q_OBJECT

private slots:
    void foldIsLowerCaseWithYeForYo();
    void wordIndexFollowsTheSearchRules_data();
    void wordIndexFollowsTheSearchRules();
    void wordIndexAgreesWithTheRulesThroughChanges();

    void eachFieldOfEachNodeKindIsFound_data();
    void eachFieldOfEachNodeKindIsFound();
    void nodeContextShowsTheFieldThatMatched();
    void changedNodesAreFoundAtOnce();
    void removedNodesLeaveBeforeTheyAreFreed();
    void reloadedTreeIsSearchedAnew();
    void nodeHitsAreDatedFirstThenInTreeOrder();

    void dayLogsAreFoundWithTheirFirstMatch();
    void dayLogsAreReadAgainOnlyWhenChanged();
    void damagedAndOddLogsDoNotStopTheOthers();
    void unreadableLogIsReadOnceItCanBe();

    void padLinesAreFoundNewestFirst();
    void groupsComeInPageOrderAndAreCut();
};

// Folding goes character by character where it can: it must give what lower-casing the whole
// text does, for every character, beside others and in pairs beyond the Basic Multilingual
// Plane.
void TestSearchIndex::foldIsLowerCaseWithYeForYo()
{
    // The expected result lower-cases the whole text, then maps U+0451 to U+0435. For example,
    // "Ёж" becomes "ёж" and then "еж".
    const auto reference = [](const QString &text) {
        QString folded = text.toLower();
        folded.replace(QChar(0x0451), QChar(0x0435));
        return folded;
    };
    // Every BMP code unit is tried except surrogates, which are not characters on their own. Each
    // sits between "Ab" and a capital "Ё", so it is folded among neighbours. A failure names the
    // code in four hex digits, so 0x41 prints as U+0041.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString text = QStringLiteral("Ab") + QChar(char16_t(c)) + QStringLiteral("Ё");
        if (SearchText::fold(text) != reference(text))
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'))));
    }
    for (const QString &text : {QStringLiteral("\U00010400 Deseret"), QStringLiteral("İstanbul"),
                                QStringLiteral("ÀÉÎ ΣΑΣ Ёж"), QString()})
        QCOMPARE(SearchText::fold(text), reference(text));
}

void TestSearchIndex::wordIndexFollowsTheSearchRules_data()
{
    // Each row pairs a text with what the user typed and says whether the text must be found.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("expected");

    // A typed word must be the start of some word of the text. So "rep" finds "report", but "port"
    // (inside) and "reports" (longer) do not. Every typed word must match, in any order and any
    // case.
    QTest::newRow("word prefix") << "Budget report for March" << "rep" << true;
    QTest::newRow("whole word") << "Budget report for March" << "march" << true;
    QTest::newRow("inside a word") << "Budget report for March" << "port" << false;
    QTest::newRow("longer than the word") << "Budget report" << "reports" << false;
    QTest::newRow("every word") << "Budget report for March" << "mar BUD" << true;
    QTest::newRow("one word missing") << "Budget report for March" << "mar april" << false;
    // "@" and "." split words, so "host" and "exam" each begin a word of the address.
    QTest::newRow("separators split") << "mail anna@host.example.org" << "host exam" << true;
    QTest::newRow("digits") << "call 555-0199 at 10:30" << "0199 10" << true;
    QTest::newRow("Cyrillic case") << "Отчёт по БЮДЖЕТУ" << "бюдж ОТЧ" << true;
    QTest::newRow("ё finds е") << "Ёлка и отчёт" << "елка отчет" << true;
    QTest::newRow("е finds ё") << "Елка и отчет" << "ЁЛКА отчёт" << true;
    QTest::newRow("Cyrillic inside a word") << "Отчёт" << "чёт" << false;
    // " -- " gives no words at all, and no words must find nothing.
    QTest::newRow("nothing typed") << "Budget" << " -- " << false;
    QTest::newRow("empty text") << "" << "a" << false;
}

void TestSearchIndex::wordIndexFollowsTheSearchRules()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, expected);
    // The words are split once, so the rule check and both indexes see the same query.
    const QStringList w = SearchText::words(typed);
    QCOMPARE(SearchText::matches(text, w), expected); // the shared rules say the same

    // Built at once, and added one by one beside other texts.
    TextIndex built;
    // build takes a list. The text under test is second and is expected under key 1, and
    // "unrelated words" under key 0.
    built.build({QStringLiteral("unrelated words"), text});
    QCOMPARE(found(built, w).count(1), size_t(expected));
    // No row's words all begin words of "unrelated words", so key 0 must never come back.
    QCOMPARE(found(built, w).count(0), size_t(0));

    TextIndex added;
    // insert takes keys chosen by the caller, here 7 and 3, so keys need not be positions or start
    // at zero.
    added.insert(7, QStringLiteral("unrelated words"));
    added.insert(3, text);
    // With a match, the result must be exactly {3}: the unrelated text under key 7 must not come
    // along.
    QCOMPARE(found(added, w) == std::set<TextIndex::Key>{3}, expected);
}

// Texts of a small vocabulary are added, replaced and removed at random, past the points
// where the index merges its parts; after each batch every search gives what the rules give
// for the texts as they are.
void TestSearchIndex::wordIndexAgreesWithTheRulesThroughChanges()
{
    // The words share prefixes (alp-, bet-, x1/x12, отч-), so one query hits several words.
    // "delta-x" splits into two words.
    const QStringList vocabulary = {QStringLiteral("alpha"), QStringLiteral("alps"), QStringLiteral("beta"),
                                    QStringLiteral("bet"), QStringLiteral("Отчёт"), QStringLiteral("отчество"),
                                    QStringLiteral("gamma"), QStringLiteral("x1"), QStringLiteral("x12"),
                                    QStringLiteral("delta-x")};
    // The queries cover a prefix shared by many words, ё against е ("отчет"), a word found nowhere
    // ("zeta") and three one-letter words at once.
    const QStringList queries = {QStringLiteral("a"), QStringLiteral("alp"), QStringLiteral("bet alp"),
                                 QStringLiteral("отче"), QStringLiteral("отчет"), QStringLiteral("x1 gam"),
                                 QStringLiteral("x12"), QStringLiteral("delta x"), QStringLiteral("zeta"),
                                 QStringLiteral("b a g")};
    // A fixed seed gives the same sequence on every run, so a failing batch fails again the same
    // way.
    std::mt19937 rng(20261216);
    const auto randomText = [&] {
        QStringList parts;
        // Zero to three words, so some texts are empty and match nothing.
        const int n = int(rng() % 4);
        for (int i = 0; i < n; ++i)
            parts << vocabulary[int(rng() % vocabulary.size())];
        return parts.join(QLatin1Char(' '));
    };

    constexpr int Keys = 3000;
    std::vector<QString> texts(Keys);
    // Mirrors the index. After build, every key holds its text.
    std::vector<bool> present(Keys, true);
    for (QString &text : texts)
        text = randomText();
    TextIndex index;
    index.build(texts);

    for (int batch = 0; batch < 12; ++batch) {
        // About 1,500 changes per batch: the added part outgrows its limit, and removals
        // leave more than a quarter of the slots dead.
        for (int change = 0; change < 1500; ++change) {
            // Keys repeat at random, so a removal may hit a key that is already gone, and an
            // insert may replace a text that is still present.
            const auto key = TextIndex::Key(rng() % Keys);
            if (rng() % 3 == 0) {
                index.remove(key);
                present[key] = false;
            } else {
                texts[key] = randomText();
                index.insert(key, texts[key]);
                present[key] = true;
            }
        }
        // The count must equal the keys present. Removing an absent key must not lower it, and
        // inserting over a present key must not raise it.
        QCOMPARE(index.count(), int(std::count(present.begin(), present.end(), true)));
        for (const QString &query : queries) {
            const QStringList w = SearchText::words(query);
            std::set<TextIndex::Key> expected;
            // The expected set is found by brute force over every present text with the shared
            // rules. This is the reference the index must equal.
            for (int key = 0; key < Keys; ++key) {
                if (present[size_t(key)] && SearchText::matches(texts[size_t(key)], w))
                    expected.insert(TextIndex::Key(key));
            }
            // The message names the batch and the query, so a failure can be replayed with the
            // same seed.
            QVERIFY2(found(index, w) == expected, qPrintable(QStringLiteral("batch %1, \"%2\"").arg(batch).arg(query)));
        }
    }
}

namespace {

// A node of one kind, one of its fields set to a text of its own.
struct FieldCase
{
    // The tree the node goes into. Its kind decides the payload type the setter will see.
    TreeId tree;
    // Writes the case's text into the one field the case is about.
    std::function<void(NodePayload &, const QString &)> set;
};

// Turns a pointer to a QString member into a setter on the base payload. The static_cast needs the
// payload to be a Payload, which holds as long as the case's tree makes payloads of that type.
template<typename Payload>
std::function<void(NodePayload &, const QString &)> field(QString Payload::*member)
{
    return [member](NodePayload &p, const QString &text) { static_cast<Payload &>(p).*member = text; };
}

const std::vector<std::pair<const char *, FieldCase>> &fieldCases()
{
    // A static table, so the row numbers given out by the _data slot name the same cases when the
    // test runs. It has 33 cases over the three goal trees, links, contacts, calendar and phrases.
    static const std::vector<std::pair<const char *, FieldCase>> cases = {
        {"goal name", {TreeId::Goal, field(&GoalNode::name)}},
        {"goal description", {TreeId::Goal2, field(&GoalNode::description)}},
        {"goal note", {TreeId::Goal3, field(&GoalNode::note)}},
        {"link name", {TreeId::Links, field(&LinkNode::name)}},
        {"link url", {TreeId::Links, field(&LinkNode::url)}},
        {"link hotkey", {TreeId::Links, field(&LinkNode::hotKey)}},
        {"link params", {TreeId::Links, field(&LinkNode::params)}},
        {"link dir", {TreeId::Links, field(&LinkNode::dir)}},
        {"link access date", {TreeId::Links, field(&LinkNode::accessDate)}},
        {"link note", {TreeId::Links, field(&LinkNode::note)}},
        {"contact official", {TreeId::Contacts, field(&ContactNode::official)}},
        {"contact name", {TreeId::Contacts, field(&ContactNode::name)}},
        {"contact middle name", {TreeId::Contacts, field(&ContactNode::middleName)}},
        {"contact last name", {TreeId::Contacts, field(&ContactNode::lastName)}},
        {"contact nickname", {TreeId::Contacts, field(&ContactNode::nickName)}},
        {"contact hotkey", {TreeId::Contacts, field(&ContactNode::hotKey)}},
        {"contact address", {TreeId::Contacts, field(&ContactNode::address)}},
        {"contact phone 1", {TreeId::Contacts, field(&ContactNode::phone1)}},
        {"contact phone 2", {TreeId::Contacts, field(&ContactNode::phone2)}},
        {"contact e-mail", {TreeId::Contacts, field(&ContactNode::eMail)}},
        {"contact web page", {TreeId::Contacts, field(&ContactNode::webPage)}},
        {"contact birthday", {TreeId::Contacts, field(&ContactNode::birthday)}},
        {"contact name day", {TreeId::Contacts, field(&ContactNode::nameDay)}},
        {"contact special day", {TreeId::Contacts, field(&ContactNode::specialDay)}},
        {"contact note", {TreeId::Contacts, field(&ContactNode::note)}},
        {"event", {TreeId::Calendar, field(&CalendarNode::event)}},
        {"event date", {TreeId::Calendar, field(&CalendarNode::eventDate)}},
        {"event time", {TreeId::Calendar, field(&CalendarNode::eventTime)}},
        {"event note", {TreeId::Calendar, field(&CalendarNode::note)}},
        {"phrase name", {TreeId::Phrases, field(&PhraseNode::name)}},
        {"phrase text", {TreeId::Phrases, field(&PhraseNode::phrase)}},
        {"phrase hotkey", {TreeId::Phrases, field(&PhraseNode::hotKey)}},
        {"phrase note", {TreeId::Phrases, field(&PhraseNode::note)}},
    };
    return cases;
}

} // namespace

void TestSearchIndex::eachFieldOfEachNodeKindIsFound_data()
{
    // The row carries only the case's index. The case's label becomes the row name.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(fieldCases().size()); ++i)
        QTest::newRow(fieldCases()[size_t(i)].first) << i;
}

// Each field holds a text no other field of the seven trees holds; the node is found by it,
// in its own tree's group only, with that field as the context and the word in bold.
void TestSearchIndex::eachFieldOfEachNodeKindIsFound()
{
    QFETCH(int, row);
    NotebookSet set;
    MessagePad pad;
    QTemporaryDir folder;
    // The folder is empty, so there are no day logs, and the pad is empty too. Only the notebook
    // trees can give hits.
    OtherSearch search(set, folder.path() + u'/', pad);
    const auto &cases = fieldCases();
    // Trees indexed before the nodes come (they are added one by one), or after (built).
    if (row % 2)
        QVERIFY(search.search(words("fld")).isEmpty());
    QList<TreeNode *> nodes;
    for (int i = 0; i < int(cases.size()); ++i) {
        NodeTree &tree = set.tree(cases[size_t(i)].second.tree);
        auto payload = makePayload(tree.kind());
        // Case i gets "Fld<i>z Кодовое слово <i>", for example "Fld4z Кодовое слово 4". The
        // closing "z" keeps "fld1z" from being a prefix of "fld12z".
        cases[size_t(i)].second.set(*payload, QStringLiteral("Fld%1z Кодовое слово %1").arg(i));
        AddNodeTo(tree, 0, std::move(payload));
        // AddNodeTo with 0 is taken to append at top level, so the new node is the last top-level
        // child.
        nodes << tree.root()->child(tree.topCount() - 1);
    }
    const FieldCase &wanted = cases[size_t(row)].second;
    // Only the wanted field holds this word, so exactly one group with one hit may come back.
    const QList<SearchGroup> groups = search.search(SearchText::words(QStringLiteral("fld%1z").arg(row)));
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups[0].title, OtherSearch::treeTitle(wanted.tree));
    QCOMPARE(groups[0].hits.size(), 1);
    const SearchHit &hit = groups[0].hits[0];
    QCOMPARE(hit.kind, SearchHit::Kind::Node);
    QCOMPARE(hit.tree, int(wanted.tree));
    QCOMPARE(hit.node, nodes[row]);
    QCOMPARE(hit.context, QStringLiteral("Fld%1z Кодовое слово %1").arg(row));
    // Only the matched word is bold, in the case it was written: "Fld5z" for the query "fld5z".
    QCOMPARE(bold(hit), QStringList{QStringLiteral("Fld%1z").arg(row)});

    // Cyrillic, in another case and with "е" for "ё": every node of the seven trees.
    int all = 0;
    // "КОДОВ слов" begins words of every case's text, so all 33 nodes must come back across the
    // groups.
    for (const SearchGroup &group : search.search(words("КОДОВ слов")))
        all += int(group.hits.size());
    QCOMPARE(all, int(cases.size()));
}

void TestSearchIndex::nodeContextShowsTheFieldThatMatched()
{
    NotebookSet set;
    // Searched directly, per tree. The last argument receives the truncation flag and may be null
    // when it isn't checked.
    NotebookIndex index(set);
    NodeTree &contacts = set.tree(TreeId::Contacts);
    addNode<ContactNode>(contacts, [](ContactNode &c) {
        c.official = QStringLiteral("Анна Петрова");
        c.name = QStringLiteral("Анна");
        c.lastName = QStringLiteral("Петрова");
        c.eMail = QStringLiteral("anna@petrova.example");
        c.note = QStringLiteral("Met at the conference.\nLikes green tea.");
    });

    const auto contextOf = [&](const char *typed) {
        // A default hit stands in when the count isn't exactly one, so the context comparisons
        // below fail instead of indexing past the list.
        const QList<SearchHit> hits = index.search(TreeId::Contacts, words(typed), 10, nullptr);
        return hits.size() == 1 ? hits[0] : SearchHit();
    };
    // The name first, though the e-mail holds the word too.
    QCOMPARE(contextOf("петр").context, QStringLiteral("Анна Петрова"));
    // The Latin "petrova" appears only in the e-mail, so that field becomes the context.
    QCOMPARE(contextOf("petrova").context, QStringLiteral("anna@petrova.example"));
    // A note's lines on one line.
    const SearchHit tea = contextOf("tea");
    QCOMPARE(tea.context, QStringLiteral("Met at the conference. Likes green tea."));
    QCOMPARE(bold(tea), QStringList{QStringLiteral("tea")});
    // No one field holds both words: the fields that hold one each.
    const SearchHit both = contextOf("anna green");
    // The fields are joined with " | " in field order, e-mail before note. Each field contributes
    // the span of the word it holds.
    QCOMPARE(both.context, QStringLiteral("anna@petrova.example | Met at the conference. Likes green tea."));
    QCOMPARE(bold(both), (QStringList{QStringLiteral("anna"), QStringLiteral("green")}));
}

void TestSearchIndex::changedNodesAreFoundAtOnce()
{
    NotebookSet set;
    NotebookIndex index(set);
    NodeTree &goals = set.tree(TreeId::Goal);
    NodeTree &goals2 = set.tree(TreeId::Goal2);
    TreeNode *house = addGoal(goals, QStringLiteral("Paint the house"));
    const auto hits = [&](TreeId id, const char *typed) {
        return nodesOf(index.search(id, words(typed), 50, nullptr));
    };
    QCOMPARE(hits(TreeId::Goal, "paint"), QList<const TreeNode *>{house});
    QVERIFY(index.isBuilt(TreeId::Goal));
    // Kept to show that the generation moves when the tree changes.
    const quint64 generation = index.generation();

    // Added, as a child of an indexed node.
    TreeNode *fence = addGoal(goals, QStringLiteral("Paint the fence"), house);
    // Only the fence's name holds both "paint" and a word starting with "fen".
    QCOMPARE(hits(TreeId::Goal, "paint fen"), QList<const TreeNode *>{fence});
    QVERIFY(index.generation() != generation);

    // Changed: the old words no longer find it.
    auto payload = std::make_unique<GoalNode>();
    payload->name = QStringLiteral("Repair the roof");
    // The payload is replaced through the tree's history, so the undo below brings the old name
    // back, and the index must follow the undo too.
    setNodePayload(goals, house, std::move(payload));
    QCOMPARE(hits(TreeId::Goal, "house"), QList<const TreeNode *>{});
    QCOMPARE(hits(TreeId::Goal, "roof"), QList<const TreeNode *>{house});
    goals.undo();
    QCOMPARE(hits(TreeId::Goal, "house"), QList<const TreeNode *>{house});

    // Moved to another goal tree with its subtree: found there, gone here.
    goals.clearSelection();
    goals.setSelected(house, true);
    // The selected house is moved to the top level of the second goal tree. Its child fence goes
    // with it, and hits come in tree order: parent, then child.
    dropNodes(goals2, nullptr, AttachMode::AddChild, goals, DropEffect::Move);
    QCOMPARE(hits(TreeId::Goal, "paint"), QList<const TreeNode *>{});
    QCOMPARE(hits(TreeId::Goal2, "paint"), (QList<const TreeNode *>{house, fence}));

    // Removed with its subtree.
    goals2.clearSelection();
    goals2.setSelected(house, true);
    // Deletes the selection of the second goal tree, which takes the fence along as part of the
    // house's subtree.
    DelNode(goals2);
    QCOMPARE(hits(TreeId::Goal2, "paint"), QList<const TreeNode *>{});
    // And back by undo.
    goals2.undo();
    QCOMPARE(hits(TreeId::Goal2, "paint"), (QList<const TreeNode *>{house, fence}));
}

// A deleted node lives on in the history until the history forgets it: then it is freed,
// and no search may name it.
void TestSearchIndex::removedNodesLeaveBeforeTheyAreFreed()
{
    NotebookSet set;
    NotebookIndex index(set);
    NodeTree &phrases = set.tree(TreeId::Phrases);
    QList<TreeNode *> greetings;
    // 50 phrases, "greeting 0" to "greeting 49", all found by "greet".
    for (int i = 0; i < 50; ++i)
        greetings << addNode<PhraseNode>(phrases, [&](PhraseNode &p) { p.name = QStringLiteral("greeting %1").arg(i); });
    QCOMPARE(index.search(TreeId::Phrases, words("greet"), 100, nullptr).size(), 50);
    // Selects the even ones, 0, 2 up to 48, which makes 25 nodes to delete.
    for (int i = 0; i < 50; i += 2)
        phrases.setSelected(greetings[i], true);
    DelNode(phrases);
    // Clearing the history frees the deleted nodes. From here on, any index entry still pointing
    // at them would name freed memory, or a new node that happens to share an address.
    phrases.clearHistory();
    // New nodes may take the freed places.
    for (int i = 0; i < 25; ++i)
        addNode<PhraseNode>(phrases, [&](PhraseNode &p) { p.name = QStringLiteral("farewell %1").arg(i); });

    const QList<SearchHit> left = index.search(TreeId::Phrases, words("greet"), 100, nullptr);
    QCOMPARE(left.size(), 25);
    // The odd ones remain, in tree order: left[0] is "greeting 1" and left[24] is "greeting 49".
    for (int i = 0; i < 25; ++i)
        QCOMPARE(left[i].context, QStringLiteral("greeting %1").arg(2 * i + 1));
    QCOMPARE(index.search(TreeId::Phrases, words("farewell"), 100, nullptr).size(), 25);
}

void TestSearchIndex::reloadedTreeIsSearchedAnew()
{
    NotebookSet set;
    NotebookIndex index(set);
    NodeTree &links = set.tree(TreeId::Links);
    addNode<LinkNode>(links, [](LinkNode &l) { l.name = QStringLiteral("Old bookmark"); });
    QCOMPARE(index.search(TreeId::Links, words("bookmark"), 10, nullptr).size(), 1);

    // A load replaces every node (and frees the old ones).
    std::vector<std::unique_ptr<TreeNode>> loaded;
    // newNode makes a node of the tree's own kind, so payloadAs<LinkNode> holds a link payload.
    loaded.push_back(links.newNode());
    loaded.back()->payloadAs<LinkNode>()->name = QStringLiteral("New bookmark");
    const TreeNode *fresh = loaded.back().get();
    links.replaceContent(std::move(loaded));
    const QList<SearchHit> hits = index.search(TreeId::Links, words("bookmark"), 10, nullptr);
    QCOMPARE(nodesOf(hits), QList<const TreeNode *>{fresh});
    QCOMPARE(hits[0].context, QStringLiteral("New bookmark"));
    // Nothing from the old content remains: "old" was only in the node the load replaced.
    QVERIFY(index.search(TreeId::Links, words("old"), 10, nullptr).isEmpty());

    // A load before the first search is no different.
    NodeTree &calendar = set.tree(TreeId::Calendar);
    std::vector<std::unique_ptr<TreeNode>> events;
    events.push_back(calendar.newNode());
    events.back()->payloadAs<CalendarNode>()->event = QStringLiteral("Dentist");
    // The calendar was never searched before this load. Its first search builds from the loaded
    // content.
    calendar.replaceContent(std::move(events));
    QCOMPARE(index.search(TreeId::Calendar, words("dent"), 10, nullptr).size(), 1);
}

// Calendar events by their date and time, newest first; the nodes without a date after them
// in the order of the tree, which follows moves; truncated past the limit.
void TestSearchIndex::nodeHitsAreDatedFirstThenInTreeOrder()
{
    NotebookSet set;
    NotebookIndex index(set);
    NodeTree &calendar = set.tree(TreeId::Calendar);
    // Each event is named "Meeting <name>", so "meet" finds them all.
    const auto event = [&](const char *date, const char *time, const char *name) {
        return addNode<CalendarNode>(calendar, [&](CalendarNode &e) {
            e.event = QStringLiteral("Meeting ") + QLatin1String(name);
            e.eventDate = QLatin1String(date);
            e.eventTime = QLatin1String(time);
        });
    };
    // Order of insertion: dated and undated events are mixed, including a date the code must not
    // read as one. "03.02.25" is read as 3 February 2025.
    event("", "", "undated A");
    event("03.02.25", "09:00", "early");
    event("not a date", "", "undated B");
    event("03.02.25", "14:30", "late");
    event("24.12.1999", "", "old");
    TreeNode *undatedC = event("", "", "undated C");

    // Starts true, so the check below shows that search itself clears it.
    bool truncated = true;
    const QList<SearchHit> hits = index.search(TreeId::Calendar, words("meet"), 10, &truncated);
    QVERIFY(!truncated);
    // The same day sorts by time, 14:30 before 09:00. Then comes 1999. The undated events follow
    // in tree order: A, B, then C.
    QCOMPARE(contexts(hits), (QStringList{"Meeting late", "Meeting early", "Meeting old", "Meeting undated A",
                                          "Meeting undated B", "Meeting undated C"}));
    // The date and time come back in UTC.
    QCOMPARE(hits[0].when, QDateTime(QDate(2025, 2, 3), QTime(14, 30), Qt::UTC));
    // hits[3] is "undated A", which has no time, so its time is invalid.
    QVERIFY(!hits[3].when.isValid());

    calendar.setSelected(undatedC, true);
    // C is moved before the first top-level node, A, so the tree order of the undated events
    // becomes C, A, B.
    dropNodes(calendar, calendar.root()->child(0), AttachMode::InsertBefore, calendar, DropEffect::Move);
    // With a limit of 4, the three dated hits and the first undated one, now C, are kept. That is
    // 6 matches cut to 4, so the result is truncated.
    const QList<SearchHit> moved = index.search(TreeId::Calendar, words("meet"), 4, &truncated);
    QVERIFY(truncated);
    QCOMPARE(contexts(moved), (QStringList{"Meeting late", "Meeting early", "Meeting old", "Meeting undated C"}));
}

void TestSearchIndex::dayLogsAreFoundWithTheirFirstMatch()
{
    QTemporaryDir folder;
    // Logs are named as day, month and two-digit year. 150304 is 15 March 2004, 010126 is 1
    // January 2026 and 311299 is 31 December 1999.
    const QString logs = folder.path() + QStringLiteral("/Logs/");
    QVERIFY(QDir().mkpath(logs));
    const QByteArray march = rtfOf({QStringLiteral("Утром звонил Петру."),
                                    QStringLiteral("The budget review moved to Friday; budget draft sent."),
                                    QStringLiteral("Ёлочные игрушки купить.")});
    writeFile(logs + QStringLiteral("150304.log"), march);
    writeFile(logs + QStringLiteral("010126.log"), rtfOf({QStringLiteral("Budget again.")}));
    writeFile(logs + QStringLiteral("311299.log"), rtfOf({QStringLiteral("Millennium budget party.")}));
    // Plain text, as an older program or a user may have left it.
    writeFile(logs + QStringLiteral("020304.log"), QByteArray("Plain notes\r\nbudget of the club\r\n"));

    DayLogIndex index(logs);
    bool truncated = true;
    // Results come newest first: 2026, then 15 March 2004, 2 March 2004 and 1999.
    const QList<SearchHit> hits = index.search(words("budg"), 10, &truncated);
    QVERIFY(!truncated);
    QCOMPARE(daysOf(hits), (QList<QDate>{QDate(2026, 1, 1), QDate(2004, 3, 15), QDate(2004, 3, 2), QDate(1999, 12, 31)}));
    QCOMPARE(hits[1].kind, SearchHit::Kind::DayLog);
    // A day log's time is midnight UTC of its day.
    QCOMPARE(hits[1].when, QDateTime(QDate(2004, 3, 15), QTime(0, 0), Qt::UTC));

    // The offset is the first match in the text the day log window shows.
    const QString plain = plainOf(march);
    QCOMPARE(hits[1].offset, int(plain.indexOf(QLatin1String("budget"))));
    // A span covers only the typed prefix, "budg", once for each of the two "budget" words in the
    // context.
    QCOMPARE(bold(hits[1]), (QStringList{QStringLiteral("budg"), QStringLiteral("budg")}));
    QVERIFY(hits[1].context.contains(QLatin1String("The budget review")));
    // The plain-text log is measured the same way, against what readDayLog makes of its bytes.
    QCOMPARE(hits[2].offset, int(plainOf(readFile(logs + QStringLiteral("020304.log"))).indexOf(QLatin1String("budget"))));

    // Several words, Cyrillic, "е" for "ё": the first match of any of them.
    const QList<SearchHit> cyrillic = index.search(words("елочн петр"), 10, nullptr);
    QCOMPARE(daysOf(cyrillic), QList<QDate>{QDate(2004, 3, 15)});
    // "Петру" comes before "Ёлочные" in the text, so the offset points at it, even though it was
    // typed second.
    QCOMPARE(cyrillic[0].offset, int(plain.indexOf(QStringLiteral("Петру"))));
    // The spans follow the text order and keep the original case and "ё".
    QCOMPARE(bold(cyrillic[0]), (QStringList{QStringLiteral("Петр"), QStringLiteral("Ёлочн")}));

    // Four logs match but the limit is 2, so the result is cut and marked truncated.
    QCOMPARE(index.search(words("budg"), 2, &truncated).size(), 2);
    QVERIFY(truncated);
    // days lists every log day oldest first, unlike search. The free function on the folder
    // agrees.
    QCOMPARE(index.days(), (QList<QDate>{QDate(1999, 12, 31), QDate(2004, 3, 2), QDate(2004, 3, 15), QDate(2026, 1, 1)}));
    QCOMPARE(dayLogDays(logs), index.days());
}

// Enough logs that the first refresh indexes them all at once; later changes one by one.
void TestSearchIndex::dayLogsAreReadAgainOnlyWhenChanged()
{
    QTemporaryDir folder;
    const QString logs = folder.path() + u'/';
    const QDate first(2025, 1, 1);
    constexpr int Days = 300;
    for (int i = 0; i < Days; ++i)
        writeFile(logs + dayLogFileName(first.addDays(i)), rtfOf({QStringLiteral("Day %1 of the trip").arg(i % 10)}));
    DayLogIndex index(logs);
    // refresh returns how many logs it read: all 300 at first, then none while nothing changes.
    QCOMPARE(index.refresh(), Days);
    QCOMPARE(index.refresh(), 0);
    QCOMPARE(index.search(words("trip"), 1000, nullptr).size(), Days);
    QCOMPARE(index.search(words("day 7"), 1000, nullptr).size(), Days / 10);

    // Rewritten with the same size: found by its modification time.
    const QDate changed(2025, 3, 3);
    const QString path = logs + dayLogFileName(changed);
    const QByteArray before = readFile(path);
    // 3 March 2025 is day 61, which held "Day 1 of the trip". "trip" and "ship" have the same
    // length, so the file size alone cannot show the change.
    const QByteArray after = rtfOf({QStringLiteral("Day 1 of the ship")});
    QCOMPARE(after.size(), before.size());
    writeFile(path, after);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The time is set a minute ahead, so the modification time certainly differs from the one
    // recorded, whatever the file time's resolution.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    // Nothing is read until the refresh.
    QCOMPARE(index.search(words("ship"), 10, nullptr).size(), 0);
    QCOMPARE(index.refresh(), 1);
    QCOMPARE(daysOf(index.search(words("ship"), 10, nullptr)), QList<QDate>{changed});
    // The changed log no longer says "trip", which leaves 299.
    QCOMPARE(index.search(words("trip"), 1000, nullptr).size(), Days - 1);

    // Removed and added.
    QVERIFY(QFile::remove(logs + dayLogFileName(first)));
    writeFile(logs + dayLogFileName(first.addDays(-1)), rtfOf({QStringLiteral("Packing for the trip")}));
    // Only the new file is read. A removal counts nothing, since there is nothing to read.
    QCOMPARE(index.refresh(), 1);
    const QList<SearchHit> trips = index.search(words("trip"), 1000, nullptr);
    QCOMPARE(trips.size(), Days - 1);
    // Newest first: day 299 leads, and the added 31 December 2024 comes last.
    QCOMPARE(trips.first().day, first.addDays(Days - 1));
    QCOMPARE(trips.last().day, first.addDays(-1));
    QVERIFY(!daysOf(trips).contains(first));
    // 300 logs, less the removed one, plus the added one.
    QCOMPARE(index.count(), Days);
    QCOMPARE(index.days().size(), Days);
}

void TestSearchIndex::damagedAndOddLogsDoNotStopTheOthers()
{
    QTemporaryDir folder;
    const QString logs = folder.path() + u'/';
    writeFile(logs + QStringLiteral("010125.log"), rtfOf({QStringLiteral("Harbour walk")}));
    // Cut off in the middle of a group, and a control word without end.
    QByteArray cut = rtfOf({QStringLiteral("Harbour lights"), QStringLiteral("and more text")});
    // Keeps the bytes before the second paragraph, then appends an unclosed bold group and a lone
    // backslash.
    cut.chop(cut.size() - cut.indexOf("and more"));
    writeFile(logs + QStringLiteral("020125.log"), cut + "{\\b harbour{{{\\");
    // Not RTF, not text: bytes of every value.
    QByteArray noise;
    // 7919 is odd, so each run of 256 values of i gives every byte value once.
    for (int i = 0; i < 4096; ++i)
        noise += char(i * 7919 % 256);
    writeFile(logs + QStringLiteral("030125.log"), noise);
    writeFile(logs + QStringLiteral("040125.log"), QByteArray());
    // Files that are no day log.
    writeFile(logs + QStringLiteral("050125.log.orig"), rtfOf({QStringLiteral("Harbour copy")}));
    writeFile(logs + QStringLiteral("320125.log"), rtfOf({QStringLiteral("Harbour bad day")}));
    writeFile(logs + QStringLiteral("notes.log"), rtfOf({QStringLiteral("Harbour notes")}));
    writeFile(logs + QStringLiteral("shutdown-errors.txt"), "Harbour");
    QVERIFY(QDir().mkpath(logs + QStringLiteral("060125.log")));

    DayLogIndex index(logs);
    // The four well-named files are read, noise and empty file included. The text before the cut
    // still finds the damaged 2 January log.
    QCOMPARE(index.refresh(), 4);
    QCOMPARE(daysOf(index.search(words("harbour"), 10, nullptr)), (QList<QDate>{QDate(2025, 1, 2), QDate(2025, 1, 1)}));
    // The noise and the empty file still count as days, though they match nothing.
    QCOMPARE(index.days(), (QList<QDate>{QDate(2025, 1, 1), QDate(2025, 1, 2), QDate(2025, 1, 3), QDate(2025, 1, 4)}));

}

// A log that cannot be read is left out, and read once it can be.
void TestSearchIndex::unreadableLogIsReadOnceItCanBe()
{
    QTemporaryDir folder;
    const QString logs = folder.path() + u'/';
    const QString first = logs + QStringLiteral("010125.log");
    writeFile(first, rtfOf({QStringLiteral("Harbour walk")}));
    writeFile(logs + QStringLiteral("020125.log"), rtfOf({QStringLiteral("Harbour lights")}));
    DayLogIndex index(logs);
    // No refresh is called first: the first search reads both logs by itself.
    QCOMPARE(index.search(words("harbour"), 10, nullptr).size(), 2);

    writeFile(first, rtfOf({QStringLiteral("Harbour walk, longer")}));
    // Empty permissions remove every right, so the rewritten log cannot be opened.
    QVERIFY(QFile::setPermissions(first, QFileDevice::Permissions()));
    // Some accounts can open the file anyway, and then the case cannot be shown.
    if (QFile(first).open(QIODevice::ReadOnly))
        QSKIP("The user running the tests reads any file");
    // The changed log cannot be read, so nothing counts as read.
    QCOMPARE(index.refresh(), 0);
    // Its old text is gone from the results too.
    QCOMPARE(daysOf(index.search(words("harbour"), 10, nullptr)), QList<QDate>{QDate(2025, 1, 2)});
    QVERIFY(QFile::setPermissions(first, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Once readable again, the changed log is read on the next refresh, and "long" finds "longer".
    QCOMPARE(index.refresh(), 1);
    QCOMPARE(daysOf(index.search(words("harbour long"), 10, nullptr)), QList<QDate>{QDate(2025, 1, 1)});
}

void TestSearchIndex::padLinesAreFoundNewestFirst()
{
    MessagePad pad;
    pad.setLines({QStringLiteral("[15.03.26 10:00] Reminder: Call the bank"),
                  QStringLiteral("Program started"),
                  QStringLiteral("[14.03.26 09:00] Звонок в банк"),
                  QStringLiteral("[13.03.26 08:00] Bankett planning")});
    PadSearch search(pad);
    bool truncated = true;
    QList<SearchHit> hits = search.search(words("bank"), 10, &truncated);
    QVERIFY(!truncated);
    QCOMPARE(hits.size(), 2);
    QCOMPARE(hits[0].kind, SearchHit::Kind::Pad);
    QCOMPARE(hits[0].padLine, 0);
    QCOMPARE(hits[1].padLine, 3);
    QCOMPARE(bold(hits[0]), QStringList{QStringLiteral("bank")});
    QCOMPARE(hits[0].context, pad.lines()[0]);
    // value(0) gives a default hit when nothing is found, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(search.search(words("БАНК звон"), 10, nullptr).value(0).padLine, 2);

    // A new line on top moves the others down; text the user left in the pad counts as well.
    pad.addLine(QStringLiteral("Bank holiday tomorrow"));
    // Three lines match but the limit is 2, so the newest two are kept and the result is
    // truncated.
    hits = search.search(words("bank"), 2, &truncated);
    QVERIFY(truncated);
    QCOMPARE(contexts(hits), (QStringList{QStringLiteral("Bank holiday tomorrow"), QStringLiteral("[15.03.26 10:00] Reminder: Call the bank")}));
    pad.takeText(QStringLiteral("typed by hand\nbank statement"));
    QCOMPARE(contexts(search.search(words("bank"), 10, nullptr)), QStringList{QStringLiteral("bank statement")});
    QCOMPARE(search.search(words("bank"), 10, nullptr).value(0).padLine, 1);
}

void TestSearchIndex::groupsComeInPageOrderAndAreCut()
{
    QTemporaryDir folder;
    const QString program = folder.path() + u'/';
    // The day logs are looked for in "Logs" under the folder given as the program folder.
    QVERIFY(QDir().mkpath(program + QStringLiteral("Logs")));
    // This log is for 10 February 2026.
    writeFile(program + QStringLiteral("Logs/100226.log"), rtfOf({QStringLiteral("Lunch with Olga")}));
    NotebookSet set;
    MessagePad pad;
    pad.addLine(QStringLiteral("Olga called"));
    addNode<PhraseNode>(set.tree(TreeId::Phrases), [](PhraseNode &p) { p.phrase = QStringLiteral("Regards, Olga"); });
    for (int i = 0; i < 5; ++i)
        addNode<ContactNode>(set.tree(TreeId::Contacts), [&](ContactNode &c) { c.official = QStringLiteral("Olga %1").arg(i); });
    addGoal(set.tree(TreeId::Goal3), QStringLiteral("Visit Olga"));

    OtherSearch search(set, program, pad);
    const QList<SearchGroup> groups = search.search(words("olg"), 3);
    QStringList titles;
    for (const SearchGroup &group : groups)
        titles << group.title;
    // Goal, Goal2, Links and Calendar hold no "olg…", so they give no group. The groups that do
    // come back follow this fixed order.
    QCOMPARE(titles, (QStringList{"Goals 3", "Contacts", "Phrases", "Day logs", "Message pad"}));
    QCOMPARE(groups[1].hits.size(), 3);
    QVERIFY(groups[1].truncated);
    QVERIFY(!groups[0].truncated);
    QCOMPARE(search.dayLogDays(), QList<QDate>{QDate(2026, 2, 10)});
    // Empty words, and words found nowhere, both give no groups at all.
    QVERIFY(search.search({}).isEmpty());
    QVERIFY(search.search(words("nowhere")).isEmpty());
}

// QTEST_MAIN makes the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
