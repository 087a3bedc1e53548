/*
 * A line edit that reads a typed date and offers a month calendar in a popup to pick one. The
 * trailing action, Alt+Down and F4 all lead to showCalendar, which builds the popup and its
 * calendar on first use and keeps them as children of the field. A picked day is written back
 * through setDate and reported by committed, as the end of editing is; typedDate reads the text
 * back and tells an empty field apart from text that is not a date.
 */
#include "ui/datefield.h"

#include "store/dmydate.h"
#include "ui/picturekit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QIcon calendarIcon()
{
    using namespace PictureKit;
    // A small calendar page with two rows of three squares placed inside the page's body; the
    // middle square of the lower row is red.
    return drawnIcon([](Canvas &c) {
        const QRectF body = calendarPage(c, QRectF(1.5, 2.5, 13, 12), kBlue);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                patch(c, QRectF(body.left() + 1.5 + col * 3.8, body.top() + 1.4 + row * 3.6, 2.2, 2.2),
                      row == 1 && col == 1 ? kRed : kLineGrey);
    });
}

} // namespace

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    // "dd.mm.yyyy" is the longest form it reads.
    setMaxLength(10);
    m_calendarAction = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    m_calendarAction->setObjectName(QStringLiteral("CalendarBtn"));
    m_calendarAction->setToolTip(tr("Pick the date from a calendar (Alt+Down)"));
    connect(m_calendarAction, &QAction::triggered, this, &DateField::showCalendar);
    // Enter, or leaving the field after a change, ends editing; it is reported as committed, the
    // same signal a picked day gives.
    connect(this, &QLineEdit::editingFinished, this, &DateField::committed);
}

void DateField::setDate(const QDate &date)
{
    setText(DmyDate::toText(date));
}

std::optional<QDate> DateField::typedDate() const
{
    // Text of blanks only counts as no date, not as a bad one.
    if (text().trimmed().isEmpty())
        return QDate();
    const QDate date = DmyDate::fromText(text());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void DateField::showCalendar()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("DateCalendarPopup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("DateCalendar"));
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        layout->addWidget(m_calendar);
        // A click on a day or Enter on it takes the day.
        const auto pick = [this](const QDate &date) {
            m_popup->hide();
            setDate(date);
            setFocus(Qt::PopupFocusReason);
            emit committed();
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
    }
    const std::optional<QDate> typed = typedDate();
    // Text that is not a date falls back to today, as an empty field does; without a setToday
    // function the system date is used.
    const QDate shown = typed && typed->isValid() ? *typed : m_today ? m_today() : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());

    // Sized before it is placed, so the height tested against the screen is the popup's real one.
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        // Kept on the screen: above the field when there is no room below it.
        const QRect area = s->availableGeometry();
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        // The max keeps the upper bound at or above the lower one, as std::clamp needs, when the
        // popup is wider than the screen area; the popup then sits at the area's left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    // Alt is tested as a mask, so Alt+Down also opens with other modifiers held; F4 opens only
    // with none. Either key is consumed and not passed on to the line edit.
    if ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))
        || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
