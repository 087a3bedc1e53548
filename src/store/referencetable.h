#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// A reference table (states, types, events, priorities) read into memory once: its rows
// ordered by name for pick lists, and a lookup by whole 10-character key for the list's
// display fields, so no row of the task list ever costs a query.
class ReferenceTable
{
public:
    struct Row
    {
        QString key;
        QString name;
        QString mark;
    };

    // Reads "select * from <table> order by name". Throws StoreError on an engine error.
    void load(QSqlDatabase &db, const QString &table);
    void clear();

    const QString &tableName() const { return m_table; }
    bool isOpen() const { return m_open; }
    const QList<Row> &rows() const { return m_rows; }

    // Name and mark of a key; a key with no row gives the empty text.
    QString name(const QString &key) const;
    QString mark(const QString &key) const;
    bool contains(const QString &key) const { return m_byKey.contains(key); }

private:
    QString m_table;
    bool m_open = false;
    QList<Row> m_rows;
    QHash<QString, qsizetype> m_byKey;
};
