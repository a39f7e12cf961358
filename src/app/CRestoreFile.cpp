/*
 * Saves group tabs and their folder paths as an INI document and reads them back. Write numbers
 * sections and keys from 1, and Read counts up the same way until one is missing, so both rely on
 * the names made by SectionName and TabKey.
 */
#include "CRestoreFile.h"

#include "platform/CIniFile.h"

#include <QDebug>

QString CRestoreFile::SectionName(int number)
{
    // Two digits are a minimum: 1 gives GroupTab01, 100 gives GroupTab100.
    return QStringLiteral("GroupTab%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString CRestoreFile::TabKey(int number)
{
    return QStringLiteral("Tab%1").arg(number, 2, 10, QLatin1Char('0'));
}

bool CRestoreFile::Write(const QString &path, const QList<Group> &groups)
{
    // A new document: whatever the old file held is replaced as a whole, and
    // only once the new one is complete.
    CIniFile ini;
    int g = 0;
    for (const Group &group : groups) {
        QStringList paths;
        for (const QString &tab : group.paths) {
            if (!tab.isEmpty() && CIniFile::IsValidValue(tab))
                paths.append(tab);
        }
        if (paths.isEmpty())
            continue;
        const QString section = SectionName(++g);
        // Set even when the name cannot be stored, because Read ends at the first section without
        // this key and would lose the later groups too.
        ini.SetValue(section, QStringLiteral("GroupTabName"),
            CIniFile::IsValidValue(group.name) ? group.name : QString());
        for (qsizetype t = 0; t < paths.size(); ++t)
            ini.SetValue(section, TabKey(int(t) + 1), paths[t]);
    }
    return ini.SaveAs(path);
}

QList<CRestoreFile::Group> CRestoreFile::Read(const QString &path)
{
    QList<Group> groups;
    CIniFile ini;
    if (!ini.Load(path)) {
        qWarning().noquote() << "Kestrune: the restore file could not be read:" << path;
        return groups;
    }
    for (int g = 1;; ++g) {
        const QString section = SectionName(g);
        bool found = false;
        Group group{ini.Value(section, QStringLiteral("GroupTabName"), QString(), &found), {}};
        if (!found)
            break;
        for (int t = 1;; ++t) {
            const QString tab = ini.Value(section, TabKey(t));
            if (tab.isEmpty())
                break;
            group.paths.append(tab);
        }
        // A section with a name but no tabs still gives a group, with an empty path list.
        groups.append(group);
    }
    return groups;
}
