#pragma once

#include <QString>
#include <QStringList>

// One button of the command tool bar: an icon reference (file and index as
// decimal text, both may be empty), a name shown as text and tip, and the
// command names its click runs. The name "|" makes it a separator.
class CToolCommand
{
public:
    static inline const QString SeparatorName = QStringLiteral("|");

    CToolCommand() = default;
    CToolCommand(const QString &name, const QStringList &commands, const QString &iconFile,
        const QString &iconIndex)
        : m_iconFile(iconFile), m_iconIndex(iconIndex), m_name(name), m_commands(commands)
    { }
    static CToolCommand Separator() { return {SeparatorName, {SeparatorName}, {}, {}}; }

    bool IsSeparator() const { return m_name == SeparatorName; }
    // The icon index as a number: empty or non-numeric text counts as 0.
    int IconIndexNumber() const;

    QString m_iconFile;
    QString m_iconIndex;
    QString m_name;
    QStringList m_commands;
};
