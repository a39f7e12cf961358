/*
 * Moves the frame's settings between a CIniFile and the members of CFrameSettings. One table ties
 * each section and key to a member, and Load and Save both walk it, so a new row is read and
 * written without further code. Save only changes the CIniFile object it is given; writing that to
 * disk is left to the caller.
 */
#include "CFrameSettings.h"

#include "platform/CIniFile.h"
#include "platform/CProfile.h"

#include <variant>

namespace {

// One row per key, in file order. The section for group tabs is spelt
// "GruopTab" and the launcher key "LauncheBar" in every existing file.
struct Key
{
    // Converted with fromLatin1 in both directions, so the names have to stay within Latin-1.
    const char *section;
    const char *key;
    const char *defaultText; // passed to the read; "" leaves the member as it is
    // The type held here also picks the format: an int member goes through ReadInt and WriteInt, a
    // QColor member through ReadColor and WriteColor. Another member type needs a new alternative
    // here and a branch in both Load and Save.
    std::variant<int CFrameSettings::*, QColor CFrameSettings::*> member;
};

// A key name is unique only within its section: UseDefaultColor, TabTextColor and TabBkColor each
// occur under both Tab and GruopTab, with different members.
const Key keys[] = {
    {"Singleton", "Singleton", "", &CFrameSettings::m_singleton},
    {"Tab", "UseDefaultColor", "", &CFrameSettings::m_tabUseDefaultColor},
    {"Tab", "ActiveTabTextColor", "", &CFrameSettings::m_activeTabTextColor},
    {"Tab", "ActiveTabBkColor", "", &CFrameSettings::m_activeTabBkColor},
    {"Tab", "TabTextColor", "", &CFrameSettings::m_tabTextColor},
    {"Tab", "TabBkColor", "", &CFrameSettings::m_tabBkColor},
    {"Tab", "AutoNameChange", "", &CFrameSettings::m_autoNameChange},
    {"Tab", "Width", "", &CFrameSettings::m_tabWidth},
    {"GruopTab", "AutoColor", "", &CFrameSettings::m_groupAutoColor},
    {"GruopTab", "UseDefaultColor", "", &CFrameSettings::m_groupUseDefaultColor},
    {"GruopTab", "TabBkColor", "", &CFrameSettings::m_groupTabBkColor},
    {"GruopTab", "TabTextColor", "", &CFrameSettings::m_groupTabTextColor},
    {"Location", "DockingWindow", "", &CFrameSettings::m_dockingWindowTop},
    {"Location", "GroupTab", "", &CFrameSettings::m_groupTabTop},
    {"Location", "Tab", "", &CFrameSettings::m_tabTop},
    {"FolderWindow", "DriveBar", "3", &CFrameSettings::m_folderDriveBar},
    {"FavoriteWindow", "LauncheBar", "0", &CFrameSettings::m_favoriteLauncherBar},
    {"FolderWindow", "ShowButton", "1", &CFrameSettings::m_folderShowButton},
    {"Shell", "ShowAllObjects", "", &CFrameSettings::m_showAllObjects},
    {"Shell", "ShowInfoTip", "", &CFrameSettings::m_showInfoTip},
};

} // namespace

void CFrameSettings::Load(const CIniFile &ini)
{
    for (const Key &k : keys) {
        const QString section = QString::fromLatin1(k.section);
        const QString key = QString::fromLatin1(k.key);
        const QString defaultText = QString::fromLatin1(k.defaultText);
        // get_if gives a pointer to the stored member pointer, or null when the row holds a
        // colour. Hence the two stars: one fetches the member pointer, the other applies it to
        // this object.
        if (auto intMember = std::get_if<int CFrameSettings::*>(&k.member))
            CProfile::ReadInt(ini, section, key, defaultText, this->**intMember);
        else
            CProfile::ReadColor(ini, section, key, defaultText,
                this->*std::get<QColor CFrameSettings::*>(k.member));
    }
}

// Writes each row whatever its value, without using defaultText. Returns false if at least one
// write failed.
bool CFrameSettings::Save(CIniFile &ini) const
{
    bool ok = true;
    for (const Key &k : keys) {
        const QString section = QString::fromLatin1(k.section);
        const QString key = QString::fromLatin1(k.key);
        // The write stands to the left of &&, so it runs even after an earlier failure. If the
        // second row fails, the remaining 18 of the 20 are still written and the result stays
        // false.
        if (auto intMember = std::get_if<int CFrameSettings::*>(&k.member))
            ok = CProfile::WriteInt(ini, section, key, this->**intMember) && ok;
        else
            ok = CProfile::WriteColor(
                     ini, section, key, this->*std::get<QColor CFrameSettings::*>(k.member))
                && ok;
    }
    return ok;
}
