// Pictures of the real main window for the user guide and the project's documents.
//
//   vexpictures help <resource folder> <Help folder>
//       writes main.png, properties.png, timemenu.png, messagepad.png and textboard.png into
//       <Help folder>/en and <Help folder>/ru, in the interface language of each guide;
//   vexpictures screenshots <resource folder> <folder>
//       writes <language>-<width>.png of the main window in English, Russian and Macedonian,
//       1000 x 700 and 1600 x 1000 pixels.
//
// The resource folder holds Lang/ (the source tree's data/ or a program folder). Each picture
// comes from a main window over a program folder of its own with a few example tasks, at a
// fixed moment (Tuesday 15 December 2026, 09:40), drawn on the offscreen platform.

#include "app/inifile.h"
#include "clock/messagepad.h"
#include "platform/clock.h"
#include "platform/dummy/dummyplatform.h"
#include "store/refkey.h"
#include "store/taskrecord.h"
#include "store/taskstore.h"
#include "ui/mainwindow.h"
#include "ui/taskactions.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

const QDateTime kMoment(QDate(2026, 12, 15), QTime(9, 40));

class FixedClock final : public Clock
{
public:
    QDateTime now() const override { return kMoment; }
};

enum Language { English = 0, Russian = 1, Macedonian = 2 };

// One example task in the three interface languages.
struct Example
{
    int dayOffset; // from the fixed moment's day
    const char *time;
    const char *task[3];
    const char *project[3];
    const char *doer[3];
    const char *comment[3];
    int type;     // 0: none
    int state;
    int priority;
    int percent;  // -1: none
    bool remind;
};

// Reading the texts as UTF-8: the Russian and Macedonian ones are written in Cyrillic here.
const Example kExamples[] = {
    {-1, "16:30", {"Send the quarterly figures to Finance", "Отправить квартальные цифры в бухгалтерию",
                   "Испрати ги кварталните бројки во сметководство"},
     {"Finance", "Финансы", "Финансии"}, {"me", "я", "јас"}, {"", "", ""}, 28, 1, 4, 100, false},
    {0, "08:30", {"Pay the electricity bill", "Оплатить счёт за электричество", "Плати ја сметката за струја"},
     {"Home", "Дом", "Дом"}, {"", "", ""}, {"", "", ""}, 34, 0, 3, -1, false},
    {0, "09:40", {"Call the garage about the winter tyres", "Позвонить в автосервис насчёт зимних шин",
                  "Јави се во сервисот за зимските гуми"},
     {"Car", "Машина", "Кола"}, {"me", "я", "јас"},
     {"Ask for Thursday morning", "Спросить про утро четверга", "Прашај за четврток наутро"}, 2, 0, 1, -1, true},
    {0, "11:00", {"Prepare the agenda for the team meeting", "Подготовить повестку встречи команды",
                  "Подготви дневен ред за средбата на тимот"},
     {"Work", "Работа", "Работа"}, {"me", "я", "јас"}, {"", "", ""}, 14, 4, 3, 40, true},
    {0, "13:15", {"Buy a birthday present for Anna", "Купить подарок Анне на день рождения",
                  "Купи подарок за роденденот на Ана"},
     {"Family", "Семья", "Семејство"}, {"", "", ""}, {"", "", ""}, 3, 6, 0, -1, true},
    {0, "15:00", {"Download the new firmware for the router", "Скачать новую прошивку для роутера",
                  "Симни го новиот фирмвер за рутерот"},
     {"Home", "Дом", "Дом"}, {"Support", "Поддержка", "Поддршка"}, {"", "", ""}, 21, 7, 4, 20, false},
    {0, "17:30", {"Dentist appointment", "Приём у стоматолога", "Термин кај забар"},
     {"Health", "Здоровье", "Здравје"}, {"", "", ""},
     {"Bring the insurance card", "Взять страховую карточку", "Земи ја картичката за осигурување"}, 1, 0, 2, -1,
     true},
    {1, "10:00", {"Think over the garden plan", "Обдумать план сада", "Размисли за планот на градината"},
     {"Garden", "Сад", "Градина"}, {"", "", ""}, {"", "", ""}, 25, 0, 5, -1, false},
    {2, "19:00", {"Read the book club's next book", "Прочитать книгу для книжного клуба",
                  "Прочитај ја книгата за клубот"},
     {"", "", ""}, {"", "", ""}, {"", "", ""}, 0, 2, 0, -1, false},
};

QString text(const char *const texts[3], Language language)
{
    return QString::fromUtf8(texts[language]);
}

// The language file names under Lang/, and the settings' language index, of each language.
const char *const kLanguageNames[] = {"english", "russian", "macedonian"};

// Lets the window finish what it posted: layouts, the first show, repaints.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// A main window over a program folder of its own, in one interface language, with the example
// tasks, shown at the given size.
class Scene
{
public:
    Scene(const QString &resourceFolder, Language language, QSize size)
        : m_language(language), m_platform(makeDummyPlatform())
    {
        m_folder = m_dir.path() + QLatin1Char('/');
        // Yesterday was the last start: the first run of the day heads today with its date mark
        // and time marks, as a user sees it every morning.
        IniFile ini(m_folder + QStringLiteral("vexilor.ini"));
        ini.writeString(QStringLiteral("General"), QStringLiteral("iLanguage"), QString::number(language));
        ini.writeString(QStringLiteral("General"), QStringLiteral("lastLaunchDate"),
                        kMoment.date().addDays(-1).toString(QStringLiteral("dd.MM.yy")));
        ini.writeString(QStringLiteral("General"), QStringLiteral("fInsertTimeMarks"), QStringLiteral("1"));
        // Narrow columns for the marks and the figures, so the task's text has room.
        const std::pair<const char *, int> widths[] = {
            {"TIME", 44},     {"PROJECT", 64}, {"priorityName", 24}, {"stateName", 24}, {"typeMark", 24},
            {"DOERKEY", 60},  {"DATE", 62},    {"PROCENT", 34},      {"COMMENT", 110},
        };
        for (const auto &[key, width] : widths)
            ini.writeString(QStringLiteral("TasksGrid"), QString::fromLatin1(key), QString::number(width));
        ini.save();

        m_window = std::make_unique<MainWindow>(m_folder, m_clock, m_platform);
        m_window->frame().setResourceFolder(resourceFolder);
        m_window->create();
        addExamples();
        m_window->show();
        m_window->setWindowState(Qt::WindowNoState);
        m_window->resize(size);
        settle();
        showNotebooks(size.width() * 30 / 100);
        // The start's notes about the new program folder (new notebooks, a new task file) name
        // the temporary folder; a user's pad has them once, on the very first start.
        MessagePad &pad = m_window->frame().pad();
        QStringList lines = pad.lines();
        lines.removeIf([this](const QString &line) { return line.contains(m_dir.path()); });
        pad.setLines(lines);
        m_window->frame().tick(); // announces the task of this minute in the message pad
        settle();
    }

    MainWindow &window() { return *m_window; }

    QImage grabWindow()
    {
        settle();
        return m_window->grab().toImage();
    }

    // The window with the time menu opened over the current task and one hour's submenu open.
    QImage grabTimeMenu(QSize size)
    {
        QMenu *menu = m_window->taskActions().timeMenu;
        QTableView *grid = m_window->grid();
        const QRect row = grid->visualRect(grid->currentIndex());
        menu->popup(grid->viewport()->mapToGlobal(QPoint(grid->viewport()->width() / 3, row.top())));
        settle();
        QAction *hour = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->menu() && action->text().startsWith(QStringLiteral("10:")))
                hour = action;
        }
        if (hour) {
            menu->setActiveAction(hour);
            hour->menu()->popup(menu->mapToGlobal(menu->actionGeometry(hour).topRight()));
            settle();
            if (!hour->menu()->actions().isEmpty())
                hour->menu()->setActiveAction(hour->menu()->actions().value(3));
        }
        QImage picture = grabWindow();
        QRect shown;
        {
            QPainter painter(&picture);
            for (QMenu *popup : {menu, hour ? hour->menu() : nullptr}) {
                if (!popup || !popup->isVisible())
                    continue;
                const QPoint at = m_window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
                painter.drawImage(at, popup->grab().toImage());
                shown |= QRect(at, popup->size());
            }
        }
        if (hour)
            hour->menu()->hide();
        menu->hide();
        // The menus near the right and bottom edges of the picture, some of the list around them.
        QRect area(QPoint(shown.right() + 12 - size.width(), shown.bottom() + 12 - size.height()), size);
        area.moveTopLeft(QPoint(std::max(0, area.left()), std::max(0, area.top())));
        return cut(picture, area);
    }

    // The properties window over the call of this minute.
    QImage grabProperties(QSize size)
    {
        selectTask(2);
        m_window->taskActions().showProperties();
        settle();
        QWidget *properties = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != m_window.get() && top->isVisible() && top->inherits("TaskPropsDialog"))
                properties = top;
        }
        if (!properties)
            return {};
        properties->resize(size);
        settle();
        QImage picture = properties->grab().toImage();
        properties->close();
        settle();
        return picture;
    }

    // The bottom of the window: the last rows, the typed-task buttons, the message pad with
    // the announced task and the calendar.
    QImage grabMessagePad(int height)
    {
        const QImage picture = grabWindow();
        return cut(picture, QRect(0, picture.height() - height, picture.width(), height));
    }

    // The notebook pages with the textboard in front and a few notes of the day on it.
    QImage grabTextboard(QSize size)
    {
        auto *pages = m_window->findChild<QTabWidget *>(QStringLiteral("NotebookPages"));
        auto *board = m_window->findChild<QTextEdit *>();
        for (QTextEdit *edit : m_window->findChildren<QTextEdit *>()) {
            if (pages && pages->widget(pages->count() - 1)->isAncestorOf(edit))
                board = edit;
        }
        if (!pages || !board)
            return {};
        showNotebooks(size.width() + 10);
        pages->setCurrentIndex(pages->count() - 1);
        board->document()->setDefaultStyleSheet(QStringLiteral("p { margin-top: 0; margin-bottom: 3px; }"));
        board->setHtml(textboardNotes());
        const QImage picture = grabWindow();
        const QPoint at = pages->mapTo(m_window.get(), QPoint(0, 0));
        return cut(picture, QRect(at, size));
    }

private:
    // Gives the notebook pages on the right this width.
    void showNotebooks(int width)
    {
        if (auto *splitter = m_window->findChild<QSplitter *>(QStringLiteral("Splitter1"))) {
            const int total = splitter->width() - splitter->handleWidth();
            splitter->setSizes({total - width, width});
            settle();
        }
    }

    // The picture's part in area; what lies outside the picture is the window's own colour.
    QImage cut(const QImage &picture, const QRect &area) const
    {
        QImage part(area.size(), QImage::Format_RGB32);
        part.fill(m_window->palette().color(QPalette::Window));
        QPainter painter(&part);
        painter.drawImage(QPoint(0, 0), picture, area);
        return part;
    }

    void addExamples()
    {
        TaskStore &store = m_window->frame().store();
        const QDate today = kMoment.date();
        for (const Example &e : kExamples) {
            TaskRecord r;
            r.date = today.addDays(e.dayOffset);
            r.date2 = r.date;
            r.time = QString::fromLatin1(e.time);
            r.time2 = r.time;
            r.task = text(e.task, m_language);
            r.project = text(e.project, m_language);
            r.doerKey = text(e.doer, m_language);
            r.comment = text(e.comment, m_language);
            r.typeKey = RefKey::fromNumber(e.type);
            r.stateKey = RefKey::fromNumber(e.state);
            r.priorKey = RefKey::fromNumber(e.priority);
            if (e.percent >= 0)
                r.procent = e.percent;
            r.remindFlag = e.remind ? QStringLiteral("+") : QString();
            store.postRow(QStringLiteral("tasks"), StoredTask{0, r});
        }
        store.tasksQ().refresh();
        selectTask(2);
    }

    // Makes the example's row the current one.
    void selectTask(int example)
    {
        TaskList &list = m_window->frame().store().tasksQ();
        const QString wanted = text(kExamples[example].task, m_language);
        for (int i = 0; i < list.count(); ++i) {
            if (list.recordAt(i).task.trimmed() == wanted) {
                m_window->grid()->setCurrentIndex(m_window->grid()->model()->index(i, 0));
                m_window->grid()->scrollTo(m_window->grid()->currentIndex());
                return;
            }
        }
    }

    QString textboardNotes() const
    {
        static const char *const notes[3] = {
            "<p><b>Tuesday, 15 December</b></p>"
            "<p>Morning: the quarterly figures went to Finance yesterday; the agenda for the team "
            "meeting is half done.</p>"
            "<p><i>Idea:</i> move the garden plan to the weekend.</p>"
            "<p><span style=\"color:#b00000\">Garage: winter tyres on Thursday?</span></p>"
            "<p><u>Present for Anna:</u> a scarf or a book.</p>",
            "<p><b>Вторник, 15 декабря</b></p>"
            "<p>Утро: квартальные цифры вчера ушли в бухгалтерию; повестка встречи команды готова "
            "наполовину.</p>"
            "<p><i>Идея:</i> перенести план сада на выходные.</p>"
            "<p><span style=\"color:#b00000\">Автосервис: зимние шины в четверг?</span></p>"
            "<p><u>Подарок Анне:</u> шарф или книга.</p>",
            "<p><b>Вторник, 15 декември</b></p>"
            "<p>Утро: кварталните бројки вчера отидоа во сметководство; дневниот ред за средбата "
            "е наполу готов.</p>"
            "<p><i>Идеја:</i> планот за градината за викендот.</p>"
            "<p><span style=\"color:#b00000\">Сервис: зимските гуми во четврток?</span></p>"
            "<p><u>Подарок за Ана:</u> шал или книга.</p>",
        };
        return QString::fromUtf8(notes[m_language]);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    Language m_language;
    FixedClock m_clock;
    Platform m_platform;
    std::unique_ptr<MainWindow> m_window;
};

bool save(const QImage &picture, const QString &path)
{
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "vexpictures: could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The pictures of the guide in one language, in the sizes its page gives them.
bool helpPictures(const QString &resources, Language language, const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "vexpictures: cannot create %s\n", qPrintable(folder));
        return false;
    }
    Scene scene(resources, language, QSize(1000, 700));
    bool ok = save(scene.grabWindow(), folder + QStringLiteral("/main.png"));
    ok = save(scene.grabMessagePad(188), folder + QStringLiteral("/messagepad.png")) && ok;
    ok = save(scene.grabTimeMenu(QSize(550, 405)), folder + QStringLiteral("/timemenu.png")) && ok;
    ok = save(scene.grabProperties(QSize(521, 533)), folder + QStringLiteral("/properties.png")) && ok;
    ok = save(scene.grabTextboard(QSize(420, 400)), folder + QStringLiteral("/textboard.png")) && ok;
    scene.window().frame().close(Frame::CloseMode::Unattended);
    return ok;
}

bool screenshots(const QString &resources, const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "vexpictures: cannot create %s\n", qPrintable(folder));
        return false;
    }
    bool ok = true;
    for (Language language : {English, Russian, Macedonian}) {
        for (const QSize size : {QSize(1000, 700), QSize(1600, 1000)}) {
            Scene scene(resources, language, size);
            ok = save(scene.grabWindow(), QStringLiteral("%1/%2-%3.png")
                                              .arg(folder, QLatin1String(kLanguageNames[language]))
                                              .arg(size.width()))
                && ok;
            scene.window().frame().close(Frame::CloseMode::Unattended);
        }
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawn without a display, the same on every machine that has the fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4 || (arguments[1] != QLatin1String("help") && arguments[1] != QLatin1String("screenshots"))) {
        std::fprintf(stderr, "usage: vexpictures help|screenshots <resource folder> <output folder>\n");
        return 64;
    }
    const QString resources = QDir(arguments[2]).absolutePath() + QLatin1Char('/');
    const QString output = QDir(arguments[3]).absolutePath();
    if (!QFileInfo(resources + QStringLiteral("Lang")).isDir()) {
        std::fprintf(stderr, "vexpictures: %sLang is not a folder\n", qPrintable(resources));
        return 1;
    }
    try {
        bool ok;
        if (arguments[1] == QLatin1String("help"))
            ok = helpPictures(resources, English, output + QStringLiteral("/en"))
                & helpPictures(resources, Russian, output + QStringLiteral("/ru"));
        else
            ok = screenshots(resources, output);
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        // The example folder could not be written, or the window's store refused it.
        std::fprintf(stderr, "vexpictures: %s\n", e.what());
        return 1;
    }
}
