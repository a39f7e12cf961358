#pragma once

#include "shellkit/core/CShellFolder.h"

#include <QList>
#include <QString>

// A folder with the columns and items a test gives it, served under the
// first segment "listfake" while an instance of CListFakeFolder::Scope lives.
class CListFakeFolder : public CShellFolder
{
public:
    struct Content
    {
        QList<SHCOLUMNINFO> columns;
        QList<CShellItem> items;
    };

    CListFakeFolder(CItemIdList id, Content content);

    static CItemIdList Id() { return CItemIdList(QStringList{QStringLiteral("listfake")}); }
    // A file item (or a folder) with a size for the size column.
    static CShellItem Item(const QString &name, qint64 size, bool folder = false);

    class Scope
    {
    public:
        explicit Scope(Content content);
        ~Scope();
    };

    bool EnumObjects(
        quint32 flags, QList<CShellItem> *items, CShellError *error = nullptr) override;
    QString GetDisplayNameOf(const CShellItem &item, quint32 flags) const override;
    QList<SHCOLUMNINFO> Columns() const override { return m_content.columns; }

private:
    Content m_content;
};
