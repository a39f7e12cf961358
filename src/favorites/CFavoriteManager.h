#pragma once

#include "app/CSettingsStore.h"
#include "favorites/CFavoriteData.h"
#include "favorites/IFavoriteOpener.h"

#include <QList>
#include <optional>

class QWidget;

// The favourite store: the top-level list of groups and folders, loaded from
// and saved to "KR_Favorite.ini" in the settings folder. Each top-level
// record is one section (named after the record where the name can be a
// section name and is not taken, else "Favorite<n>"; the loader goes by the
// "Name" key): "Name", "Type", "Path", "Comment", "Default", then a group's
// folders as Name_i, Type_i, Path_i, Comment_i from 0.
class CFavoriteManager : public CFavoriteData, public CSettingsStore
{
public:
    static inline const QString FileName = QStringLiteral("KR_Favorite.ini");
    // The questions and messages of the tab operations; tests answer them
    // through CMessageBox.
    static inline const QString OverwriteQuestion
        = QStringLiteral("同じ名称でお気に入りが登録されています。\n上書きしますか？");

    // With overwrite, a record of the same type is returned as it is (its
    // children stay); one of another type is destroyed and a new one is
    // appended. Types other than 0 and 1 give none.
    CFavoriteData *CreateEntry(int type, const QString &name, bool overwrite) override;
    // A group: none when the name is taken (overwrite 0), the record of that
    // name, whatever its type (overwrite 1).
    CFavoriteData *CreateChild(const QString &name, bool overwrite) override;

    // Where records open (not owned); without it they open nothing.
    void SetOpener(IFavoriteOpener *opener) { m_opener = opener; }
    IFavoriteOpener *Opener() const { return m_opener; }

    // Depth first from the root: the record, now the caller's; null when
    // it is not in the tree.
    static std::unique_ptr<CFavoriteData> TakeRecord(
        CFavoriteData &root, const CFavoriteData *record);
    // The same, destroying the record and its subtree.
    static bool RemoveRecord(CFavoriteData &root, const CFavoriteData *record);
    struct Location
    {
        CFavoriteData *list = nullptr;
        int index = -1;
    };
    static Location LocateRecord(const CFavoriteData &root, const CFavoriteData *record);

    // Adds what the file holds; a missing file adds nothing. False when the
    // file could not be read.
    bool LoadFavorites(const QString &file);
    // Replaces the file in one atomic write; false, with the old file kept,
    // when it could not be written.
    bool SaveFavorites(const QString &file) const;
    // Opens every top-level favourite marked to open at start-up, not
    // activated; whether there was one.
    bool OpenDefaultFavorites();

    // The frame's "add to favourites" of a group tab (its label and its
    // folder tabs in order) and of a folder tab, asking before a top-level
    // name is overwritten. Whether the store changed.
    bool AddGroupTabToFavorites(
        const QString &name, const QList<IFavoriteOpener::Folder> &tabs, QWidget *owner);
    bool AddFolderTabToFavorites(const QString &name, const QString &path, QWidget *owner);

    // The settings folder's file. A file that could not be read is never
    // replaced (it would lose every favourite): saving then says false.
    void LoadSettings() override;
    bool SaveSettings() override;

private:
    IFavoriteOpener *m_opener = nullptr;
    bool m_unreadable = false;
};
