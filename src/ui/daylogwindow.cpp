/*
 * Shows one day's log read-only, and lets the user pick a day that has a log. DayLogWindow is
 * found or made per owner by of(); each showDay clears the view, reads the file dayLogFileName
 * gives for the day from Logs/ under the program folder through readDayLog, records in m_hasLog
 * whether there was text, and enables Copy and Print from that. Problems go into a note label
 * above the text. DayLogPicker lists the log folder once when it is built and uses that set both
 * to bold days on each calendar page and to decide whether a chosen day may be taken.
 */
#include "ui/daylogwindow.h"

#include "notes/daylog.h"
#include "store/dmydate.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString logsFolder(const QString &programFolder)
{
    // programFolder must already end with a separator; nothing is put between it and "Logs/".
    return programFolder + QStringLiteral("Logs/");
}

QPushButton *addButton(QDialog *dialog, QBoxLayout *row, const char *objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, dialog);
    button->setObjectName(QLatin1String(objectName));
    // None of these buttons becomes the dialog's default, so Enter does not press one; in the
    // picker Enter is left to the calendar's activated.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

DayLogWindow::DayLogWindow(const QString &programFolder, QWidget *parent)
    : QDialog(parent), m_programFolder(programFolder), m_note(new QLabel(this)), m_view(new QTextEdit(this))
{
    setObjectName(QStringLiteral("DayLogWindow"));
    setModal(false);
    setWindowTitle(tr("Day Log"));
    resize(640, 520);

    m_note->setObjectName(QStringLiteral("DayLogNote"));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();

    m_view->setObjectName(QStringLiteral("DayLogText"));
    m_view->setReadOnly(true);
    // Read-only, yet selectable by mouse and keyboard, so a span can be selected and copied.
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The textboard's face, so a log looks as it did when it was written.
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    m_view->setFont(font);
    // Set on the document as well, so text that readDayLog adds without a font of its own uses
    // this face.
    m_view->document()->setDefaultFont(font);
    m_view->document()->setUndoRedoEnabled(false);

    auto *buttons = new QHBoxLayout;
    m_copy = addButton(this, buttons, "DayLogCopyBtn", tr("Copy"));
    m_print = addButton(this, buttons, "DayLogPrintBtn", tr("Print"));
    buttons->addStretch(1);
    QPushButton *close = addButton(this, buttons, "DayLogCloseBtn", tr("Close"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    connect(m_copy, &QPushButton::clicked, this, &DayLogWindow::copy);
    connect(m_print, &QPushButton::clicked, this, &DayLogWindow::print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Focus given to the dialog goes on to the text view.
    setFocusProxy(m_view);
}

DayLogWindow *DayLogWindow::of(QWidget *owner, const QString &programFolder)
{
    // Only a direct child of owner counts. A window already found keeps its own program folder;
    // the argument is used only when a new one is made. Without an owner, every call makes a new
    // window without a parent.
    DayLogWindow *window = owner ? owner->findChild<DayLogWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return window ? window : new DayLogWindow(programFolder, owner);
}

QString DayLogWindow::note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void DayLogWindow::setNote(const QString &text)
{
    m_note->setText(text);
    // An empty text hides the label, and note() then reports nothing.
    m_note->setVisible(!text.isEmpty());
}

bool DayLogWindow::showDay(const QDate &day, int offset, int length)
{
    m_day = day;
    const QString date = DmyDate::toText(day);
    setWindowTitle(tr("Day Log: %1").arg(date));
    const QString path = logsFolder(m_programFolder) + dayLogFileName(day);
    QTextDocument *document = m_view->document();
    // Cleared first, so a failed read leaves an empty view rather than the day shown before.
    document->clear();
    m_hasLog = false;

    QFile file(path);
    // Each of the three failures (no file, a file that cannot be opened, a read that reports an
    // error) leaves m_hasLog false and puts the reason in the note.
    if (!file.exists()) {
        setNote(tr("There is no day log for %1.").arg(date));
    } else if (!file.open(QIODevice::ReadOnly)) {
        setNote(tr("The day log \"%1\" cannot be read. %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            setNote(tr("The day log \"%1\" cannot be read. %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        } else {
            const RtfReadResult result = readDayLog(bytes, *document);
            // An incomplete read still counts as a log: what was read is shown and can be copied
            // and printed, and the note names the problem.
            m_hasLog = true;
            setNote(result.complete ? QString()
                                    : tr("The day log was not read completely; what could be read is shown. %1")
                                          .arg(result.problem));
        }
    }
    m_copy->setEnabled(m_hasLog);
    m_print->setEnabled(m_hasLog);

    show();
    raise();
    activateWindow();
    m_view->setFocus();

    QTextCursor cursor(document);
    // characterCount includes the closing paragraph, so end is the plain text's length, and an
    // empty document gives end 0. For a 30-character text, offset 50 with length 10 gives from 30
    // and an empty selection at the end; a negative length is taken as 0.
    const int end = document->characterCount() - 1; // the last character is the closing paragraph
    const int from = qBound(0, offset, end);
    cursor.setPosition(from);
    cursor.setPosition(qBound(from, from + qMax(0, length), end), QTextCursor::KeepAnchor);
    // Reading left the view at the end of the text; a span near the start shows the top.
    m_view->verticalScrollBar()->setValue(0);
    m_view->horizontalScrollBar()->setValue(0);
    m_view->setTextCursor(cursor);
    // From the top set above, the view scrolls only as far as the selection needs.
    m_view->ensureCursorVisible();
    return m_hasLog;
}

void DayLogWindow::copy()
{
    // The same clipboard the view's own Ctrl+C fills.
    if (m_view->textCursor().hasSelection()) {
        m_view->copy();
        return;
    }
    // Without a selection the whole log goes onto the clipboard as plain text and as HTML, so
    // targets that take HTML keep the formatting; the clipboard takes ownership of data.
    QTextDocument *document = m_view->document();
    auto *data = new QMimeData;
    data->setText(document->toPlainText());
    data->setHtml(document->toHtml());
    QGuiApplication::clipboard()->setMimeData(data);
}

void DayLogWindow::print()
{
    // Copy and Print are disabled without a log; this check also covers direct calls.
    if (!m_hasLog)
        return;
    // With no default printer, the log is printed to a PDF file in the program folder instead.
    const bool toFile = QPrinterInfo::defaultPrinter().isNull();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QString path;
    if (toFile) {
        // The name comes from the shown day in ddMMyy digits, so printing the same day again
        // writes the same file.
        path = QDir(m_programFolder).filePath(QStringLiteral("DayLog-") + m_day.toString(QStringLiteral("ddMMyy"))
                                              + QStringLiteral(".pdf"));
        // A file left by an earlier print must not pass for this one.
        QFile::remove(path);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    m_view->document()->print(&printer);
    // Printing on a printer leaves the note as it was.
    if (!toFile)
        return;
    const QString shown = QDir::toNativeSeparators(path);
    // The file existing afterwards is taken as success; the removal above makes that test refer to
    // this print only.
    setNote(QFileInfo::exists(path) ? tr("No printer: the day log was printed to \"%1\".").arg(shown)
                                    : tr("The day log could not be printed to \"%1\".").arg(shown));
}

DayLogPicker::DayLogPicker(const QString &programFolder, const QDate &today, QWidget *parent)
    : QDialog(parent), m_today(today), m_calendar(new QCalendarWidget(this)), m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("DayLogPicker"));
    setWindowTitle(tr("Open Day Log"));

    // One listing of the folder; a day is looked up by the name its log would have.
    const QStringList names =
        QDir(logsFolder(programFolder)).entryList({QStringLiteral("*.log")}, QDir::Files | QDir::Readable);
    // Names are matched exactly as dayLogFileName gives them; a log written after the dialog
    // opened is not seen.
    m_logNames = QSet<QString>(names.cbegin(), names.cend());

    m_calendar->setObjectName(QStringLiteral("DayLogCalendar"));
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar opens on today's page with today selected.
    m_calendar->setSelectedDate(today);
    m_note->setObjectName(QStringLiteral("DayLogPickNote"));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *ok = addButton(this, buttons, "OkBtn", tr("Ok"));
    QPushButton *cancel = addButton(this, buttons, "CancelBtn", QCoreApplication::translate("Vexilor", "Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar, 1);
    layout->addWidget(m_note);
    layout->addLayout(buttons);

    // activated comes from Enter or a double-click on a day, and Ok takes the selected day. Both
    // go through choose, which accepts only a day that has a log.
    connect(m_calendar, &QCalendarWidget::activated, this, &DayLogPicker::choose);
    connect(ok, &QPushButton::clicked, this, [this] { choose(m_calendar->selectedDate()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &DayLogPicker::markDaysWithLog);
    // A new selection hides the note about the previous choice.
    connect(m_calendar, &QCalendarWidget::selectionChanged, m_note, &QLabel::hide);
    // currentPageChanged fires only when the page changes, so the page shown first is marked here.
    markDaysWithLog(m_calendar->yearShown(), m_calendar->monthShown());
    m_calendar->setFocus();
}

QString DayLogPicker::note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void DayLogPicker::choose(const QDate &day)
{
    if (m_logNames.contains(dayLogFileName(day))) {
        m_chosen = day;
        // m_chosen is set before accept, so chosenDay is valid once the dialog reports it was
        // accepted.
        accept();
        return;
    }
    const QString date = DmyDate::toText(day);
    // Today gets its own text because its log is only written later; either way the dialog stays
    // open for another choice.
    m_note->setText(day == m_today ? tr("There is no day log for %1 yet: today's text is on the textboard, and goes "
                                        "into the day log when the program ends.")
                                         .arg(date)
                                   : tr("There is no day log for %1.").arg(date));
    m_note->show();
}

void DayLogPicker::markDaysWithLog(int year, int month)
{
    // A null date clears the format of every day, so bold from the page shown before does not
    // remain.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    // The page shows the month and a few days of the months beside it.
    const QDate first(year, month, 1);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // From seven days before the 1st to fourteen days after the 1st of the next month, so that
    // days of the neighbouring months shown on the page are bolded too.
    for (QDate day = first.addDays(-7); day <= first.addMonths(1).addDays(14); day = day.addDays(1)) {
        if (m_logNames.contains(dayLogFileName(day)))
            m_calendar->setDateTextFormat(day, bold);
    }
}
