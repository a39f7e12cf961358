#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QTemporaryDir>

// A temporary folder with the folders "a", "b" and "c" and the file "f.txt",
// the items tab tests open.
class CTabFolders
{
public:
    CTabFolders();

    bool IsValid() const { return m_valid; }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }
    // The item of a name in the folder (also of one that does not exist).
    CItemIdList Item(const QString &name) const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
