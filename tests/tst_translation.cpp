// Every text of the real window, its menus and its dialogs in the chosen language.
#include "mainwindowfixture.h"

#include "app/inifile.h"
#include "app/interfacetexts.h"
#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/phrasenode.h"
#include "ui/calendarpage.h"
#include "ui/contactspage.h"
#include "ui/daylogwindow.h"
#include "ui/goalspage.h"
#include "ui/languageloader.h"
#include "ui/linkspage.h"
#include "ui/phrasespage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Words that are the same in every language: the program's name, key names and units, and
// "English", which the language menu may show in its own language so that anyone finds it.
const QSet<QString> &allowedWords()
{
    static const QSet<QString> words{
        QStringLiteral("VexilorPro"), QStringLiteral("Vexilor"), QStringLiteral("Ctrl"), QStringLiteral("Shift"),
        QStringLiteral("Alt"), QStringLiteral("Num"), QStringLiteral("Esc"), QStringLiteral("Del"),
        QStringLiteral("Ins"), QStringLiteral("Enter"), QStringLiteral("hh"), QStringLiteral("mm"),
        QStringLiteral("dd"), QStringLiteral("yy"), QStringLiteral("yyyy"), QStringLiteral("txt"),
        QStringLiteral("rtf"), QStringLiteral("ini"), QStringLiteral("lng"), QStringLiteral("ics"),
        QStringLiteral("English"),
    };
    return words;
}

// The English words of a text ("" when it has none).
QString englishWords(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    // An address is the same in every language.
    static const QRegularExpression address(QStringLiteral("\\S+://\\S+|\\S+@\\S+"));
    QStringList found;
    for (auto it = word.globalMatch(QString(text).remove(address)); it.hasNext();) {
        const QString w = it.next().captured();
        if (!allowedWords().contains(w))
            found << w;
    }
    return found.join(QLatin1Char(' '));
}

// Collects every text a user can see on an element and below it, each with where it is.
class TextWalk
{
public:
    QStringList english; // "where: text"

    void add(const QObject &where, const QString &what, const QString &text)
    {
        if (!text.isEmpty() && !englishWords(text).isEmpty())
            english << QStringLiteral("%1 (%2) %3: %4")
                           .arg(where.metaObject()->className(), where.objectName(), what, text);
    }

    void walk(QObject &object)
    {
        if (auto *action = qobject_cast<QAction *>(&object)) {
            if (action->isVisible() && !action->isSeparator()) {
                add(*action, QStringLiteral("text"), action->text());
                add(*action, QStringLiteral("tooltip"), action->toolTip());
                add(*action, QStringLiteral("status tip"), action->statusTip());
            }
        } else if (auto *widget = qobject_cast<QWidget *>(&object)) {
            walkWidget(*widget);
        }
        for (QObject *child : object.children())
            walk(*child);
    }

private:
    void walkWidget(QWidget &widget)
    {
        if (widget.isWindow())
            add(widget, QStringLiteral("title"), widget.windowTitle());
        add(widget, QStringLiteral("tooltip"), widget.toolTip());
        add(widget, QStringLiteral("status tip"), widget.statusTip());
        if (auto *button = qobject_cast<QAbstractButton *>(&widget))
            add(widget, QStringLiteral("text"), button->text());
        if (auto *label = qobject_cast<QLabel *>(&widget))
            add(widget, QStringLiteral("text"), label->text());
        if (auto *box = qobject_cast<QGroupBox *>(&widget))
            add(widget, QStringLiteral("title"), box->title());
        if (auto *line = qobject_cast<QLineEdit *>(&widget))
            add(widget, QStringLiteral("placeholder"), line->placeholderText());
        if (auto *spin = qobject_cast<QSpinBox *>(&widget)) {
            add(widget, QStringLiteral("prefix"), spin->prefix());
            add(widget, QStringLiteral("suffix"), spin->suffix());
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(&widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(widget, QStringLiteral("tab"), tabs->tabText(i));
                add(widget, QStringLiteral("tab tooltip"), tabs->tabToolTip(i));
            }
        }
        if (auto *combo = qobject_cast<QComboBox *>(&widget); combo && !combo->isEditable()) {
            for (int i = 0; i < combo->count(); ++i)
                add(widget, QStringLiteral("item"), combo->itemText(i));
        }
        if (auto *header = qobject_cast<QHeaderView *>(&widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i) {
                if (!header->isSectionHidden(i)) {
                    add(widget, QStringLiteral("column"),
                        header->model()->headerData(i, header->orientation()).toString());
                    add(widget, QStringLiteral("column tooltip"),
                        header->model()->headerData(i, header->orientation(), Qt::ToolTipRole).toString());
                }
            }
        }
        if (auto *calendar = qobject_cast<QCalendarWidget *>(&widget)) {
            // The month and weekday names the calendar shows come from its locale.
            auto *view = calendar->findChild<QAbstractItemView *>();
            if (view && view->model()) {
                for (int column = 0; column < view->model()->columnCount(); ++column)
                    add(widget, QStringLiteral("weekday"), view->model()->index(0, column).data().toString());
            }
        }
    }
};

} // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void table()
    {
        // A key the section lacks keeps the English text; "\n" is a line break in key and
        // value; a window translated into one language finds its source for the next.
        InterfaceTexts &texts = InterfaceTexts::instance();
        const QByteArray ru = "[Texts]\r\nTextboard=Доска\r\nTwo\\nlines=Две\\nстроки\r\nEmpty=\r\n"
                              "Delete=Удалить\r\nDelete Task=Удалить\r\n\\[%1] Missed=[%1] Пропущено\r\n"
                              "Shift=Перенести\r\n";
        texts.load(IniFile::fromBytes(ru), 1);
        QCOMPARE(texts.text(QStringLiteral("Textboard")), QStringLiteral("Доска"));
        QCOMPARE(QCoreApplication::translate("Any", "Textboard"), QStringLiteral("Доска"));
        QCOMPARE(texts.text(QStringLiteral("Two\nlines")), QStringLiteral("Две\nстроки"));
        QCOMPARE(texts.text(QStringLiteral("Not in the file")), QStringLiteral("Not in the file"));
        QCOMPARE(texts.text(QStringLiteral("Empty")), QStringLiteral("Empty"));
        QCOMPARE(texts.sourceOf(QStringLiteral("Доска")), QStringLiteral("Textboard"));
        // A key that begins with "[" is written "\[", or it would start a section.
        QCOMPARE(texts.text(QStringLiteral("[%1] Missed")), QStringLiteral("[%1] Пропущено"));
        QCOMPARE(InterfaceTexts::encode(QStringLiteral("[%1] Missed")), QStringLiteral("\\[%1] Missed"));
        // Key names in shortcuts stay, though "Shift" is also a menu item's caption.
        QCOMPARE(tr("Shift"), QStringLiteral("Перенести"));
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toString(QKeySequence::NativeText),
                 QStringLiteral("Ctrl+Shift+Z"));
        QCOMPARE(QLocale().language(), QLocale::Russian);

        // Two texts with one translation each come back as they were.
        QWidget window;
        auto *first = new QAction(QStringLiteral("Delete"), &window);
        auto *second = new QAction(QStringLiteral("Delete Task"), &window);
        retranslateWindow(window);
        QCOMPARE(first->text(), QStringLiteral("Удалить"));
        QCOMPARE(second->text(), QStringLiteral("Удалить"));
        texts.load(IniFile::fromBytes("[Texts]\r\nDelete=Избриши\r\nDelete Task=Избриши задача\r\n"), 2);
        retranslateWindow(window);
        QCOMPARE(first->text(), QStringLiteral("Избриши"));
        QCOMPARE(second->text(), QStringLiteral("Избриши задача"));
        // A text the program set since is looked up as it is; one no table knows stays.
        first->setText(QStringLiteral("Доска"));
        second->setText(QStringLiteral("3 tasks"));
        texts.clear();
        retranslateWindow(window);
        QCOMPARE(first->text(), QStringLiteral("Textboard"));
        QCOMPARE(second->text(), QStringLiteral("3 tasks"));
    }

    // A start in Russian writes its first pad lines (new notebooks, a new task file) in
    // Russian, though they come before the window takes the language.
    void startUpLinesInTheLanguage()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QVERIFY(MainWindowFixture::copyFolder(MainWindowFixture::builtFolder(QStringLiteral("Lang")), folder + QStringLiteral("Lang")));
        QFile ini(folder + QStringLiteral("vexilor.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\r\niLanguage=1\r\n");
        ini.close();
        FakeClock clock;
        Platform platform = makeDummyPlatform();
        MainWindow window(folder, clock, platform);
        window.create();
        const QString pad = window.frame().pad().lines().join(QLatin1Char('\n'));
        QVERIFY2(pad.contains(QStringLiteral("не найден")), qPrintable(pad));
        QVERIFY2(!pad.contains(QStringLiteral("not found")), qPrintable(pad));
    }

    void everyTextInTheLanguage_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QLocale::Language>("language");
        QTest::newRow("Russian") << QStringLiteral("Russian1") << QLocale::Russian;
        QTest::newRow("Macedonian") << QStringLiteral("Macedonian1") << QLocale::Macedonian;
    }

    // The real window switched to the language, with every dialog it opens: no text a user
    // sees stays English.
    void everyTextInTheLanguage()
    {
        QFETCH(QString, item);
        QFETCH(QLocale::Language, language);
        MainWindowFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // Through English first, so the switch also has to replace texts another language set.
        f.window.findChild<QAction *>(QStringLiteral("English1"))->trigger();
        f.window.findChild<QAction *>(item)->trigger();
        QCOMPARE(QLocale().language(), language);

        TextWalk walk;
        walk.walk(f.window);

        // The dialogs, each as the program makes it.
        const QDate today(2026, 12, 16);
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.push_back(std::make_unique<GoalDialog>(&f.window));
        dialogs.push_back(std::make_unique<LinkDialog>(&f.window));
        ContactNode contact;
        dialogs.push_back(std::make_unique<ContactDialog>(contact, today, &f.window));
        CalendarNode event;
        dialogs.push_back(std::make_unique<CalendarEventDialog>(event, today, &f.window));
        PhraseNode phrase;
        dialogs.push_back(std::make_unique<PhraseDialog>(phrase, &f.window));
        for (auto &dialog : dialogs) {
            dialog->show();
            walk.walk(*dialog);
            dialog->close();
        }
        // The windows the menus open: each is looked at while it is open, then closed.
        for (const char *name : {"mTaskProps", "mOptions", "mAbout", "ClearMessagePad1", "VexilorHelp1", "mArchive",
                                 "mOpenDayLog"}) {
            QAction *opener = f.window.findChild<QAction *>(QString::fromLatin1(name));
            QVERIFY2(opener, name);
            const QWidgetList before = QApplication::topLevelWidgets();
            bool seen = false;
            QTimer::singleShot(0, this, [&] {
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (window != &f.window && window->isVisible() && !qobject_cast<QMenu *>(window)) {
                        walk.walk(*window);
                        seen = true;
                        window->close();
                    }
                }
            });
            opener->trigger();
            QTRY_VERIFY2(seen, name);
        }
        // The search window as Enter in the field above the list opens it, with a search that
        // finds nothing, and a day log window over a day without a log: each with its note.
        auto *field = f.window.findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("qzxw"));
        QTest::keyClick(field, Qt::Key_Return);
        auto *search = f.window.findChild<QWidget *>(QStringLiteral("SearchWindow"));
        QVERIFY(search && search->isVisible());
        walk.walk(*search);
        search->close();
        field->clear();
        DayLogWindow *dayLog = DayLogWindow::of(&f.window, f.folder());
        QVERIFY(!dayLog->showDay(today.addDays(-3)));
        walk.walk(*dayLog);
        dayLog->close();

        // The tray menu and the calendar's names.
        auto *calendar = f.window.findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        QCOMPARE(calendar->locale().language(), language);

        for (const QString &line : walk.english)
            qWarning("still English: %s", qPrintable(line));
        QVERIFY2(walk.english.isEmpty(), qPrintable(QStringLiteral("%1 texts are still English").arg(walk.english.size())));

        // And back: English again, also where the language file's sections set nothing.
        f.window.findChild<QAction *>(QStringLiteral("English1"))->trigger();
        QCOMPARE(f.window.findChild<QMenu *>(QStringLiteral("mTextboard"))->title(), QStringLiteral("Textboard"));
    }
};

QTEST_MAIN(TranslationTest)
#include "tst_translation.moc"
