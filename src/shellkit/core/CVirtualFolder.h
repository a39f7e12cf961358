#pragma once

#include "CShellFolder.h"

// The root (デスクトップ) and コンピューター.
class CVirtualFolder : public CShellFolder
{
public:
    explicit CVirtualFolder(CItemIdList id);

    bool EnumObjects(
        quint32 flags, QList<CShellItem> *items, CShellError *error = nullptr) override;
    QString SortName(const CShellItem &item) const override;
    int CompareIDs(int column, const CShellItem &a, const CShellItem &b) const override;
    QList<SHCOLUMNINFO> Columns() const override;
    QString GetDetailsOf(const CShellItem *item, int column) const override;
    bool SetNameOf(const CShellItem &item, const QString &newName, CShellItem *renamed,
        CShellError *error) override;

private:
    bool IsRoot() const { return m_id.IsRoot(); }
    // Fixed place of a virtual child of the root; -1 for desktop items.
    static int VirtualRank(const CShellItem &item);
};
