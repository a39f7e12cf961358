#pragma once

#include "CShellFolder.h"

#include <QMap>

// A folder served by GIO (trash, network and remote schemes). Enumeration
// blocks on the network: callers run it on a worker.
class CGioFolder : public CShellFolder
{
public:
    CGioFolder(CItemIdList id, QString uri);

    bool IsTrash() const;
    bool EnumObjects(
        quint32 flags, QList<CShellItem> *items, CShellError *error = nullptr) override;
    // The location's own display names (the trash's stored names are not
    // what the user deleted); the name itself when not enumerated here.
    QString GetDisplayNameOf(const CShellItem &item, quint32 flags) const override;
    QString SortName(const CShellItem &item) const override;
    QList<SHCOLUMNINFO> Columns() const override;
    QString GetDetailsOf(const CShellItem *item, int column) const override;
    bool SetNameOf(const CShellItem &item, const QString &newName, CShellItem *renamed,
        CShellError *error) override;

private:
    QString m_uri;
    QMap<QString, QString> m_displayNames; // one per folder, not per item
};
