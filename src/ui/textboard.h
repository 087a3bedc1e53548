#pragma once

#include "notes/daylog.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class QAction;
class QMenu;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolBar;
class Clock;
class Shell;

// The textboard: a free-form rich-text notepad of the day (the editor Memo1) under a small
// formatting bar, and the commands of the "Textboard" menu. It holds the day log it was
// loaded from (notes/daylog.h); the owner says when to load and save, and which file.
class Textboard : public QWidget
{
    Q_OBJECT

public:
    explicit Textboard(QWidget *parent = nullptr);

    QTextEdit *editor() const { return m_editor; }
    QTextDocument *document() const;

    // Where "Generate Email From Textboard" sends its mailto: target.
    void setShell(Shell *shell) { m_shell = shell; }
    // Where printing writes Textboard.pdf when the system has no default printer.
    void setPdfFolder(const QString &folder) { m_pdfFolder = folder; }
    // Where "Open Day Log..." finds the day logs (Logs/ under programFolder, which ends with a
    // separator) and what today is; until then the command is disabled.
    void setDayLogs(const QString &programFolder, const Clock *clock);

    // The day log: see DayLog. Each returns the lines for the message pad; a file that cannot
    // be read or written throws FileError.
    QStringList loadDayLog(const QString &path) { return m_dayLog.load(*document(), path); }
    QStringList saveDayLog(const QString &path) { return m_dayLog.save(*document(), path); }

    // Adds the "Textboard" menu's commands to menu: Undo, a separator, Cut, Copy, Paste,
    // Delete, Clear, a separator, Print, Generate Email From Textboard, a separator, Open Day
    // Log...
    void fillMenu(QMenu *menu);

    // The commands, also reachable through the menu's actions.
    void clear();
    void deleteSelection();
    void print();
    void generateEmail();
    // Asks for a day (DayLogPicker) and shows its log in the day log window of this window.
    void openDayLog();

    // The e-mail target for the textboard's text: every line followed by a carriage return,
    // percent-encoded as the body of a mailto: address without recipient.
    static QString emailTarget(const QString &plainText);

signals:
    // Printing went to a PDF file because there is no default printer.
    void printedToFile(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeAction(const char *objectName, const QString &caption);
    void mergeFormat(const QTextCharFormat &format);
    void chooseColor();
    void stepFontSize(int step);
    void showFormat(const QTextCharFormat &format);

    QTextEdit *m_editor;
    QToolBar *m_toolBar;
    Shell *m_shell = nullptr;
    QString m_pdfFolder;
    QString m_programFolder;
    const Clock *m_clock = nullptr;
    DayLog m_dayLog;

    // The formatting bar's keys, which the editor takes for itself.
    QList<std::pair<QKeySequence, QAction *>> m_keys;
    QAction *m_bold;
    QAction *m_italic;
    QAction *m_underline;
    QAction *m_strike;
    QAction *m_color;
    QAction *m_larger;
    QAction *m_smaller;

    QAction *m_undo;
    QAction *m_cut;
    QAction *m_copy;
    QAction *m_paste;
    QAction *m_delete;
    QAction *m_clear;
    QAction *m_print;
    QAction *m_email;
    QAction *m_openDayLog;
};
