/*
 * Builds a small set of folders and one file on disk, and turns names in it into item ids.
 */
#include "CTabFolders.h"

#include "shellkit/core/CShellNamespace.h"

#include <QDir>
#include <QFile>

CTabFolders::CTabFolders()
{
    m_valid = m_dir.isValid();
    for (const char *name : {"a", "b", "c"})
        m_valid = m_valid && QDir(m_dir.path()).mkdir(QString::fromLatin1(name));
    QFile file(m_dir.filePath(QStringLiteral("f.txt")));
    // Opening for writing is enough to create the empty file; it is closed when the constructor
    // ends.
    m_valid = m_valid && file.open(QIODevice::WriteOnly);
}

CItemIdList CTabFolders::Item(const QString &name) const
{
    const std::optional<CItemIdList> item = CShellNamespace::PathToItem(m_dir.filePath(name));
    // When PathToItem gives no item, the id is built directly from the path's UTF-8 bytes.
    return item ? *item : CShellNamespace::LocalItem(m_dir.filePath(name).toUtf8());
}
