#pragma once

#include <QDialog>

#include <array>
#include <map>

struct Settings;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QFontComboBox;
class QLineEdit;
class QTabWidget;

// The settings window ("Service" > "Options..."): the settings of vexilor.ini a user changes,
// on the pages General, Tasks, Reminders and sounds, Day start and Notebooks, each with a line
// saying what it does. It only shows and collects values: the caller applies what applyTo()
// gives when the window is accepted ("OK", Return); "Cancel" or Esc leaves everything as it
// was. Each editor is named after its key (fRemindSnd: "fRemindSndBox", sEngine:
// "sEngineEdit", iLanguage: "iLanguageCombo").
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(const Settings &settings, QWidget *parent = nullptr);

    // Writes the values shown into the keys this window holds; the other fields stay.
    void applyTo(Settings &settings) const;

    QTabWidget *pages() const { return m_pages; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *addPage(const QString &objectName, const QString &title);
    QCheckBox *addCheck(QWidget *page, const QString &key, const QString &caption, const QString &explanation);
    void addRow(QWidget *page, const QString &caption, QWidget *editor, const QString &explanation);
    void addExplanation(QWidget *page, const QString &text);
    void chooseDayFolderBase();

    QTabWidget *m_pages = nullptr;
    std::map<QWidget *, QWidget *> m_firstEditor; // page -> its first setting
    // General
    QComboBox *m_language = nullptr;
    QFontComboBox *m_font = nullptr;
    QString m_fontShown; // the family shown for fontName, which the desktop may lack
    QLineEdit *m_fromWhom = nullptr;
    // Tasks
    QCheckBox *m_autoRemind = nullptr;
    QCheckBox *m_autoDeleteDone = nullptr;
    QCheckBox *m_hLines = nullptr;
    QCheckBox *m_vLines = nullptr;
    // Reminders and sounds
    QComboBox *m_notifyBy = nullptr;
    QSpinBox *m_archiveDays = nullptr;
    QCheckBox *m_sounds = nullptr; // fEnableSounds and fStartUpSnd together
    QCheckBox *m_remindSnd = nullptr;
    std::array<QCheckBox *, 4> m_tickSnd{}; // :00, :15, :30, :45
    // Day start
    QCheckBox *m_clearPad = nullptr;
    QCheckBox *m_clearBoard = nullptr;
    QCheckBox *m_analyzeCalendar = nullptr;
    QCheckBox *m_analyzeContacts = nullptr;
    QCheckBox *m_muteExpired = nullptr;
    QCheckBox *m_shiftMuted = nullptr;
    QCheckBox *m_timeMarks = nullptr;
    std::array<QCheckBox *, 24> m_timeMarkHours{};
    // Notebooks
    QLineEdit *m_engine = nullptr;
    QLineEdit *m_dayFolderBase = nullptr;
};
