// The seven notebook files: start-up loading and shut-down saving in their order from
// and to the program folder, load errors, and keeping a notebook that failed to load.

#include "testfiles.h"
#include "filesizelimit.h"
#include "fakes.h"
#include "common/vexerror.h"
#include "notebooks/goalnode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookset.h"
#include "notebooks/phrasenode.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// The file names expected from TreeSpec::all(), in the order start-up loads and shut-down saves
// them; the pad lines and error lists below are checked against these indices.
const QStringList FileOrder{"goals.dat", "goals2.dat", "goals3.dat", "bookmarks.go",
                            "contacts.co", "calendar.clnd", "phrases.phr"};



// The seven trees in order, each failure noted as the frame shows it, as start-up and
// shut-down run them.
void loadAll(NotebookSet &set, const QString &folder, Prompter &prompter, const NotebookSet::PadLine &pad)
{
    // Every tree is tried, even after a failure. A VexError is caught per tree and passed to the
    // prompter, so two bad files give two messages in load order and the other five trees still
    // load.
    for (const TreeSpec &treeInfo : TreeSpec::all()) {
        try {
            set.load(treeInfo.id, folder, pad);
        } catch (const VexError &e) {
            prompter.error(e.message());
        }
    }
}

// Works like loadAll but saves. Each save failure becomes one prompter error and the loop goes on
// to the next file, which is why a missing folder yields seven errors.
void saveAll(NotebookSet &set, const QString &folder, Prompter &prompter, const NotebookSet::PadLine &pad)
{
    for (const TreeSpec &treeInfo : TreeSpec::all()) {
        try {
            set.save(treeInfo.id, folder, pad);
        } catch (const VexError &e) {
            prompter.error(e.message());
        }
    }
}

// A phrase file with two top-level nodes, the second one broken after its first chunk.
QByteArray brokenPhrases()
{
    NodeTree tree(NotebookKind::Phrase);
    AddNodeTo(tree, 0)->payloadAs<PhraseNode>()->name = QStringLiteral("kept");
    AddNodeTo(tree, 0)->payloadAs<PhraseNode>()->name = QStringLiteral("lost");
    QByteArray bytes = TreeFileWriter::writeTree(*tree.root());
    // Dropping the last six bytes leaves the first node whole and the second one short, so the
    // reader runs past the end while reading "lost" after it has kept "kept".
    return bytes.left(bytes.size() - 6);
}

} // namespace

class TestTreeStore : public QObject
{
    Q_OBJECT

private slots:
    void startsWithOneBlankNodePerTree();
    void firstStartWithoutFiles();
    void saveAndLoadAllInOrder();
    void malformedFileIsReportedAndKeptAtShutdown();
    void damagedCopyNeverReplacesAnEarlierOne();
    void fileCutShortLoadsWhatItHolds_data();
    void fileCutShortLoadsWhatItHolds();
    void unreadableFileIsReportedAndNotTouched();
    void saveFailureIsReported();
    void saveFailureCarriesSystemReason_data();
    void saveFailureCarriesSystemReason();
};

void TestTreeStore::startsWithOneBlankNodePerTree()
{
    NotebookSet set;
    for (const TreeSpec &treeInfo : TreeSpec::all()) {
        const NodeTree &tree = set.tree(treeInfo.id);
        QCOMPARE(tree.name(), QString::fromLatin1(treeInfo.objectName));
        QCOMPARE(tree.kind(), treeInfo.kind);
        QCOMPARE(tree.nodeCount(), 1);
        QVERIFY(tree.root()->child(0)->payload());
    }
    QStringList files;
    for (const TreeSpec &treeInfo : TreeSpec::all())
        files << QString::fromLatin1(treeInfo.fileName);
    QCOMPARE(files, FileOrder);
}

void TestTreeStore::firstStartWithoutFiles()
{
    QTemporaryDir dir;
    NotebookSet set;
    RecordingPrompter prompter;
    QStringList pad;
    // The pad lambda collects every line the load writes. Errors go to the prompter instead, so a
    // missing file counts as a pad note, not as an error.
    loadAll(set, dir.path() + QLatin1Char('/'), prompter, [&](const QString &line) { pad << line; });
    QVERIFY(prompter.errors.isEmpty());
    // One line per missing file, in load order.
    QCOMPARE(pad.size(), 7);
    for (int i = 0; i < 7; ++i)
        QVERIFY2(pad[i].contains(FileOrder[i]), qPrintable(pad[i]));
    QCOMPARE(set.tree(TreeId::Goal).nodeCount(), 1); // the blank node stays

    pad.clear();
    saveAll(set, dir.path() + QLatin1Char('/'), prompter, [&](const QString &line) { pad << line; });
    // Writing fresh files puts nothing on the pad, unlike the load before it.
    QVERIFY(pad.isEmpty());
    // Each file: magic, TopCount, one node chunk with the blank node's empty payload.
    const QList<int> emptyPayload{24, 24, 24, 32, 64, 29, 20};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(readFile(dir.filePath(FileOrder[i])).size(), 16 + 8 + 25 + 8 + emptyPayload[i]);
}

void TestTreeStore::saveAndLoadAllInOrder()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    {
        NotebookSet set;
        set.tree(TreeId::Goal2).root()->child(0)->payloadAs<GoalNode>()->name = QStringLiteral("second tab");
        TreeNode *phrase = set.tree(TreeId::Phrases).root()->child(0);
        phrase->payloadAs<PhraseNode>()->phrase = QStringLiteral("Hello");
        phrase->setState(NodeState::Selected, true);
        RecordingPrompter prompter;
        // The save gets a default-constructed PadLine. The set is destroyed at the closing brace,
        // so the load below starts from a new NotebookSet.
        saveAll(set, folder, prompter, {});
        QVERIFY(prompter.errors.isEmpty());
    }
    // Each tree went to its own file.
    const auto goals2 = TreeFileReader::readTree(readFile(folder + "goals2.dat"), NotebookKind::Goal);
    QCOMPARE(goals2.nodes[0]->payloadAs<GoalNode>()->name, QStringLiteral("second tab"));

    NotebookSet set;
    RecordingPrompter prompter;
    loadAll(set, folder, prompter, {});
    QVERIFY(prompter.errors.isEmpty());
    QCOMPARE(set.tree(TreeId::Goal2).root()->child(0)->payloadAs<GoalNode>()->name, QStringLiteral("second tab"));
    // goals.dat keeps its own empty name, so the second tab's name went to goals2.dat only.
    QVERIFY(set.tree(TreeId::Goal).root()->child(0)->payloadAs<GoalNode>()->name.isEmpty());
    // The selected flag survives the round trip, so firstSelected finds the phrase node.
    QCOMPARE(set.tree(TreeId::Phrases).firstSelected()->payloadAs<PhraseNode>()->phrase, QStringLiteral("Hello"));
    for (const TreeSpec &treeInfo : TreeSpec::all())
        QVERIFY(!set.loadFailed(treeInfo.id));
}

void TestTreeStore::malformedFileIsReportedAndKeptAtShutdown()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QByteArray broken = brokenPhrases();
    writeFile(folder + "phrases.phr", broken);
    // goals3.dat is loaded before phrases.phr, so its wrong-format error comes first in the
    // prompter's list.
    writeFile(folder + "goals3.dat", QByteArray("not a tree file"));

    NotebookSet set;
    RecordingPrompter prompter;
    QStringList pad;
    loadAll(set, folder, prompter, [&](const QString &line) { pad << line; });
    // Both failures are shown, in load order; loading went on.
    QCOMPARE(prompter.errors.size(), 2);
    QVERIFY(prompter.errors[0].startsWith(TreeFileReader::msgWrongFormat()));
    QVERIFY(prompter.errors[0].contains("goals3.dat"));
    QVERIFY(prompter.errors[1].startsWith(TreeFileReader::msgPastEnd()));
    QVERIFY(set.loadFailed(TreeId::Phrases));
    QVERIFY(set.loadFailed(TreeId::Goal3));
    // The nodes read before the fault are there (the broken one as a blank).
    QCOMPARE(set.tree(TreeId::Phrases).root()->child(0)->payloadAs<PhraseNode>()->name, QStringLiteral("kept"));
    // A file of the wrong format leaves no top-level node, not even the blank one. The unreadable
    // calendar file in a later test keeps its blank node.
    QCOMPARE(set.tree(TreeId::Goal3).topCount(), 0);

    pad.clear();
    saveAll(set, folder, prompter, [&](const QString &line) { pad << line; });
    // The save adds no errors. The broken files are copied to .damaged names and reported on the
    // pad, goals3 first as in save order.
    QCOMPARE(prompter.errors.size(), 2);
    QCOMPARE(readFile(folder + "phrases.phr.damaged"), broken);
    QCOMPARE(readFile(folder + "goals3.dat.damaged"), QByteArray("not a tree file"));
    QCOMPARE(pad.size(), 2);
    QVERIFY(pad[0].contains("goals3.dat.damaged"));
    QVERIFY(pad[1].contains("phrases.phr.damaged"));
    // The new file holds what the tree had.
    const auto saved = TreeFileReader::readTree(readFile(folder + "phrases.phr"), NotebookKind::Phrase);
    QVERIFY(saved.ok());
    // Two nodes: "kept" and the blank node the broken one became.
    QCOMPARE(saved.nodes.size(), size_t(2));
    // The successful save clears the load-failed flag, and the save below then makes no further
    // damaged copy.
    QVERIFY(!set.loadFailed(TreeId::Phrases));

    // Saving again (the phrases notebook's own save) writes over the new file only.
    pad.clear();
    QVERIFY_THROWS_NO_EXCEPTION(set.save(TreeId::Phrases, folder, [&](const QString &line) { pad << line; }));
    QVERIFY(pad.isEmpty());
    QVERIFY(!QFile::exists(folder + "phrases.phr.damaged.1"));
}

void TestTreeStore::fileCutShortLoadsWhatItHolds_data()
{
    QTest::addColumn<quint32>("topCount");
    QTest::newRow("one node more") << quint32(3);
    // 0xFFFFFFFF is the largest quint32 count, far more than the remaining bytes could hold, so
    // the reader has to stop at the end of the data rather than trust the count.
    QTest::newRow("more than the data can hold") << quint32(0xFFFFFFFF);
}

// A file that counts more top-level nodes than it holds: the nodes it holds load with no
// error box, the pad says the file was cut short, and the first save keeps the file.
void TestTreeStore::fileCutShortLoadsWhatItHolds()
{
    QFETCH(quint32, topCount);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    NodeTree written(NotebookKind::Phrase);
    AddNodeTo(written, 0)->payloadAs<PhraseNode>()->name = QStringLiteral("first");
    AddNodeTo(written, 0)->payloadAs<PhraseNode>()->name = QStringLiteral("second");
    QByteArray bytes = TreeFileWriter::writeTree(*written.root());
    // Overwrites the four bytes at offset 12 with the chosen count in little-endian order, so the
    // file claims more top-level nodes than the two it holds.
    qToLittleEndian<quint32>(topCount, bytes.data() + 12);
    writeFile(folder + "phrases.phr", bytes);

    NotebookSet set;
    RecordingPrompter prompter;
    QStringList pad;
    loadAll(set, folder, prompter, [&](const QString &line) { pad << line; });
    // Being cut short is not a load error: there is no message box, only a pad line naming the
    // file with native separators.
    QCOMPARE(prompter.errors, QStringList());
    const QStringList cutShort = pad.filter(QStringLiteral("cut short"));
    QCOMPARE(cutShort.size(), 1);
    QVERIFY(cutShort[0].contains(QDir::toNativeSeparators(folder + "phrases.phr")));
    const NodeTree &phrases = set.tree(TreeId::Phrases);
    QCOMPARE(phrases.topCount(), 2);
    QCOMPARE(phrases.root()->child(1)->payloadAs<PhraseNode>()->name, QStringLiteral("second"));
    // The tree still counts as failed to load, so the first save keeps the original bytes as
    // phrases.phr.damaged.
    QVERIFY(set.loadFailed(TreeId::Phrases));

    saveAll(set, folder, prompter, {});
    QCOMPARE(prompter.errors, QStringList());
    QCOMPARE(readFile(folder + "phrases.phr.damaged"), bytes);
    const auto saved = TreeFileReader::readTree(readFile(folder + "phrases.phr"), NotebookKind::Phrase);
    QVERIFY(saved.ok());
    QCOMPARE(saved.nodes.size(), size_t(2));
}

void TestTreeStore::damagedCopyNeverReplacesAnEarlierOne()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // contacts.co is not a tree file, and a damaged copy from an earlier run already exists.
    writeFile(folder + "contacts.co", QByteArray("second damage"));
    writeFile(folder + "contacts.co.damaged", QByteArray("first damage"));

    NotebookSet set;
    RecordingPrompter prompter;
    // Called on the set directly, not through loadAll, so the FileError reaches the test.
    QVERIFY_THROWS_EXCEPTION(FileError, set.load(TreeId::Contacts, folder, {}));
    // The save leaves contacts.co.damaged alone and puts the current file at contacts.co.damaged.1
    // instead.
    QVERIFY_THROWS_NO_EXCEPTION(set.save(TreeId::Contacts, folder, {}));
    QCOMPARE(readFile(folder + "contacts.co.damaged"), QByteArray("first damage"));
    QCOMPARE(readFile(folder + "contacts.co.damaged.1"), QByteArray("second damage"));
}

void TestTreeStore::unreadableFileIsReportedAndNotTouched()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QVERIFY(QDir(folder).mkdir("calendar.clnd")); // exists, but cannot be read as a file

    NotebookSet set;
    RecordingPrompter prompter;
    loadAll(set, folder, prompter, {});
    QCOMPARE(prompter.errors.size(), 1);
    // A read failure message starts with "Cannot ", not with a format message.
    QVERIFY2(prompter.errors[0].startsWith("Cannot "), qPrintable(prompter.errors[0]));
    QVERIFY(prompter.errors[0].contains("calendar.clnd"));
    QCOMPARE(set.tree(TreeId::Calendar).nodeCount(), 1); // the blank node is untouched
    QVERIFY(set.loadFailed(TreeId::Calendar));

    // It can be neither kept nor replaced: the save says so and leaves it alone.
    prompter.errors.clear();
    saveAll(set, folder, prompter, {});
    // There is one error, the calendar's; the other six trees save without error.
    QCOMPARE(prompter.errors.size(), 1);
    QVERIFY(prompter.errors[0].contains("calendar.clnd"));
    QVERIFY(QFileInfo(folder + "calendar.clnd").isDir());
    QVERIFY(QFile::exists(folder + "phrases.phr")); // the others were saved
}

void TestTreeStore::saveFailureIsReported()
{
    QTemporaryDir dir;
    // A folder three levels deep under the temporary directory that is never created, so every
    // file open fails.
    const QString missingFolder = dir.filePath("no/such/folder/");
    NotebookSet set;
    RecordingPrompter prompter;
    saveAll(set, missingFolder, prompter, {});
    // There is one error per tree in save order: the first names goals.dat and the last names
    // phrases.phr.
    QCOMPARE(prompter.errors.size(), 7);
    QVERIFY(prompter.errors[0].startsWith("Cannot "));
    QVERIFY(prompter.errors[0].contains("goals.dat"));
    QVERIFY(prompter.errors[6].contains("phrases.phr"));
}

void TestTreeStore::saveFailureCarriesSystemReason_data()
{
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("limit");
    // A file smaller than a file device's write buffer, and one much larger.
    QTest::newRow("small notebook") << 20 << 1024;
    QTest::newRow("large notebook") << 2000 << 16384;
}

void TestTreeStore::saveFailureCarriesSystemReason()
{
    QFETCH(int, nodes);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    NotebookSet set;
    // A first save of the blank tree gives the file that the failing save has to leave in place.
    QVERIFY_THROWS_NO_EXCEPTION(set.save(TreeId::Phrases, folder, {}));
    const QByteArray old = readFile(folder + "phrases.phr");
    // Each added phrase holds 100 characters, so the new file outgrows the size limit set below.
    for (int i = 0; i < nodes; ++i)
        AddNodeTo(set.tree(TreeId::Phrases), 0)->payloadAs<PhraseNode>()->phrase = QString(100, QLatin1Char('x'));

    QString error;
    {
        // The limit sits in its own block, so fileSizeLimit is destroyed before the files are read
        // back.
        FileSizeLimit fileSizeLimit{rlim_t(limit)};
        QVERIFY(fileSizeLimit.ok());
        try {
            set.save(TreeId::Phrases, folder, {});
        } catch (const FileError &e) {
            error = e.message();
        }
    }
    // The message carries the system's text for EFBIG, the errno of a write past the file size
    // limit, and the file's full native path.
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(folder + "phrases.phr")), qPrintable(error));
    // The failed save leaves the old file byte for byte and no other file in the folder, so no
    // partial or temporary file remains.
    QCOMPARE(readFile(folder + "phrases.phr"), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"phrases.phr"});
}

QTEST_MAIN(TestTreeStore)
#include "tst_treestore.moc"
