/*
 * Builds the day's rich-text notepad: a QTextEdit under a toolbar of formatting actions, plus
 * command actions that fillMenu hands to an outside menu. Each toolbar action merges a
 * QTextCharFormat into the editor. currentCharFormatChanged feeds showFormat, so the check marks
 * follow the caret. Shortcuts collected in m_keys are caught by an event filter on the editor,
 * which keeps them working while the main window binds the same keys. Some commands depend on
 * setters: openDayLog needs setDayLogs with a folder, generateEmail needs setShell, and print
 * falls back to the temp folder when setPdfFolder was not called.
 */
#include "ui/textboard.h"

#include "ui/daylogwindow.h"
#include "ui/picturekit.h"

#include "app/interfacetexts.h"

#include "platform/clock.h"
#include "platform/shell.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A toolbar picture: a letter in the style it stands for, painted when first shown.
QIcon letterIcon(const QString &letter, void (*style)(QFont &), const QColor &underline = QColor())
{
    // The lambda captures letter, style and underline by value, because drawnIcon paints later,
    // after this function has returned.
    return PictureKit::drawnIcon(std::function<void(PictureKit::Canvas &)>(
        [letter, style, underline](PictureKit::Canvas &c) {
            QFont font(QStringLiteral("Sans Serif"));
            font.setPixelSize(13);
            style(font);
            c.p.setFont(font);
            c.p.setPen(Qt::black);
            // The 16 x 15 box starts one pixel above the top, lifting the letter clear of rows 13
            // to 15 where the underline bar goes.
            c.p.drawText(QRect(0, -1, 16, 15), Qt::AlignCenter, letter);
            if (underline.isValid())
                c.p.fillRect(QRect(1, 13, 14, 3), underline);
        }));
}

} // namespace

Textboard::Textboard(QWidget *parent)
    : QWidget(parent), m_editor(new QTextEdit(this)), m_toolBar(new QToolBar(this))
{
    setObjectName(QStringLiteral("Textboard"));
    m_editor->setObjectName(QStringLiteral("Memo1"));
    m_editor->setAcceptRichText(true);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The style hint lets another sans serif face stand in when Tahoma is missing. The document's
    // default font is set as well, because stepFontSize falls back to it.
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    m_editor->setFont(font);
    m_editor->document()->setDefaultFont(font);

    m_toolBar->setObjectName(QStringLiteral("TextboardToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    // tip stays a const char* marked with QT_TR_NOOP, so tr() can translate it again each time the
    // interface language changes.
    auto addTool = [this](const char *name, const char *tip, const QIcon &icon, QKeySequence shortcut,
                          bool checkable) {
        QAction *action = m_toolBar->addAction(icon, tr(tip));
        action->setObjectName(QLatin1String(name));
        // The tooltip names the keys too; it is made anew in every interface language.
        const auto setTip = [action, tip, shortcut] {
            action->setToolTip(shortcut.isEmpty()
                                   ? tr(tip)
                                   : tr("%1 (%2)").arg(tr(tip), shortcut.toString(QKeySequence::NativeText)));
        };
        setTip();
        // The action is the connection's context, so the connection ends when the action is
        // destroyed.
        connect(&InterfaceTexts::instance(), &InterfaceTexts::changed, action, setTip);
        action->setCheckable(checkable);
        // Strike Out and Text Colour have no keys, so they never enter m_keys and the event filter
        // leaves them alone.
        if (!shortcut.isEmpty())
            m_keys.append({shortcut, action});
        return action;
    };
    m_bold = addTool("TextboardBold", QT_TR_NOOP("Bold"),
                     letterIcon(QStringLiteral("B"), [](QFont &f) { f.setBold(true); }),
                     QKeySequence::Bold, true);
    m_italic = addTool("TextboardItalic", QT_TR_NOOP("Italic"),
                       letterIcon(QStringLiteral("I"), [](QFont &f) { f.setItalic(true); }),
                       QKeySequence::Italic, true);
    m_underline = addTool("TextboardUnderline", QT_TR_NOOP("Underline"),
                          letterIcon(QStringLiteral("U"), [](QFont &f) { f.setUnderline(true); }),
                          QKeySequence::Underline, true);
    m_strike = addTool("TextboardStrikeOut", QT_TR_NOOP("Strike Out"),
                       letterIcon(QStringLiteral("S"), [](QFont &f) { f.setStrikeOut(true); }),
                       QKeySequence(), true);
    m_toolBar->addSeparator();
    m_color = addTool("TextboardColor", QT_TR_NOOP("Text Colour"),
                      letterIcon(QStringLiteral("A"), [](QFont &) {}, Qt::black), QKeySequence(),
                      false);
    m_larger = addTool("TextboardLarger", QT_TR_NOOP("Larger Font"),
                       letterIcon(QStringLiteral("A+"), [](QFont &f) { f.setPixelSize(10); }),
                       QKeySequence(Qt::CTRL | Qt::Key_BracketRight), false);
    m_smaller = addTool("TextboardSmaller", QT_TR_NOOP("Smaller Font"),
                        letterIcon(QStringLiteral("A-"), [](QFont &f) { f.setPixelSize(9); }),
                        QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), false);

    // triggered carries the checked state after the toggle, so on is what the selection should
    // become.
    connect(m_bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(format);
    });
    connect(m_italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(m_underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    connect(m_strike, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontStrikeOut(on);
        mergeFormat(format);
    });
    connect(m_color, &QAction::triggered, this, &Textboard::chooseColor);
    connect(m_larger, &QAction::triggered, this, [this] { stepFontSize(+1); });
    connect(m_smaller, &QAction::triggered, this, [this] { stepFontSize(-1); });
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &Textboard::showFormat);

    // These actions have no toolbar button or shortcut; the user reaches them only through the
    // menu that fillMenu fills.
    m_undo = makeAction("extboardUndo_mp", tr("Textboard Undo"));
    m_cut = makeAction("extboardCut_mp", tr("Textboard Cut"));
    m_copy = makeAction("extboardCopy_mp", tr("Textboard Copy"));
    m_paste = makeAction("extboardPaste_mp", tr("Textboard Paste"));
    m_delete = makeAction("extboardDelete_mp", tr("Textboard Delete"));
    m_clear = makeAction("extboardClear_mp", tr("Textboard Clear"));
    m_print = makeAction("extboardPrint_mp", tr("Textboard Print"));
    m_email = makeAction("GenerateEmailFromTextboard_mp", tr("Generate Email From Textboard"));
    m_openDayLog = makeAction("mOpenDayLog", tr("Open Day Log..."));
    // Undo, Cut, Copy and Paste go straight to the editor's own slots; Delete and Clear go through
    // this class.
    connect(m_undo, &QAction::triggered, m_editor, &QTextEdit::undo);
    connect(m_cut, &QAction::triggered, m_editor, &QTextEdit::cut);
    connect(m_copy, &QAction::triggered, m_editor, &QTextEdit::copy);
    connect(m_paste, &QAction::triggered, m_editor, &QTextEdit::paste);
    connect(m_delete, &QAction::triggered, this, &Textboard::deleteSelection);
    connect(m_clear, &QAction::triggered, this, &Textboard::clear);
    connect(m_print, &QAction::triggered, this, &Textboard::print);
    connect(m_email, &QAction::triggered, this, &Textboard::generateEmail);
    connect(m_openDayLog, &QAction::triggered, this, &Textboard::openDayLog);
    // Open Day Log stays disabled until setDayLogs gets a non-empty folder.
    m_openDayLog->setEnabled(false);
    m_undo->setEnabled(false);
    // Undo starts disabled because a new editor has nothing to undo; undoAvailable keeps it in
    // step after that.
    connect(m_editor, &QTextEdit::undoAvailable, m_undo, &QAction::setEnabled);
    // copyAvailable is true only while text is selected, so these three actions follow the
    // selection. Paste stays enabled.
    for (QAction *needsSelection : {m_cut, m_copy, m_delete}) {
        needsSelection->setEnabled(false);
        connect(m_editor, &QTextEdit::copyAvailable, needsSelection, &QAction::setEnabled);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_editor);
    // Focus given to the Textboard goes to the editor, and the filter sees the editor's key
    // events.
    setFocusProxy(m_editor);
    m_editor->installEventFilter(this);
}

bool Textboard::eventFilter(QObject *watched, QEvent *event)
{
    // The formatting keys belong to the editor while it has the focus, also where the main
    // window gives the same key to a command of its own (Ctrl+B shifts a task's hour there).
    if (watched == m_editor
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // The pressed key becomes a one-key sequence, which is compared with each stored shortcut.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const auto &[key, action] : std::as_const(m_keys)) {
            if (key != pressed)
                continue;
            // Accepting ShortcutOverride makes Qt deliver the key to the editor as a KeyPress
            // instead of firing the window's shortcut. The action fires only on that KeyPress, so
            // it runs once. Returning true stops the editor from handling the key itself.
            if (event->type() == QEvent::KeyPress)
                action->trigger();
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QTextDocument *Textboard::document() const
{
    return m_editor->document();
}

QAction *Textboard::makeAction(const char *objectName, const QString &caption)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

void Textboard::fillMenu(QMenu *menu)
{
    menu->addAction(m_undo);
    menu->addSeparator();
    menu->addAction(m_cut);
    menu->addAction(m_copy);
    menu->addAction(m_paste);
    menu->addAction(m_delete);
    menu->addAction(m_clear);
    menu->addSeparator();
    menu->addAction(m_print);
    menu->addAction(m_email);
    menu->addSeparator();
    menu->addAction(m_openDayLog);
}

void Textboard::setDayLogs(const QString &programFolder, const Clock *clock)
{
    m_programFolder = programFolder;
    m_clock = clock;
    m_openDayLog->setEnabled(!programFolder.isEmpty());
}

void Textboard::openDayLog()
{
    if (m_programFolder.isEmpty())
        return;
    // Without a clock, the system date counts as today.
    const QDate today = m_clock ? m_clock->today() : QDate::currentDate();
    DayLogPicker picker(m_programFolder, today, window());
    // A cancelled picker leaves everything as it was.
    if (picker.exec() != QDialog::Accepted)
        return;
    DayLogWindow::of(window(), m_programFolder)->showDay(picker.chosenDay());
}

void Textboard::clear()
{
    // One step the user can undo, and the formats at the caret go with the text.
    QTextCursor cursor(m_editor->document());
    // The edit block makes the whole clear a single undo step.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Resetting the block and character formats stops new typing from taking on the old text's
    // bold, colour or size.
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.setCharFormat(QTextCharFormat());
    cursor.endEditBlock();
    // The editor keeps its own current format apart from this cursor, so that format is reset too.
    m_editor->setCurrentCharFormat(QTextCharFormat());
}

void Textboard::deleteSelection()
{
    // The editor's cursor is copied, changed and set back. With no selection, nothing is removed.
    QTextCursor cursor = m_editor->textCursor();
    cursor.removeSelectedText();
    m_editor->setTextCursor(cursor);
}

void Textboard::print()
{
    // With no default printer, the document goes to a PDF with a fixed name, in m_pdfFolder or
    // else the system temp folder.
    const bool toFile = QPrinterInfo::defaultPrinter().isNull();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Textboard"));
    QString path;
    if (toFile) {
        path = QDir(m_pdfFolder.isEmpty() ? QDir::tempPath() : m_pdfFolder)
                   .filePath(QStringLiteral("Textboard.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    m_editor->document()->print(&printer);
    // The signal is sent only if the file exists after printing, with the path in native
    // separators, for example backslashes on Windows.
    if (toFile && QFileInfo::exists(path))
        emit printedToFile(QDir::toNativeSeparators(path));
}

// For example, "a\nb" becomes the body "a\rb\r", which encodes to "mailto:?body=a%0Db%0D". The
// last line also gets its \r, so an empty text gives "%0D". Percent-encoding leaves only ASCII, so
// fromLatin1 loses nothing.
QString Textboard::emailTarget(const QString &plainText)
{
    QString body;
    const QStringList lines = plainText.split(u'\n');
    for (const QString &line : lines)
        body += line + u'\r';
    return QStringLiteral("mailto:?body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

void Textboard::generateEmail()
{
    // Without a shell, the command does nothing.
    if (m_shell)
        m_shell->open(emailTarget(m_editor->document()->toPlainText()));
}

void Textboard::mergeFormat(const QTextCharFormat &format)
{
    // The selection takes the format; without one, the text typed next does.
    m_editor->mergeCurrentCharFormat(format);
}

void Textboard::chooseColor()
{
    // The dialog opens on the current text colour. Cancelling returns an invalid colour, and then
    // nothing changes.
    const QColor color = QColorDialog::getColor(m_editor->textColor(), this, tr("Text Colour"));
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(color);
    mergeFormat(format);
}

void Textboard::stepFontSize(int step)
{
    // The point size is 0 when the format sets none. The editor's font is set in pixels, so its
    // point size comes from QFontInfo: at 96 dots per inch, 13 pixels are 9.75 points, which round
    // to 10, so one step larger gives 11.
    double points = m_editor->currentCharFormat().fontPointSize();
    if (points <= 0)
        points = QFontInfo(m_editor->document()->defaultFont()).pointSizeF();
    QTextCharFormat format;
    // The size is rounded before the step and kept between 4 and 96 points.
    format.setFontPointSize(qBound(4.0, double(qRound(points)) + step, 96.0));
    mergeFormat(format);
}

void Textboard::showFormat(const QTextCharFormat &format)
{
    // Any weight from DemiBold up shows Bold as checked. setChecked does not emit triggered, so
    // this does not merge the format again.
    m_bold->setChecked(format.fontWeight() >= QFont::DemiBold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    m_strike->setChecked(format.fontStrikeOut());
}
