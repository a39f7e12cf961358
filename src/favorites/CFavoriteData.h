#pragma once

#include <QString>
#include <memory>
#include <vector>

class CFavoriteManager;

// A favourite record and the ordered list of records it owns. Groups hold
// folders, the manager holds the top level; names are compared exactly and
// are unique only within one list.
class CFavoriteData
{
public:
    CFavoriteData() = default;
    virtual ~CFavoriteData();
    CFavoriteData(const CFavoriteData &) = delete;
    CFavoriteData &operator=(const CFavoriteData &) = delete;

    // Opens the favourite; mode 0 opens without activating, byMouse opens by
    // the modifier keys held. Nothing for the base and the manager.
    virtual void Open(int mode, bool byMouse);
    // 0 group, 1 folder, -1 the base and the manager.
    virtual int GetType() const { return -1; }
    // CreateEntry, then the record's path becomes the given one.
    virtual CFavoriteData *AddEntry(
        int type, const QString &name, const QString &path, bool overwrite);
    virtual CFavoriteData *CreateEntry(int type, const QString &name, bool overwrite);
    // CreateChild, then the child's path becomes the given one.
    virtual CFavoriteData *AddChild(const QString &name, const QString &path, bool overwrite);
    virtual CFavoriteData *CreateChild(const QString &name, bool overwrite);

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    const QString &Path() const { return m_path; }
    void SetPath(const QString &path) { m_path = path; }
    const QString &Comment() const { return m_comment; }
    void SetComment(const QString &comment) { m_comment = comment; }
    int DefaultFlag() const { return m_default; }
    void SetDefaultFlag(int flag) { m_default = flag ? 1 : 0; }

    // The list of children.
    int Count() const { return int(m_children.size()); }
    CFavoriteData *At(int index) const;
    int IndexOf(const CFavoriteData *record) const;
    CFavoriteData *Parent() const { return m_parent; }
    // Takes ownership; an index outside the list appends.
    CFavoriteData *Insert(int index, std::unique_ptr<CFavoriteData> record);
    CFavoriteData *Append(std::unique_ptr<CFavoriteData> record)
    {
        return Insert(Count(), std::move(record));
    }
    std::unique_ptr<CFavoriteData> Take(int index);
    void RemoveAll() { m_children.clear(); }

    // In this list only, exactly.
    bool ContainsName(const QString &name) const { return FindByName(name) != nullptr; }
    CFavoriteData *FindByName(const QString &name) const;
    // The manager at the root of the tree holding this record, or null.
    CFavoriteManager *Manager() const;

private:
    QString m_name;
    QString m_path;
    QString m_comment;
    int m_default = 0;
    CFavoriteData *m_parent = nullptr;
    std::vector<std::unique_ptr<CFavoriteData>> m_children;
};
