#pragma once

#include <QString>
#include <QtGlobal>

// The relative item a list row holds: its exact name (a segment, see
// CShellName) and the attribute snapshot taken when it was enumerated, so
// painting and sorting never touch the disk.
class CShellItem
{
public:
    CShellItem() = default;
    explicit CShellItem(QString name) : m_name(std::move(name)) { }

    const QString &Name() const { return m_name; }
    bool IsNull() const { return m_name.isEmpty(); }

    quint32 Attributes() const { return m_attributes; }
    bool IsFolder() const;
    bool IsLink() const;
    bool IsHidden() const;
    qint64 Size() const { return m_size; }
    // Times in milliseconds since the epoch; 0 when unknown.
    qint64 Modified() const { return m_mtime; }
    qint64 Created() const { return m_btime; }
    qint64 Accessed() const { return m_atime; }
    quint32 Mode() const { return m_mode; }
    quint32 Uid() const { return m_uid; }
    quint32 Gid() const { return m_gid; }

    void SetSnapshot(quint32 attributes, quint32 mode, qint64 size, qint64 mtime, qint64 btime,
        qint64 atime, quint32 uid, quint32 gid);
    void SetAttributes(quint32 attributes) { m_attributes = attributes; }
    // Everything but the name from a fresher snapshot of the same item.
    void TakeSnapshot(const CShellItem &fresher)
    {
        m_size = fresher.m_size;
        m_mtime = fresher.m_mtime;
        m_btime = fresher.m_btime;
        m_atime = fresher.m_atime;
        m_attributes = fresher.m_attributes;
        m_mode = fresher.m_mode;
        m_uid = fresher.m_uid;
        m_gid = fresher.m_gid;
    }

    friend bool operator==(const CShellItem &a, const CShellItem &b)
    {
        return a.m_name == b.m_name;
    }

private:
    QString m_name;
    qint64 m_size = 0;
    qint64 m_mtime = 0;
    qint64 m_btime = 0;
    qint64 m_atime = 0;
    quint32 m_attributes = 0;
    quint32 m_mode = 0;
    quint32 m_uid = 0;
    quint32 m_gid = 0;
};
