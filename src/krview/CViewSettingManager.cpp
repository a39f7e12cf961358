/*
 * Holds view settings in a vector of entries, with a hash from each key to its position in that
 * vector, and moves them to and from an ini file that has one section per key. Lookups go through
 * the hash, and a folder without an entry gets the shared default one, made on demand. Load and
 * Save handle the same five values per section, and LoadFile and SaveFile wrap them with the file
 * access. A failed LoadFile sets a flag that makes SaveFile refuse until a later load succeeds.
 */
#include "CViewSettingManager.h"

#include "platform/CIniFile.h"
#include "platform/CProfile.h"
#include "shellkit/core/CShellNamespace.h"

#include <QDebug>

namespace {
CViewSettingManager *g_manager = nullptr;

const QString kListIcon = QStringLiteral("ListIcon");
const QString kListView = QStringLiteral("ListView");
const QString kThumbnailSize = QStringLiteral("ThumbnailSize");
const QString kTreeHide = QStringLiteral("TreeHide");
const QString kTreeWidth = QStringLiteral("TreeWidth");
} // namespace

const QString &CViewSettingManager::DefaultKey()
{
    static const QString key = QStringLiteral("<DefaultViewSetting>");
    return key;
}

CViewSettingManager *CViewSettingManager::Instance()
{
    return g_manager;
}

// Only stores the pointer: an earlier manager is not deleted here. InitializeDLL creates the
// object and TerminationDLL deletes it after clearing this.
void CViewSettingManager::SetInstance(CViewSettingManager *manager)
{
    g_manager = manager;
}

// Without an own entry the result refers to the shared default, so writing through it changes
// every folder that falls back to it. Use GetOrCreate to give one folder its own setting.
CViewSetting &CViewSettingManager::Lookup(const QString &folder)
{
    const auto found = m_index.constFind(folder);
    if (found != m_index.constEnd())
        return *m_entries[*found].setting;
    return GetOrCreate(DefaultKey());
}

CViewSetting &CViewSettingManager::GetOrCreate(const QString &key)
{
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd())
        return *m_entries[*found].setting;
    // The size before the push is the new entry's position: with three entries stored, the key
    // maps to 3. Entries are never removed or reordered, so positions stay right, and the settings
    // live behind unique_ptr, so references handed out earlier survive the vector's growth.
    m_index.insert(key, m_entries.size());
    m_entries.push_back({key, std::make_unique<CViewSetting>()});
    return *m_entries.back().setting;
}

const CViewSetting *CViewSettingManager::Find(const QString &key) const
{
    const auto found = m_index.constFind(key);
    return found != m_index.constEnd() ? m_entries[*found].setting.get() : nullptr;
}

QStringList CViewSettingManager::Keys() const
{
    QStringList keys;
    for (const Entry &entry : m_entries)
        keys.append(entry.key);
    return keys;
}

void CViewSettingManager::Load(const CIniFile &ini)
{
    const QStringList sections = ini.SectionNames();
    for (const QString &section : sections) {
        if (m_index.contains(section))
            continue;
        CViewSetting setting;
        int treeHide = 0;
        // The texts passed here equal the initialisers in CViewSetting, so change the two
        // together.
        CProfile::ReadInt(ini, section, kListIcon, QStringLiteral("0"), setting.listIcon);
        CProfile::ReadInt(ini, section, kListView, QStringLiteral("1"), setting.listView);
        CProfile::ReadInt(
            ini, section, kThumbnailSize, QStringLiteral("64"), setting.thumbnailSize);
        CProfile::ReadInt(ini, section, kTreeHide, QStringLiteral("0"), treeHide);
        CProfile::ReadInt(ini, section, kTreeWidth, QStringLiteral("220"), setting.treeWidth);
        // Any non-zero number counts as hidden: a stored 2 becomes true and is written back as 1.
        setting.treeHide = treeHide != 0;
        GetOrCreate(section) = setting;
    }
}

void CViewSettingManager::Save(CIniFile &ini, const ExistsFunction &exists) const
{
    for (const Entry &entry : m_entries) {
        if (!entry.setting)
            continue;
        // The default key names no folder, so it skips the existence test. An empty function is
        // checked before the call, since calling it would throw; only the default entry is then
        // written.
        if (entry.key != DefaultKey() && !(exists && exists(entry.key)))
            continue;
        if (!CIniFile::IsValidSectionName(entry.key)) {
            qWarning().noquote() << "view setting not saved, unusable folder name:" << entry.key;
            continue;
        }
        const CViewSetting &setting = *entry.setting;
        CProfile::WriteInt(ini, entry.key, kListIcon, setting.listIcon);
        CProfile::WriteInt(ini, entry.key, kListView, setting.listView);
        CProfile::WriteInt(ini, entry.key, kTreeHide, setting.treeHide ? 1 : 0);
        CProfile::WriteInt(ini, entry.key, kThumbnailSize, setting.thumbnailSize);
        CProfile::WriteInt(ini, entry.key, kTreeWidth, setting.treeWidth);
    }
}

bool CViewSettingManager::LoadFile(const QString &path)
{
    CIniFile ini;
    const bool ok = ini.Load(path);
    m_unreadable = !ok;
    Load(ini);
    return ok;
}

bool CViewSettingManager::SaveFile(const QString &path) const
{
    // What could not be read is not replaced by what the store holds.
    if (m_unreadable)
        return false;
    // The file holds nothing but this store: build it afresh and replace the
    // old one at once, so a failed save leaves the previous settings intact.
    CIniFile ini;
    Save(ini, &FolderExists);
    return ini.SaveAs(path);
}

bool CViewSettingManager::FolderExists(const QString &key)
{
    return CShellNamespace::PathToItem(key).has_value();
}
