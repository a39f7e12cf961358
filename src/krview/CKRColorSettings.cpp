/*
 * Holds two lists of name and colour pairs, one for file states and one for extensions, and moves
 * them between memory and an ini file. Load rebuilds both lists, the setters change them in memory
 * only, and nothing reaches the disk until SaveFile runs. A fixed table supplies the state names,
 * their order and their defaults, and all list access goes through findKey and setColor, which
 * keep each key unique.
 */
#include "CKRColorSettings.h"

#include "platform/CIniFile.h"
#include "platform/CProfile.h"

namespace {
CKRColorSettings *g_colors = nullptr;

const QString kStateSection = QStringLiteral("StateColor");
const QString kExtensionSection = QStringLiteral("ExtensionColor");

// The name doubles as the ini key, so changing one detaches the value already saved under it. The
// fallback also answers StateColor when nothing has been stored for the name.
struct StateDefault
{
    const char *name;
    const char *defaultText;
    QColor fallback;
};

const std::vector<StateDefault> &stateDefaults()
{
    static const std::vector<StateDefault> table = {
        {"DefaultTextColor", "000,000,000", QColor(0, 0, 0)},
        {"DefaultBackColor", "", QColor(255, 255, 255)},
        {"EncryptedColor", "000,128,000", QColor(0, 128, 0)},
        {"CompressedColor", "000,000,255", QColor(0, 0, 255)},
        {"ReadOnlyColor", "255,150,150", QColor(255, 150, 150)},
        {"GhostedColor", "150,150,150", QColor(150, 150, 150)},
        {"CopyColor", "000,000,000", QColor(0, 0, 0)},
        {"CutColor", "170,170,170", QColor(170, 170, 170)},
        {"NewContentColor", "255,000,000", QColor(255, 0, 0)},
    };
    return table;
}

int findKey(const CKRColorSettings::ExtensionColorList &list, const QString &key)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].first == key)
            return i;
    }
    return -1;
}

// Replaces in place, so a key keeps its first position and its last colour: setting a to red, b to
// blue, then a to green leaves a green, b blue.
void setColor(CKRColorSettings::ExtensionColorList &list, const QString &key, const QColor &color)
{
    const int i = findKey(list, key);
    if (i >= 0)
        list[i].second = color;
    else
        list.append({key, color});
}
} // namespace

CKRColorSettings *CKRColorSettings::Instance()
{
    return g_colors;
}

void CKRColorSettings::SetInstance(CKRColorSettings *settings)
{
    g_colors = settings;
}

const QStringList &CKRColorSettings::StateNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const StateDefault &state : stateDefaults())
            list.append(QString::fromLatin1(state.name));
        return list;
    }();
    return names;
}

// False before the first Load or SetStateColor for this name, even where StateColor would still
// return a table fallback.
bool CKRColorSettings::HasStateColor(const QString &name) const
{
    return findKey(m_stateColors, name) >= 0;
}

// Looks in the stored list first, then in the table of defaults; a name found in neither gives
// black.
QColor CKRColorSettings::StateColor(const QString &name) const
{
    const int i = findKey(m_stateColors, name);
    if (i >= 0)
        return m_stateColors[i].second;
    for (const StateDefault &state : stateDefaults()) {
        if (name == QLatin1String(state.name))
            return state.fallback;
    }
    return QColor(0, 0, 0);
}

void CKRColorSettings::SetStateColor(const QString &name, const QColor &color)
{
    setColor(m_stateColors, name, color);
}

// On a miss the caller's colour is left untouched, so it can be preset with a default.
bool CKRColorSettings::ExtensionColor(const QString &extension, QColor &color) const
{
    const int i = findKey(m_extensionColors, extension);
    if (i < 0)
        return false;
    color = m_extensionColors[i].second;
    return true;
}

void CKRColorSettings::SetExtensionColor(const QString &extension, const QColor &color)
{
    setColor(m_extensionColors, extension, color);
}

void CKRColorSettings::SetExtensionColors(const ExtensionColorList &colors)
{
    m_extensionColors.clear();
    // Goes through setColor rather than copying the list, so duplicate keys in the input collapse
    // into one entry.
    for (const auto &entry : colors)
        setColor(m_extensionColors, entry.first, entry.second);
}

void CKRColorSettings::Load(const CIniFile &ini)
{
    m_stateColors.clear();
    for (const StateDefault &state : stateDefaults()) {
        QColor color = state.fallback;
        const QString name = QString::fromLatin1(state.name);
        // The result is not tested: every table name gets an entry either way, so HasStateColor is
        // true for all nine after a load.
        CProfile::ReadColor(
            ini, kStateSection, name, QString::fromLatin1(state.defaultText), color);
        m_stateColors.append({name, color});
    }

    m_extensionColors.clear();
    const QStringList keys = ini.KeyNames(kExtensionSection);
    for (const QString &key : keys) {
        QColor color;
        // A value that is no colour text (wrong length) is dropped.
        if (CProfile::ReadColor(ini, kExtensionSection, key, QStringLiteral("000,000,000"), color))
            setColor(m_extensionColors, key, color);
    }
}

void CKRColorSettings::Save(CIniFile &ini) const
{
    // Only names from the table are written; a colour set under another name lasts until the next
    // Load. A table name with no stored colour leaves the ini's existing value alone.
    for (const QString &name : StateNames()) {
        const int i = findKey(m_stateColors, name);
        if (i >= 0)
            CProfile::WriteColor(ini, kStateSection, name, m_stateColors[i].second);
    }
    // Repeats until no section of that name is left, as a file may hold several. Without the
    // removal, extensions dropped from the list would come back at the next load.
    while (ini.RemoveSection(kExtensionSection)) { }
    for (const auto &entry : m_extensionColors)
        CProfile::WriteColor(ini, kExtensionSection, entry.first, entry.second);
}

bool CKRColorSettings::LoadFile(const QString &path)
{
    CIniFile ini;
    const bool ok = ini.Load(path);
    // Runs even when the file could not be loaded, so the previous colours are replaced in either
    // case and the return value alone reports the failure.
    Load(ini);
    return ok;
}

bool CKRColorSettings::SaveFile(const QString &path) const
{
    CIniFile ini;
    // An unreadable file is not replaced: its other sections would be lost.
    if (!ini.Load(path))
        return false;
    Save(ini);
    return ini.Save();
}
