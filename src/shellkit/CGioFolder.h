#pragma once

#include "CShellFolder.h"

// A folder served by GIO (trash, network and remote schemes). Enumeration
// blocks on the network: callers run it on a worker.
class CGioFolder : public CShellFolder
{
public:
    CGioFolder(CItemIdList id, QString uri);

    bool IsTrash() const;
    bool EnumObjects(quint32 flags, QList<CShellItem> *items, QString *error = nullptr) override;
    QList<SHCOLUMNINFO> Columns() const override;
    QString GetDetailsOf(const CShellItem *item, int column) const override;
    bool SetNameOf(const CShellItem &item, const QString &newName, CShellItem *renamed,
        QString *error) override;

private:
    QString m_uri;
};
