/*
 * Converts the favourites tree to INI sections and back, and adds, locates and removes its
 * records. Loading creates records through AddEntry and AddChild without overwriting, so the first
 * of two records with the same name in a list wins. Saving first settles a section label for each
 * top-level record, then writes the whole tree into a fresh CIniFile. The tab operations use the
 * same creation methods, with the user's answer as the overwrite flag. LoadSettings records
 * whether the file could be read, and SaveSettings relies on that, so loading has to come first.
 */
#include "CFavoriteManager.h"

#include "bars/CPathExpansion.h"
#include "favorites/CFavoriteFolderData.h"
#include "favorites/CFavoriteGroupData.h"
#include "platform/CIniFile.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "platform/CSettingsLocation.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CStoredPath.h"

#include <QFile>
#include <QFileInfo>

#include <QSet>
#include <QStringList>

namespace {

// Names and comments are single lines in the file.
QString OneLine(QString text)
{
    // The pair goes first; otherwise "\r\n" would become two spaces instead of one.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(u'\r', u' ')
        .replace(u'\n', u' ');
}

QString Indexed(const char *key, int index)
{
    return QLatin1String(key) + u'_' + QString::number(index);
}

// The path as loaded. Text starting with "~" or a variable has "~",
// "$HOME", "${HOME}", "%HOME%" and "$XDG_<NAME>_DIR" (the user folders of
// user-dirs.dirs) expanded by the address bar's rule, so
// shipped defaults can name the user's folders; such a path that names no
// existing folder here gives none.
std::optional<QString> LoadedPath(const QString &stored)
{
    // What the store writes (paths and URIs) is never expanded: a folder
    // may be called "$HOME".
    if (stored.isEmpty() || !(stored[0] == u'~' || stored[0] == u'$' || stored[0] == u'%'))
        return CStoredPath::FromStored(stored);
    // Set when a known variable has no folder here. It stays set for the rest of the text, so one
    // missing folder rejects the whole path.
    bool unset = false;
    const QString expanded
        = CPathExpansion::Expand(stored, [&unset](const QString &name) -> std::optional<QString> {
              // For "XDG_MUSIC_DIR", 13 characters long, mid(4, 5) leaves "MUSIC" as the name to
              // look up. Other variable names are reported as unknown.
              QByteArray folder;
              if (name == u"HOME")
                  folder = CShellNamespace::HomePath();
              else if (name == u"XDG_DESKTOP_DIR")
                  folder = CShellNamespace::DesktopPath();
              else if (name.startsWith(u"XDG_") && name.endsWith(u"_DIR"))
                  folder = CShellNamespace::UserDir(name.mid(4, name.size() - 8).toLatin1());
              else
                  return std::nullopt;
              unset = unset || folder.isEmpty();
              return CShellName::FromBytes(folder);
          });
    // Expansion changed nothing, so the text only happens to start with one of these characters
    // and is read as an ordinary stored path.
    if (expanded == stored && !unset)
        return CStoredPath::FromStored(stored);
    // Only expanded text has to name an existing folder; the two returns above leave without this
    // test.
    if (unset || !QFileInfo(QFile::decodeName(CShellName::ToBytes(expanded))).isDir())
        return std::nullopt;
    return expanded;
}

} // namespace

CFavoriteData *CFavoriteManager::CreateEntry(int type, const QString &name, bool overwrite)
{
    if (type != 0 && type != 1)
        return nullptr;
    // Groups and folders share one set of names at the top level, so a folder's name also blocks a
    // new group.
    if (CFavoriteData *existing = FindByName(name)) {
        if (!overwrite)
            return nullptr;
        // The record keeps its position, children, comment and default flag; when the call comes
        // from AddEntry, only its path is replaced afterwards.
        if (existing->GetType() == type)
            return existing;
        // Dropping the result destroys the record with its children. Its replacement goes to the
        // end of the list, not to the old position.
        Take(IndexOf(existing));
    }
    std::unique_ptr<CFavoriteData> record;
    if (type == 0)
        record = std::make_unique<CFavoriteGroupData>();
    else
        record = std::make_unique<CFavoriteFolderData>();
    record->SetName(name);
    return Append(std::move(record));
}

CFavoriteData *CFavoriteManager::CreateChild(const QString &name, bool overwrite)
{
    if (CFavoriteData *existing = FindByName(name))
        return overwrite ? existing : nullptr;
    auto group = std::make_unique<CFavoriteGroupData>();
    group->SetName(name);
    return Append(std::move(group));
}

std::unique_ptr<CFavoriteData> CFavoriteManager::TakeRecord(
    CFavoriteData &root, const CFavoriteData *record)
{
    // Records are matched by address, not by name, because names may repeat in different lists.
    // The root itself is never a match.
    for (int i = 0; i < root.Count(); ++i) {
        if (root.At(i) == record)
            return root.Take(i);
        if (std::unique_ptr<CFavoriteData> found = TakeRecord(*root.At(i), record))
            return found;
    }
    return nullptr;
}

bool CFavoriteManager::RemoveRecord(CFavoriteData &root, const CFavoriteData *record)
{
    // The temporary owner dies at the end of this statement, and the record's subtree with it.
    return TakeRecord(root, record) != nullptr;
}

CFavoriteManager::Location CFavoriteManager::LocateRecord(
    const CFavoriteData &root, const CFavoriteData *record)
{
    for (int i = 0; i < root.Count(); ++i) {
        // The const is dropped because the caller gets the list in order to change it. A null list
        // in the result means not found.
        if (root.At(i) == record)
            return {const_cast<CFavoriteData *>(&root), i};
        const Location found = LocateRecord(*root.At(i), record);
        if (found.list)
            return found;
    }
    return {};
}

bool CFavoriteManager::LoadFavorites(const QString &file)
{
    CIniFile ini;
    if (!ini.Load(file))
        return false;
    for (const QString &section : ini.SectionNames()) {
        const QString name = ini.Value(section, QStringLiteral("Name"));
        if (name.isEmpty())
            continue;
        const QString typeText = ini.Value(section, QStringLiteral("Type"));
        if (typeText.isEmpty())
            continue;
        // Zero is a group and any other number a folder, so "7" loads as a folder and is saved
        // again as 1.
        const int type = CProfile::ParseInt(typeText) == 0 ? 0 : 1;
        const std::optional<QString> path = LoadedPath(ini.Value(section, QStringLiteral("Path")));
        if (!path)
            continue;
        // A name that is already in the list gives null, and the whole section is skipped,
        // including its children.
        CFavoriteData *record = AddEntry(type, name, *path, false);
        if (!record)
            continue;
        record->SetComment(ini.Value(section, QStringLiteral("Comment")));
        record->SetDefaultFlag(
            CProfile::ParseInt(ini.Value(section, QStringLiteral("Default"), QStringLiteral("0"))));
        if (type != 0)
            continue;
        // A missing name, type or path ends the numbering, while a path that cannot be used here
        // skips just that child. With Name_0, Name_1 and Name_3, two children are read. Type_i
        // only has to be present; its value is not used.
        for (int i = 0;; ++i) {
            const QString childName = ini.Value(section, Indexed("Name", i));
            if (childName.isEmpty() || ini.Value(section, Indexed("Type", i)).isEmpty())
                break;
            const QString stored = ini.Value(section, Indexed("Path", i));
            if (stored.isEmpty())
                break;
            const std::optional<QString> childPath = LoadedPath(stored);
            if (!childPath || childPath->isEmpty())
                continue;
            if (CFavoriteData *child = record->AddChild(childName, *childPath, false))
                child->SetComment(ini.Value(section, Indexed("Comment", i)));
        }
    }
    return true;
}

bool CFavoriteManager::SaveFavorites(const QString &file) const
{
    // Section names are only labels: a name that cannot be one, or is
    // taken, gets a generated one.
    QStringList sections;
    QSet<QString> used;
    for (int i = 0; i < Count(); ++i) {
        const QString name = OneLine(At(i)->Name());
        const bool usable
            = !name.isEmpty() && CIniFile::IsValidSectionName(name) && !used.contains(name);
        // An empty entry marks a record that still needs a label. Generated labels wait until all
        // usable names are known, so they cannot take one that a later record needs.
        sections.append(usable ? name : QString());
        if (usable)
            used.insert(name);
    }
    int generated = 0;
    for (QString &section : sections) {
        while (section.isEmpty()) {
            // If the first record has no usable name and the second is called "Favorite1", that
            // candidate is already used and the first record gets "Favorite2".
            const QString candidate = QStringLiteral("Favorite%1").arg(++generated);
            if (!used.contains(candidate)) {
                section = candidate;
                used.insert(candidate);
            }
        }
    }
    // Starts empty instead of loading the old file, so sections of deleted favourites disappear.
    CIniFile ini;
    bool ok = true;
    const auto write = [&](const QString &section, const QString &key, const QString &value) {
        // SetValue stands before "&& ok" so that it runs even after an earlier failure; one
        // refused value is enough to keep ok false.
        ok = ini.SetValue(section, key, value) && ok;
    };
    for (int i = 0; i < Count(); ++i) {
        const CFavoriteData *record = At(i);
        const QString &section = sections[i];
        write(section, QStringLiteral("Name"), OneLine(record->Name()));
        write(section, QStringLiteral("Type"), QString::number(record->GetType()));
        write(section, QStringLiteral("Path"), CStoredPath::ToStored(record->Path()));
        write(section, QStringLiteral("Comment"), OneLine(record->Comment()));
        write(section, QStringLiteral("Default"), QString::number(record->DefaultFlag()));
        for (int c = 0; c < record->Count(); ++c) {
            const CFavoriteData *child = record->At(c);
            write(section, Indexed("Name", c), OneLine(child->Name()));
            write(section, Indexed("Type", c), QStringLiteral("1"));
            write(section, Indexed("Path", c), CStoredPath::ToStored(child->Path()));
            write(section, Indexed("Comment", c), OneLine(child->Comment()));
        }
    }
    // SaveAs is not reached when a value was refused, so an incomplete tree does not replace the
    // file.
    return ok && ini.SaveAs(file);
}

bool CFavoriteManager::OpenDefaultFavorites()
{
    // Opening may change the list (a message box's loop): by index, checked.
    bool any = false;
    for (int i = 0; i < Count(); ++i) {
        if (At(i)->DefaultFlag()) {
            any = true;
            At(i)->Open(0, false);
        }
    }
    return any;
}

bool CFavoriteManager::AddGroupTabToFavorites(
    const QString &name, const QList<IFavoriteOpener::Folder> &tabs, QWidget *owner)
{
    // Line breaks are removed before the name is looked up, so it is compared and stored in the
    // form it will have after a save and reload.
    const QString groupName = OneLine(name);
    bool overwrite = false;
    if (ContainsName(groupName)) {
        overwrite = CMessageBox::Show(owner, OverwriteQuestion,
                        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question)
            == QMessageBox::Ok;
    }
    // If the user declines, overwrite is still false and the taken name makes AddEntry return
    // null, so refusal needs no branch of its own.
    CFavoriteData *group = AddEntry(0, groupName, QString(), overwrite);
    if (!group)
        return false;
    // An overwritten group keeps its other folders: a child with a tab's name is replaced and
    // moves to the end, and the rest stay.
    for (const IFavoriteOpener::Folder &tab : tabs)
        group->AddChild(OneLine(tab.name), tab.path, overwrite);
    return true;
}

bool CFavoriteManager::AddFolderTabToFavorites(
    const QString &name, const QString &path, QWidget *owner)
{
    const QString folderName = OneLine(name);
    bool overwrite = false;
    if (ContainsName(folderName)) {
        overwrite = CMessageBox::Show(owner, OverwriteQuestion,
                        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question)
            == QMessageBox::Ok;
    }
    // Agreeing to overwrite a group of this name destroys it with its children, since the types
    // differ.
    return AddEntry(1, folderName, path, overwrite) != nullptr;
}

void CFavoriteManager::LoadSettings()
{
    const QString file = CSettingsLocation::SettingsPath(FileName);
    m_unreadable = !LoadFavorites(file);
    if (m_unreadable)
        CMessageBox::Show(nullptr,
            QStringLiteral("お気に入りのファイルを読み込めませんでした。\n%1\n\n"
                           "このファイルは上書きされません。")
                .arg(file));
}

bool CFavoriteManager::SaveSettings()
{
    // The flag is tested first, so SaveFavorites does not run at all after a failed load.
    return !m_unreadable && SaveFavorites(CSettingsLocation::SettingsPath(FileName));
}
