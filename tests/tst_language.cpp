/*
 * Tests how the program's language files are found, read and applied to the main window and the
 * task properties window, and how built-in texts and weekday names are chosen. WindowFixture
 * builds a real MainWindow over its own temporary program folder, with a fake clock and the dummy
 * platform, and gives helpers to install or write language files, load one by index and reach
 * actions, column titles and labels. The two firstDifference helpers walk the key lists the loader
 * reads, split each key into element name and suffix, and compare what the widgets show with the
 * file's text or the built-in default. Each test makes a fresh fixture, so no loaded language
 * carries over between tests.
 */
#include "fakes.h"

#include "app/inifile.h"
#include "common/builtintexts.h"
#include "platform/dummy/dummyplatform.h"
#include "ui/languageloader.h"
#include "ui/mainwindow.h"
#include "ui/taskactions.h"
#include "ui/tasktablemodel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Section names of the language files: kMain holds the main window's keys and kTaskForm holds the
// properties window's keys.
const QString kMain = QStringLiteral("Form1");
const QString kTaskForm = QStringLiteral("taskForm");
// Kept in language-index order (0 English, 1 Russian, 2 Macedonian), which is the order
// fileByLanguage expects, so kLanguageFiles[i] is the file for index i.
const QStringList kLanguageFiles{QStringLiteral("english.lng"), QStringLiteral("russian.lng"),
                                 QStringLiteral("macedonian.lng")};

// The language files as the program ships them, from the source tree.
QString shippedFile(const QString &name)
{
    // QFINDTESTDATA gives an empty string when the file is not found, which shippedFiles checks
    // before opening it.
    return QFINDTESTDATA(QStringLiteral("../data/Lang/") + name);
}

// A main window over a program folder of its own, created as at start-up.
struct WindowFixture
{
    // Members are built in declaration order, not in this list's order, so dir exists before
    // window reads folder(); moving the dir field below window would hand the window a path from
    // an unbuilt QTemporaryDir.
    WindowFixture() : platform(makeDummyPlatform()), window(folder(), clock, platform)
    {
        // create() runs the start-up construction, so the actions, menus and columns the language
        // keys address exist before any test looks them up.
        window.create();
    }
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    // Copies the shipped language files into Lang/ of the program folder.
    bool installLanguageFiles()
    {
        // mkpath also succeeds when Lang/ already exists, so this can follow writeLanguageFile on
        // the same fixture.
        QDir(dir.path()).mkpath(QStringLiteral("Lang"));
        for (const QString &name : kLanguageFiles) {
            // QFile::copy does not overwrite an existing file, so this fails if a file of that
            // name is already in Lang/; tests call it before any writeLanguageFile for the same
            // name.
            if (!QFile::copy(shippedFile(name), folder() + QStringLiteral("Lang/") + name))
                return false;
        }
        return true;
    }
    bool writeLanguageFile(const QString &name, const QByteArray &content)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Lang"));
        QFile file(folder() + QStringLiteral("Lang/") + name);
        // Opening WriteOnly truncates an existing file, which lets missingKeysTakeDefaults replace
        // the installed russian.lng; a short write counts as failure.
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    // Returns the element names the loader could not find, as addressedElementsExist compares with
    // missingElements.
    QStringList load(int iLanguage) { return loadLanguage(window, nullptr, folder(), iLanguage); }

    QAction *action(const QString &name) { return window.findChild<QAction *>(name); }
    // Dereferences findChild without a check, so it relies on create() having made the task table
    // model.
    TaskTableModel &model() { return *window.findChild<TaskTableModel *>(); }
    QString columnTitle(int column)
    {
        return model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // The task properties window, made as the Properties command makes it.
    QWidget &taskForm()
    {
        // Goes through the Properties command so the form is made the way a user would get it; its
        // object name is then found by findChild.
        window.taskActions().showProperties();
        return *window.findChild<QWidget *>(QStringLiteral("taskPropsForm"));
    }
    QLabel *label(const QString &name) { return taskForm().findChild<QLabel *>(name); }

    QTemporaryDir dir;
    FakeClock clock;
    Platform platform;
    MainWindow window;
};

// The grid column a "tasksQ*" name titles.
int columnOf(const QString &name)
{
    // Only these seven grid columns have language keys; columns absent here, such as Doer, keep
    // their own titles.
    static const QHash<QString, int> columns{
        {QStringLiteral("tasksQTASK"), TaskTableModel::Task},
        {QStringLiteral("tasksQDate"), TaskTableModel::Date},
        {QStringLiteral("tasksQTime"), TaskTableModel::Time},
        {QStringLiteral("tasksQStateName"), TaskTableModel::StateName},
        {QStringLiteral("tasksQComment"), TaskTableModel::Comment},
        {QStringLiteral("tasksQProject"), TaskTableModel::Project},
        {QStringLiteral("tasksQtypeName"), TaskTableModel::TypeName},
    };
    // An unknown name yields -1, which is then passed as the column number to headerData.
    return columns.value(name, -1);
}

// Compares every Form1 key whose element exists with what the window shows; returns the
// first difference as "key: shown != expected", or an empty text.
QString firstMainDifference(WindowFixture &f, const IniFile &file, bool useDefaults)
{
    // Elements that are not found add nothing to shown, so a key whose element is missing never
    // counts as a difference here.
    for (const QString &key : mainWindowLanguageKeys()) {
        const QString expected = useDefaults ? mainWindowLanguageDefault(key)
                                             : file.readString(kMain, key, QStringLiteral("<none>"));
        // The split is at the last dot, e.g. "tasksQComment.DisplayLabel" gives name
        // "tasksQComment" and suffix "DisplayLabel"; "Form.c" gives name "Form".
        const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
        const QString name = key.left(dot);
        const QString suffix = key.mid(dot + 1);
        QStringList shown;
        // "Form" addresses the window itself, so its text is compared with the window title rather
        // than a child.
        if (name == QStringLiteral("Form")) {
            shown << f.window.windowTitle();
        } else if (suffix == QStringLiteral("DisplayLabel")) {
            shown << f.columnTitle(columnOf(name));
        } else {
            // Several actions may share a name; each must show the text: the caption for ".c"
            // keys, the status tip for the rest.
            for (QAction *action : f.window.findChildren<QAction *>(name))
                shown << (suffix == QStringLiteral("c") ? action->text() : action->statusTip());
            for (QWidget *widget : f.window.findChildren<QWidget *>(name)) {
                // Menus are skipped, so a hint key is compared only with tool tips of plain
                // widgets such as buttons.
                if (!qobject_cast<QMenu *>(widget) && suffix == QStringLiteral("Hint"))
                    shown << widget->toolTip();
            }
        }
        for (const QString &text : shown) {
            if (text != expected)
                return key + QStringLiteral(": ") + text + QStringLiteral(" != ") + expected;
        }
    }
    return {};
}

QString firstTaskFormDifference(WindowFixture &f, const IniFile &file, bool useDefaults)
{
    // Opening the form first makes sure its labels exist before the keys are walked.
    QWidget &form = f.taskForm();
    for (const QString &key : taskFormLanguageKeys()) {
        const QString expected = useDefaults ? taskFormLanguageDefault(key)
                                             : file.readString(kTaskForm, key, QStringLiteral("<none>"));
        const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
        const QString name = key.left(dot);
        QString shown;
        if (name == QStringLiteral("Form")) {
            shown = form.windowTitle();
        } else if (QLabel *label = form.findChild<QLabel *>(name)) {
            // ".c" keys set the label's text; any other suffix is compared with its tool tip.
            shown = key.endsWith(QStringLiteral(".c")) ? label->text() : label->toolTip();
        } else {
            // Unlike the main-window check, a label that is missing is itself reported as a
            // difference.
            return key + QStringLiteral(": no such label");
        }
        if (shown != expected)
            return key + QStringLiteral(": ") + shown + QStringLiteral(" != ") + expected;
    }
    return {};
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void keyLists()
    {
        const QStringList &main = mainWindowLanguageKeys();
        // The count and the set size are both 132, so the list holds no duplicate key.
        QCOMPARE(main.size(), 132);
        QCOMPARE(QSet<QString>(main.begin(), main.end()).size(), 132);
        QCOMPARE(main.first(), QStringLiteral("Form.c"));
        QCOMPARE(main.last(), QStringLiteral("tasksQtypeName.DisplayLabel"));
        const QStringList &form = taskFormLanguageKeys();
        QCOMPARE(form.size(), 19);
        // The order matters: shippedFiles compares each file's key order against these lists.
        QCOMPARE(form.mid(0, 3), (QStringList{QStringLiteral("Form.c"), QStringLiteral("DateTimeLb.c"),
                                             QStringLiteral("DateTimeLb.Hint")}));
        QCOMPARE(form.last(), QStringLiteral("StateLb.Hint"));

        QCOMPARE(mainWindowLanguageDefault(QStringLiteral("Form.c")), QStringLiteral("Редактор"));
        // A main-window default may be empty, while the properties window shows "?" for captions
        // and nothing for hints.
        QCOMPARE(mainWindowLanguageDefault(QStringLiteral("Insert1.c")), QString());
        QCOMPARE(taskFormLanguageDefault(QStringLiteral("Form.c")), QStringLiteral("?"));
        QCOMPARE(taskFormLanguageDefault(QStringLiteral("TaskLb.c")), QStringLiteral("?"));
        QCOMPARE(taskFormLanguageDefault(QStringLiteral("TaskLb.Hint")), QString());
    }

    void fileByLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << 0 << "Lang/english.lng";
        QTest::newRow("Russian") << 1 << "Lang/russian.lng";
        QTest::newRow("Macedonian") << 2 << "Lang/macedonian.lng";
        // Indexes outside 0..2, above or below, fall back to the English file.
        QTest::newRow("3 reads English") << 3 << "Lang/english.lng";
        QTest::newRow("-1 reads English") << -1 << "Lang/english.lng";
    }
    void fileByLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        QCOMPARE(languageFilePath(QStringLiteral("/opt/vex/"), language), QStringLiteral("/opt/vex/") + file);
        // A folder with or without its trailing slash gives the same path, so exactly one
        // separator is inserted.
        QCOMPARE(languageFilePath(QStringLiteral("/opt/vex"), language), QStringLiteral("/opt/vex/") + file);
    }

    // Each shipped file: UTF-8 with CR LF line ends, both sections, exactly the keys read and
    // a text for each (only the state column's title may be a mark).
    void shippedFiles_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : kLanguageFiles)
            QTest::newRow(qPrintable(name)) << name;
    }
    void shippedFiles()
    {
        QFETCH(QString, name);
        const QString path = shippedFile(name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        QVERIFY(!bytes.isEmpty());
        // Equal counts mean every line feed is preceded by a carriage return, so the file has no
        // bare LF line ends.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));

        const IniFile file(path);
        QVERIFY(file.loadError().isEmpty());
        QCOMPARE(file.nonUtf8Lines(), 0);
        // QStringList comparison is ordered, so the file must list exactly these keys in this
        // order, with none extra or missing.
        QCOMPARE(file.keys(kMain), mainWindowLanguageKeys());
        QCOMPARE(file.keys(kTaskForm), taskFormLanguageKeys());
        for (const QString &key : mainWindowLanguageKeys())
            QVERIFY2(!file.readString(kMain, key).trimmed().isEmpty(), qPrintable(key));
        for (const QString &key : taskFormLanguageKeys())
            QVERIFY2(!file.readString(kTaskForm, key).trimmed().isEmpty(), qPrintable(key));
    }

    // The three files are three languages: the translated captions differ from the English
    // ones, and the Macedonian file is not the Russian one.
    void filesAreTranslated()
    {
        const IniFile en(shippedFile(kLanguageFiles[0]));
        const IniFile ru(shippedFile(kLanguageFiles[1]));
        const IniFile mk(shippedFile(kLanguageFiles[2]));
        // Each key adds to sameAsEnglish twice (Russian vs English and Macedonian vs English), so
        // the limit of 2 * 6 allows six shared captions per translated file.
        int sameAsEnglish = 0;
        int sameAsRussian = 0;
        for (const QString &key : mainWindowLanguageKeys()) {
            const QString m = mk.readString(kMain, key);
            sameAsEnglish += ru.readString(kMain, key) == en.readString(kMain, key);
            sameAsEnglish += m == en.readString(kMain, key);
            sameAsRussian += m == ru.readString(kMain, key);
        }
        // Shared: the title, the language names, "@" and a few words both languages share.
        QVERIFY2(sameAsEnglish <= 2 * 6, qPrintable(QString::number(sameAsEnglish)));
        QVERIFY2(sameAsRussian <= 20, qPrintable(QString::number(sameAsRussian)));
        QCOMPARE(ru.readString(kMain, QStringLiteral("Insert1.c")), QStringLiteral("Добавить"));
        QCOMPARE(mk.readString(kMain, QStringLiteral("Insert1.c")), QStringLiteral("Додај"));
    }

    // Every element a file addresses is in the real main window.
    void addressedElementsExist()
    {
        WindowFixture f;
        const IniFile file(shippedFile(kLanguageFiles[0]));
        // Checked with the English keys only; the other files carry the same keys, as shippedFiles
        // asserts.
        const QStringList missing = missingElements(f.window, file.keys(kMain));
        QCOMPARE(missing, QStringList());
        // Only the element part is reported, without its ".c" suffix, and found elements such as
        // Insert1 are left out.
        QCOMPARE(missingElements(f.window, {QStringLiteral("Insert1.c"), QStringLiteral("NoSuchItem1.c")}),
                 QStringList{QStringLiteral("NoSuchItem1")});
        QVERIFY(missingElements(f.taskForm(), file.keys(kTaskForm)).isEmpty());

        // Loading reports the same names and sets everything else.
        QVERIFY(f.installLanguageFiles());
        // loadLanguage must report the same missing names, which the line above has shown to be
        // empty.
        QCOMPARE(f.load(0), missing);
    }

    // Switching languages sets each file's texts on every element it addresses, and back.
    void switchLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("insertCaption");
        QTest::addColumn<QString>("taskLabel");
        QTest::newRow("Russian") << 1 << "russian.lng" << "Добавить" << "Задача";
        QTest::newRow("Macedonian") << 2 << "macedonian.lng" << "Додај" << "Задача";
        QTest::newRow("English") << 0 << "english.lng" << "Insert" << "Task";
        QTest::newRow("3 reads English") << 3 << "english.lng" << "Insert" << "Task";
    }
    void switchLanguages()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        QFETCH(QString, insertCaption);
        QFETCH(QString, taskLabel);
        WindowFixture f;
        QVERIFY(f.installLanguageFiles());
        // The form must already exist for the loader to set its labels;
        // taskFormMadeLaterTakesTheLanguage covers the other order.
        f.taskForm(); // made before the switch: the loader finds it
        // Another language first, so that every text below was set by this switch.
        f.load(language == 1 ? 2 : 1);
        f.load(language);
        const IniFile ini(f.folder() + QStringLiteral("Lang/") + file);
        QCOMPARE(firstMainDifference(f, ini, false), QString());
        QCOMPARE(firstTaskFormDifference(f, ini, false), QString());
        QCOMPARE(f.action(QStringLiteral("Insert1"))->text(), insertCaption);
        QCOMPARE(f.label(QStringLiteral("TaskLb"))->text(), taskLabel);
        // firstMainDifference has already compared the title with the file's Form.c, so this pins
        // that all three shipped files give the same title.
        QCOMPARE(f.window.windowTitle(), QStringLiteral("VexilorPro"));
        // A submenu's title, a button's hint, a column title.
        QCOMPARE(f.window.findChild<QMenu *>(QStringLiteral("mFile"))->title(),
                 ini.readString(kMain, QStringLiteral("mFile.c")));
        QCOMPARE(f.window.findChild<QToolButton *>(QStringLiteral("DeleteBtn"))->toolTip(),
                 ini.readString(kMain, QStringLiteral("DeleteBtn.Hint")));
        QCOMPARE(f.columnTitle(TaskTableModel::Comment), ini.readString(kMain, QStringLiteral("tasksQComment.DisplayLabel")));
    }

    // A properties window made after the switch comes up in the language in force.
    void taskFormMadeLaterTakesTheLanguage()
    {
        WindowFixture f;
        QVERIFY(f.installLanguageFiles());
        // The language is set in the settings without loading any file, so the form made next must
        // read the files itself for that index.
        f.window.frame().settings().iLanguage = 2;
        QCOMPARE(f.label(QStringLiteral("StateLb"))->text(), QStringLiteral("Состојба"));
        QCOMPARE(f.taskForm().windowTitle(), QStringLiteral("Својства на задачата"));
    }

    // Without any language file every text takes its default: empty captions and hints, the
    // title "Редактор", "?" on the properties window.
    void noLanguageFile()
    {
        WindowFixture f;
        f.taskForm();
        f.load(1);
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Редактор"));
        QCOMPARE(f.action(QStringLiteral("Insert1"))->text(), QString());
        QCOMPARE(f.window.findChild<QMenu *>(QStringLiteral("Task1"))->title(), QString());
        QCOMPARE(f.columnTitle(TaskTableModel::Task), QString());
        QCOMPARE(firstMainDifference(f, IniFile(QString()), true), QString());
        QCOMPARE(firstTaskFormDifference(f, IniFile(QString()), true), QString());
        QCOMPARE(f.label(QStringLiteral("TaskLb"))->text(), QStringLiteral("?"));
    }

    // A file with some keys: the missing ones take their defaults, whatever the window
    // showed before. A button's hint is not undone by its action's caption read later.
    void missingKeysTakeDefaults()
    {
        WindowFixture f;
        QVERIFY(f.installLanguageFiles());
        f.taskForm();
        // English is loaded first so every element holds a non-default text that the partial file
        // must then reset.
        f.load(0);
        // The lowercase "[form1]" header still has to be matched to the Form1 section, since the
        // test expects its keys to take effect.
        QVERIFY(f.writeLanguageFile(QStringLiteral("russian.lng"),
                                    "[form1]\r\n"
                                    "PrepareBtn.Hint=Prepare hint\r\n"
                                    "Prepare1.c=Prepare caption\r\n"
                                    "tasksQDate.DisplayLabel=Day\r\n"
                                    "[taskForm]\r\n"
                                    "Form.c=Task\r\n"
                                    "TaskLb.Hint=Task hint\r\n"
                                    "CommentLb.c=Note\r\n"));
        f.load(1);
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Редактор"));
        QCOMPARE(f.action(QStringLiteral("Insert1"))->text(), QString());
        QCOMPARE(f.action(QStringLiteral("Prepare1"))->text(), QStringLiteral("Prepare caption"));
        QCOMPARE(f.window.findChild<QToolButton *>(QStringLiteral("PrepareBtn"))->toolTip(),
                 QStringLiteral("Prepare hint"));
        QCOMPARE(f.columnTitle(TaskTableModel::Date), QStringLiteral("Day"));
        // Time has a key that the partial file leaves out, so its title goes back to the empty
        // default rather than keeping English.
        QCOMPARE(f.columnTitle(TaskTableModel::Time), QString());
        // Columns no key titles keep theirs.
        QCOMPARE(f.columnTitle(TaskTableModel::Doer), QStringLiteral("Doer"));
        QCOMPARE(f.taskForm().windowTitle(), QStringLiteral("Task"));
        // TaskLb.c is absent, so the caption falls back to "?" while its hint comes from the file.
        QCOMPARE(f.label(QStringLiteral("TaskLb"))->text(), QStringLiteral("?"));
        QCOMPARE(f.label(QStringLiteral("TaskLb"))->toolTip(), QStringLiteral("Task hint"));
        QCOMPARE(f.label(QStringLiteral("CommentLb"))->text(), QStringLiteral("Note"));
        QCOMPARE(f.label(QStringLiteral("CommentLb"))->toolTip(), QString());
    }

    // A text longer than a window takes is cut, never inside a character; up to the limit
    // a text is taken whole.
    void longTextsAreCut_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        const QString ellipsis(QChar(0x2026));
        // The limit is 300 UTF-16 units: 100000 letters become 299 plus the ellipsis, while
        // exactly 300 letters stay whole.
        QTest::newRow("100000 characters") << QString(100000, QLatin1Char('A'))
                                           << QString(299, QLatin1Char('A')) + ellipsis;
        QTest::newRow("300 characters") << QString(300, QLatin1Char('B')) << QString(300, QLatin1Char('B'));
        // Characters outside the basic plane take two UTF-16 units each.
        const QString clef = QStringLiteral("\U0001D11E");
        // Each clef is two units, so 149 clefs fill 298 units; a 150th would need units 299 and
        // 300 and leave no room for the ellipsis, so the text is cut to 149 clefs plus the
        // ellipsis, 299 units in all.
        QTest::newRow("pairs of units") << clef.repeated(400) << clef.repeated(149) + ellipsis;
    }
    void longTextsAreCut()
    {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        WindowFixture f;
        QVERIFY(f.writeLanguageFile(QStringLiteral("english.lng"),
                                    "[Form1]\r\nInsert1.c=" + written.toUtf8() + "\r\nInsertBtn.Hint="
                                        + written.toUtf8() + "\r\n[taskForm]\r\nTaskLb.c=" + written.toUtf8()
                                        + "\r\n"));
        // The form must exist before load(0) so that the label's text is set by the loader.
        f.taskForm();
        f.load(0);
        QCOMPARE(f.action(QStringLiteral("Insert1"))->text(), shown);
        QCOMPARE(f.window.findChild<QToolButton *>(QStringLiteral("InsertBtn"))->toolTip(), shown);
        QCOMPARE(f.label(QStringLiteral("TaskLb"))->text(), shown);
    }

    // A language file larger than the program reads is not read: the windows keep the texts
    // they show, and the pad says why.
    void languageFileTooLargeIsNotRead()
    {
        WindowFixture f;
        QVERIFY(f.writeLanguageFile(QStringLiteral("english.lng"), "[Form1]\r\nInsert1.c=Add\r\n"));
        // A small file is applied first so that the later refusal can be seen to leave "Add" in
        // place.
        f.window.applyLanguage(0);
        QCOMPARE(f.action(QStringLiteral("Insert1"))->text(), QStringLiteral("Add"));
        QVERIFY(f.writeLanguageFile(QStringLiteral("english.lng"),
                                    "[Form1]\r\nInsert1.c=Huge\r\n; " + QByteArray(3 * 1024 * 1024, 'x') + "\r\n"));
        f.window.applyLanguage(0);
        QCOMPARE(f.action(QStringLiteral("Insert1"))->text(), QStringLiteral("Add"));
        const QStringList notes = f.window.frame().pad().lines().filter(QStringLiteral("english.lng: not read"));
        // The refusal must be noted exactly once on the pad, with its size shown to one decimal as
        // "3.0 MB".
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains(QStringLiteral("3.0 MB")), qPrintable(notes[0]));
    }

    // A Windows-1251 line reads as Cyrillic, as in files written on Russian Windows systems.
    void windows1251File()
    {
        WindowFixture f;
        QVERIFY(f.writeLanguageFile(QStringLiteral("russian.lng"),
                                    QByteArray("[Form1]\r\nInsert1.c=") + QByteArray("\xc4\xee\xe1\xe0\xe2\xe8\xf2\xfc")
                                        + "\r\n"));
        // The file holds no valid UTF-8 text, so the loader has to pick a single-byte reading for
        // the line.
        f.load(1);
        QCOMPARE(f.action(QStringLiteral("Insert1"))->text(), QStringLiteral("Добавить"));
    }

    void builtinTexts_data()
    {
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        // The row name is also the data tag, so each built-in text appears once in the test
        // output.
        const auto row = [](BuiltinText text, const char *name, const char *english, const char *russian) {
            QTest::newRow(name) << int(text) << QString::fromUtf8(english) << QString::fromUtf8(russian);
        };
        row(BuiltinText::Sunday, "Sunday", "Su", "Вс");
        row(BuiltinText::Wednesday, "Wednesday", "We", "Ср");
        row(BuiltinText::Saturday, "Saturday", "Sa", "Сб");
        row(BuiltinText::ConfirmDeleteDoneTasks, "delete done tasks", "Are you sure to delete done tasks?",
            "Вы действительно хотите удалить выполненные задачи?");
        row(BuiltinText::ConfirmDeleteDoneDayTasks, "delete done day tasks",
            "Are you sure to delete 15.03.04 day tasks?", "Удалить задачи за 15.03.04?");
        row(BuiltinText::ConfirmDeleteDoneBefore, "delete done before",
            "Are you sure to delete tasks before 15.03.04?", "Удалить выполненные задачи перед 15.03.04?");
        // The doubled blank is part of the expected Russian text and must be kept exactly as
        // shown.
        row(BuiltinText::ConfirmDeleteDayTasks, "delete day tasks: two blanks after the first word",
            "Are you sure to delete 15.03.04 day tasks?", "Удалить  задачи за 15.03.04?");
        row(BuiltinText::ConfirmDeleteDayReminders, "delete day reminders: two blanks before задачи",
            "Are you sure to delete 15.03.04 day tasks?", "Вы действительно хотите удалить  задачи за 15.03.04?");
        row(BuiltinText::ConfirmClearMessagePad, "clear the message pad", "Are you sure to clear MessagePad?",
            "Вы действительно хотите очистить MessagePad?");
        row(BuiltinText::BirthDayMarker, "birthday", " - BirthDay", " - День Рождения");
        row(BuiltinText::NameDayMarker, "name day", " - NameDay", " - Именины");
        row(BuiltinText::SpecialDayMarker, "special day", " - Special Day", " - СпецДень");
        row(BuiltinText::HelpFile, "help file", "en.chm", "ru.chm");
    }
    void builtinTexts()
    {
        QFETCH(int, text);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        const auto id = BuiltinText(text);
        const QString date = QStringLiteral("15.03.04");
        QCOMPARE(builtinText(id, 0, date), english);
        QCOMPARE(builtinText(id, 1, date), russian);
        // Index 2 shares the Russian texts, while indexes outside 0..2 give an empty text, unlike
        // the file paths, which fall back to English.
        QCOMPARE(builtinText(id, 2, date), russian); // Macedonian reads the Russian texts
        QCOMPARE(builtinText(id, 3, date), QString());
        QCOMPARE(builtinText(id, -1, date), QString());
        // A text takes the date exactly when its English form shows it, e.g. false for
        // ConfirmDeleteDoneTasks and HelpFile.
        QCOMPARE(builtinTextTakesDate(id), english.contains(date));
    }

    void builtinTextDateIsPlainText()
    {
        // The date is inserted as it stands, so sequences such as "%2" or "\1" inside it are not
        // expanded again.
        QCOMPARE(builtinText(BuiltinText::ConfirmDeleteDoneBefore, 0, QStringLiteral("%2 \\1")),
                 QStringLiteral("Are you sure to delete tasks before %2 \\1?"));
        // A text without a date slot ignores the date passed in.
        QCOMPARE(builtinText(BuiltinText::ConfirmDeleteDoneTasks, 0, QStringLiteral("15.03.04")),
                 QStringLiteral("Are you sure to delete done tasks?"));
    }

    void weekdays()
    {
        // 14.03.2004 was a Sunday.
        const QStringList english{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
        const QStringList russian{"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
        for (int i = 0; i < 7; ++i) {
            // i runs from Sunday 14.03.2004 to Saturday 20.03.2004, matching each list's order.
            const QDate day = QDate(2004, 3, 14).addDays(i);
            QCOMPARE(builtinWeekday(day, 0), english[i]);
            QCOMPARE(builtinWeekday(day, 1), russian[i]);
            QCOMPARE(builtinWeekday(day, 2), russian[i]);
            QCOMPARE(builtinWeekday(day, 3), QString());
        }
        // A null QDate gives an empty name even for a valid language index.
        QCOMPARE(builtinWeekday(QDate(), 0), QString());
    }
};

// QTEST_MAIN is used rather than the GUI-less form because the fixture creates widgets, which need
// a QApplication.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
