#pragma once

#include "shellkit/core/CItemIdList.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/ShellDefs.h"

#include <QEvent>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <functional>
#include <memory>

class QObject;

// A namespace in memory for tests that need deterministic folders: folders
// and items under one first segment (default "/:fake"), bound through
// CShellFolder::Bind like real ones. Scripted changes post CShellChangeEvent
// to subscribers; enumerations are counted and can be made to fail.
class CFakeNamespace
{
public:
    struct Node
    {
        CShellItem item;
        QMap<QString, std::shared_ptr<Node>> children; // exact names
        bool isFolder = false;
    };
    struct State
    {
        mutable QMutex mutex;
        std::shared_ptr<Node> root;
        QMap<QStringList, int> enumerations;
        QList<QStringList> failing;
        QList<SHCOLUMNINFO> columns;
        // Runs (on the asking thread) before every existence check.
        std::function<void(const CItemIdList &item)> validationGate;
        std::shared_ptr<Node> Find(const CItemIdList &item, qsizetype skip) const;
    };

    explicit CFakeNamespace(QString rootSegment = QStringLiteral("/:fake"));
    ~CFakeNamespace();
    CFakeNamespace(const CFakeNamespace &) = delete;
    CFakeNamespace &operator=(const CFakeNamespace &) = delete;

    CItemIdList Root() const { return CItemIdList({m_segment}); }

    CItemIdList AddFolder(const CItemIdList &parent, const QString &name, bool notify = false);
    CItemIdList AddItem(const CItemIdList &parent, const QString &name, qint64 size = 0,
        quint32 extraAttributes = 0, bool notify = false);
    bool Remove(const CItemIdList &item, bool notify = true);
    bool Rename(const CItemIdList &item, const QString &newName, bool notify = true);
    // An update event for an item, as a write to it would give.
    void Touch(const CItemIdList &item);

    void SetEnumerationFails(const CItemIdList &folder, bool fails);
    // Called with the item before each existence check; it may block, as a
    // server that does not answer would.
    void SetValidationGate(std::function<void(const CItemIdList &item)> gate);
    int EnumerationCount(const CItemIdList &folder) const;
    // Columns for every fake folder (default: the file-system columns).
    void SetColumns(const QList<SHCOLUMNINFO> &columns);

    void Subscribe(QObject *owner, QEvent::Type type, const CItemIdList &folder);

private:
    void Post(quint32 code, const CItemIdList &item1, const CItemIdList *item2);

    QString m_segment;
    std::shared_ptr<State> m_state;
    struct Subscriber
    {
        QPointer<QObject> owner;
        QEvent::Type type;
        CItemIdList folder;
    };
    QList<Subscriber> m_subscribers;
};
