/*
 * Answers the folder, link and hidden questions by testing bits of one attribute word, so the
 * answers are as old as the last SetSnapshot, TakeSnapshot or SetAttributes call.
 */
#include "CShellItem.h"

#include "ShellDefs.h"

bool CShellItem::IsFolder() const
{
    return m_attributes & SFGAO_FOLDER;
}

bool CShellItem::IsLink() const
{
    return m_attributes & SFGAO_LINK;
}

bool CShellItem::IsHidden() const
{
    return m_attributes & SFGAO_HIDDEN;
}

void CShellItem::SetSnapshot(quint32 attributes, quint32 mode, qint64 size, qint64 mtime,
    qint64 btime, qint64 atime, quint32 uid, quint32 gid)
{
    m_attributes = attributes;
    m_mode = mode;
    m_size = size;
    m_mtime = mtime;
    m_btime = btime;
    m_atime = atime;
    m_uid = uid;
    m_gid = gid;
}
