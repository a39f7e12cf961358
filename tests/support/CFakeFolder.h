/*
 * Each folder object holds a shared pointer to the namespace's state, so a folder bound earlier
 * works on the same tree as the namespace and keeps it alive even after the CFakeNamespace is
 * gone.
 */
#pragma once

#include "CFakeNamespace.h"
#include "shellkit/core/CShellFolder.h"

// A bound folder of CFakeNamespace.
class CFakeFolder : public CShellFolder
{
public:
    CFakeFolder(CItemIdList id, std::shared_ptr<CFakeNamespace::State> state);

    bool EnumObjects(
        quint32 flags, QList<CShellItem> *items, CShellError *error = nullptr) override;
    QString GetDisplayNameOf(const CShellItem &item, quint32 flags) const override;
    quint32 GetAttributesOf(const CShellItem &item, quint32 request) const override;
    QList<SHCOLUMNINFO> Columns() const override;
    bool SetNameOf(const CShellItem &item, const QString &newName, CShellItem *renamed,
        CShellError *error) override;

private:
    std::shared_ptr<CFakeNamespace::State> m_state;
};
