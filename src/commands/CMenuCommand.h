#pragma once

#include <QHash>
#include <QString>

class QMenu;

// The table behind a context menu: item id (from 1) to its label and to the
// command name run for it. Ids not in a table give empty text.
class CMenuCommand
{
public:
    void Add(unsigned id, const QString &label, const QString &command = QString());
    QString Label(unsigned id) const { return m_labels.value(id); }
    QString Command(unsigned id) const { return m_commands.value(id); }
    // Appends an item per id in ascending order (labels are menu texts, so
    // "&" marks the access key), each action carrying its id as data.
    void FillMenu(QMenu &menu) const;

private:
    QHash<unsigned, QString> m_labels;
    QHash<unsigned, QString> m_commands;
};
