#pragma once

#include <QAction>
#include <QStringList>

// A button of the command tool bar: a copy of its tool command's list,
// run when clicked.
class CCommandToolButton : public QAction
{
    Q_OBJECT
public:
    CCommandToolButton(
        int commandId, const QString &name, const QStringList &commands, QObject *parent);

    int CommandId() const { return m_commandId; }
    const QStringList &Commands() const { return m_commands; }

private:
    int m_commandId;
    QStringList m_commands;
};
