#pragma once

#include "CViewSetting.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CIniFile;

// The per-folder view settings, keyed by the folder's parsing name (exactly:
// "/a/Foo" and "/a/foo" are two folders), plus "<DefaultViewSetting>".
// Entries keep the order they were added in, so saved files are stable.
class CViewSettingManager
{
public:
    static const QString &DefaultKey();
    static QString FileName() { return QStringLiteral("KRView_ViewSetting.ini"); }

    // The store of the loaded plug-in: set by InitializeDLL, cleared by
    // TerminationDLL.
    static CViewSettingManager *Instance();
    static void SetInstance(CViewSettingManager *manager);

    // The folder's own setting, else the default one (made if missing).
    CViewSetting &Lookup(const QString &folder);
    // The setting under key, made with the defaults if missing.
    CViewSetting &GetOrCreate(const QString &key);
    const CViewSetting *Find(const QString &key) const;
    QStringList Keys() const;

    // Adds one entry per section not yet in the store; existing entries keep
    // their values.
    void Load(const CIniFile &ini);
    // Writes the entries worth keeping into ini: the default one and those
    // whose folder still exists. Entries whose key the file cannot hold are
    // skipped; the rest are still written.
    using ExistsFunction = std::function<bool(const QString &key)>;
    void Save(CIniFile &ini, const ExistsFunction &exists) const;

    // False when the file could not be read; it is then never replaced.
    bool LoadFile(const QString &path);
    // Replaces the file in one step; on failure the old file stays.
    bool SaveFile(const QString &path) const;

    // Whether an item can still be made from a stored key.
    static bool FolderExists(const QString &key);

private:
    struct Entry
    {
        QString key;
        std::unique_ptr<CViewSetting> setting;
    };
    std::vector<Entry> m_entries;
    QHash<QString, size_t> m_index;
    bool m_unreadable = false;
};
