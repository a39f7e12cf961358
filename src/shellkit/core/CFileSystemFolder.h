#pragma once

#include "CShellFolder.h"

#include <QByteArray>
#include <QSet>

typedef struct _GFileInfo GFileInfo;

// A local folder. Enumeration reads the directory with getdents64 and takes
// each snapshot with statx relative to the open directory: no GIO object per
// item, no path building.
class CFileSystemFolder : public CShellFolder
{
public:
    CFileSystemFolder(CItemIdList id, QByteArray path);

    const QByteArray &Path() const { return m_path; }

    bool EnumObjects(
        quint32 flags, QList<CShellItem> *items, CShellError *error = nullptr) override;
    bool EnumObjectsInBatches(
        quint32 flags, const ItemSink &sink, CShellError *error = nullptr) override;
    bool HasSubFolders(bool includeHidden) override;
    bool SetNameOf(const CShellItem &item, const QString &newName, CShellItem *renamed,
        CShellError *error) override;

    // Snapshot of dirfd/name into out (segment = the item's name); false when
    // the entry has vanished.
    static bool StatItem(
        int dirfd, const char *name, const QString &segment, bool listedHidden, CShellItem *out);
    // Names listed in the folder's ".hidden" file.
    static QSet<QString> ReadHiddenList(int dirfd);
    static const char *GioAttributes();
    static CShellItem ItemFromInfo(const QString &segment, GFileInfo *info);

private:
    QByteArray m_path;
};
