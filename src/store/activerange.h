#pragma once

#include <QDate>
#include <QObject>

// The day or days selected in the month calendar: new, cloned, pasted and loaded tasks take
// their dates from it. It never narrows the task list.
class ActiveRange : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    void set(const QDate &start, const QDate &end)
    {
        if (start == m_start && end == m_end)
            return;
        m_start = start;
        m_end = end;
        emit changed(m_start, m_end);
    }

signals:
    void changed(const QDate &start, const QDate &end);

private:
    QDate m_start;
    QDate m_end;
};
