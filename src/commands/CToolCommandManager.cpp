/*
 * Keeps an ordered list of owned tool commands and copies it to and from numbered keys in one INI
 * section. The position in the list is the number in the key, so an insert, removal or swap
 * renumbers the stored entries at the next save. Loading appends entries until the numbering ends.
 * Saving first compares the section with the list and rewrites it only when they differ. Both
 * directions build key names with the same helper, so what one writes the other finds.
 */
#include "CToolCommandManager.h"

#include "commands/CKeyCommandManager.h"
#include "platform/CIniFile.h"
#include "platform/CSettingsLocation.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcToolCommands, "kr.toolcommands")

namespace {

QString Key(const char *name, int index)
{
    // Key("IconFile", 2) gives "IconFile_2".
    return QString::asprintf("%s_%d", name, index);
}

QString IniPath()
{
    return CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
}

} // namespace

CToolCommand *CToolCommandManager::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_commands[size_t(index)].get();
}

void CToolCommandManager::Add(const CToolCommand &command)
{
    m_commands.push_back(std::make_unique<CToolCommand>(command));
}

bool CToolCommandManager::InsertAt(int index, const CToolCommand &command)
{
    // An index equal to GetSize() is valid here and appends: with three entries, 0 to 3 are
    // accepted.
    if (index < 0 || index > GetSize())
        return false;
    m_commands.insert(m_commands.begin() + index, std::make_unique<CToolCommand>(command));
    return true;
}

bool CToolCommandManager::RemoveAt(int index)
{
    if (!GetAt(index))
        return false;
    m_commands.erase(m_commands.begin() + index);
    return true;
}

bool CToolCommandManager::Swap(int a, int b)
{
    if (!GetAt(a) || !GetAt(b))
        return false;
    // Only the owning pointers change places, so a pointer from GetAt() stays valid and follows
    // its command to the new position.
    std::swap(m_commands[size_t(a)], m_commands[size_t(b)]);
    return true;
}

bool CToolCommandManager::LoadToolCommands(const QString &path)
{
    CIniFile ini;
    if (!ini.Load(path)) {
        qCWarning(lcToolCommands).noquote() << "the tool commands could not be read:" << path;
        return false;
    }
    for (int i = 0;; ++i) {
        const QString name = ini.Value(Section, Key("Name", i));
        if (name.isEmpty())
            break;
        const QStringList commands
            = CKeyCommandManager::SplitCommands(ini.Value(Section, Key("Command", i)));
        if (commands.isEmpty())
            break;
        // The list is not cleared first, so loading twice without RemoveAll() doubles the entries.
        Add(CToolCommand(name, commands, ini.Value(Section, Key("IconFile", i)),
            ini.Value(Section, Key("IconIndex", i))));
    }
    return true;
}

bool CToolCommandManager::Matches(const CIniFile &ini) const
{
    // The section as this manager would write it: nothing to save, and the
    // file keeps its layout.
    if (ini.KeyNames(Section).size() != 4 * qsizetype(m_commands.size()))
        return false;
    // The count above rules out leftover keys (two commands need exactly 8); the values still have
    // to be compared one by one.
    for (int j = 0; j < GetSize(); ++j) {
        const CToolCommand &c = *m_commands[size_t(j)];
        if (ini.Value(Section, Key("Name", j)) != c.m_name
            || ini.Value(Section, Key("IconFile", j)) != c.m_iconFile
            || ini.Value(Section, Key("IconIndex", j)) != c.m_iconIndex
            || ini.Value(Section, Key("Command", j))
                != CKeyCommandManager::JoinCommands(c.m_commands))
            return false;
    }
    return true;
}

bool CToolCommandManager::SaveToolCommands(const QString &path) const
{
    CIniFile ini;
    // The file is read even though the section is replaced, because the save has to carry its
    // other sections along.
    if (!ini.Load(path)) {
        qCWarning(lcToolCommands).noquote() << "the tool commands could not be read:" << path;
        return false;
    }
    // Taken before the removal below, since the check after the loop needs to know whether there
    // was a section to remove.
    const bool hadSection = ini.SectionNames().contains(Section);
    if (hadSection && Matches(ini))
        return true;
    // Every "ToolBar" header goes: a second one would be read first next time.
    while (ini.RemoveSection(Section)) { }
    int j = 0;
    for (const auto &command : m_commands) {
        const bool ok = ini.SetValue(Section, Key("Name", j), command->m_name)
            && ini.SetValue(Section, Key("IconFile", j), command->m_iconFile)
            && ini.SetValue(Section, Key("IconIndex", j), command->m_iconIndex)
            && ini.SetValue(
                Section, Key("Command", j), CKeyCommandManager::JoinCommands(command->m_commands));
        // Until Save() runs the changes exist only in memory, so returning here leaves the file
        // untouched.
        if (!ok) {
            qCWarning(lcToolCommands).noquote()
                << "the tool command" << command->m_name << "cannot be stored; nothing was written";
            return false;
        }
        ++j;
    }
    // Nothing was removed and nothing added, so an empty manager does not cause a write.
    if (!hadSection && j == 0)
        return true;
    if (!ini.Save()) {
        qCWarning(lcToolCommands).noquote() << "the tool commands could not be saved:" << path;
        return false;
    }
    return true;
}

void CToolCommandManager::LoadSettings()
{
    LoadToolCommands(IniPath());
}

bool CToolCommandManager::SaveSettings()
{
    return SaveToolCommands(IniPath());
}
