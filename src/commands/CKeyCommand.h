#pragma once

#include <QString>
#include <QStringList>

// One binding of a key or gesture string: a display name and the command
// names it runs, in order.
class CKeyCommand
{
public:
    explicit CKeyCommand(const QString &name) : m_name(name) { }

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QStringList &Commands() { return m_commands; }
    const QStringList &Commands() const { return m_commands; }

private:
    QString m_name;
    QStringList m_commands;
};
