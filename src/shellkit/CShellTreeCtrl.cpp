#include "shellkit/CShellTreeCtrl.h"

#include "shellkit/CNameSortKey.h"
#include "shellkit/CShellNamespace.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
const QEvent::Type kListedEventType = QEvent::Type(QEvent::registerEventType());
}

class CShellTreeCtrl::CListedEvent : public QEvent
{
public:
    CListedEvent() : QEvent(kListedEventType) { }
    EnumRequest request;
    QList<CShellTreeModel::Entry> listing;
    bool ok = false;
};

CShellTreeCtrl::CShellTreeCtrl(QWidget *parent)
    : QTreeView(parent)
    , m_model(new CShellTreeModel(this))
    , m_enumWorker(
          [this](EnumRequest &request) {
              auto *listed = new CListedEvent;
              listed->listing = ListFolders(request.path, request.showHidden, &listed->ok);
              listed->request = std::move(request);
              QCoreApplication::postEvent(this, listed);
          },
          std::chrono::milliseconds(5000))
{
    setHeaderHidden(true);
    setModel(m_model);
    connect(this, &QTreeView::expanded, this, &CShellTreeCtrl::OnExpanded);
}

CShellTreeCtrl::~CShellTreeCtrl()
{
    // The worker posts to this object: it must be gone before the object is.
    m_enumWorker.Stop();
}

QString CShellTreeCtrl::CleanPath(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

QList<CShellTreeModel::Entry> CShellTreeCtrl::ListFolders(
    const QString &path, bool showHidden, bool *ok)
{
    QDir dir(path);
    *ok = dir.exists();
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (showHidden)
        filters |= QDir::Hidden;
    QList<CShellTreeModel::Entry> entries;
    const QFileInfoList infos = dir.entryInfoList(filters, QDir::Unsorted);
    for (const QFileInfo &info : infos)
        entries.append({CleanPath(info.absoluteFilePath()), info.fileName()});
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return CNameSortKey::CompareNames(a.name, b.name) < 0;
    });
    return entries;
}

void CShellTreeCtrl::InitializeTree(const QString &rootPath)
{
    // Requests for the old tree name ids that will never exist again; drop
    // them rather than list folders nobody looks at.
    m_enumWorker.Clear();
    const QString root = CleanPath(rootPath);
    QString name = QFileInfo(root).fileName();
    if (name.isEmpty())
        name = root;
    const quint64 id = m_model->Reset({root, name});
    RequestChildren(id, true, true, {});
}

void CShellTreeCtrl::RequestChildren(
    quint64 id, bool expandAfter, bool selectAfter, const QString &target)
{
    if (!m_model->Contains(id))
        return;
    EnumRequest request;
    request.id = id;
    request.path = m_model->KeyOf(id);
    request.showHidden = m_showHidden;
    request.expandAfter = expandAfter;
    request.selectAfter = selectAfter;
    request.target = target;
    m_enumWorker.Push(std::move(request));
}

bool CShellTreeCtrl::event(QEvent *event)
{
    if (event->type() == kListedEventType) {
        OnListed(*static_cast<CListedEvent *>(event));
        return true;
    }
    return QTreeView::event(event);
}

void CShellTreeCtrl::OnListed(const CListedEvent &listed)
{
    const EnumRequest &request = listed.request;
    // A node removed since the request (rebuild, vanished folder) is gone
    // for good: its id is never given to another node.
    if (!m_model->Contains(request.id))
        return;
    m_model->MergeChildren(
        request.id, listed.ok ? listed.listing : QList<CShellTreeModel::Entry>());
    bool onTheWay = false;
    if (!request.target.isEmpty()) {
        // The child on the way to the target goes in even when hidden items
        // are not shown, so that the target can be reached.
        const QString folder = m_model->KeyOf(request.id);
        QString step = request.target;
        while (QFileInfo(step).path() != folder && step != QFileInfo(step).path())
            step = QFileInfo(step).path();
        if (QFileInfo(step).path() == folder && QFileInfo(step).isDir())
            onTheWay = m_model->EnsureChild(request.id, {step, QFileInfo(step).fileName()}) != 0;
    }
    if (request.expandAfter)
        ExpandQuietly(request.id);
    if (request.selectAfter)
        setCurrentIndex(m_model->IndexOf(request.id));
    Q_EMIT ChildrenMerged(request.id);
    // Only with a step made, or a folder vanishing on the way would loop.
    if (onTheWay)
        SelectFolder(request.target);
}

void CShellTreeCtrl::ExpandQuietly(quint64 id)
{
    // Our own expansion must not come back as a user expansion that lists
    // the folder again.
    m_quietExpand = true;
    expand(m_model->IndexOf(id));
    m_quietExpand = false;
}

void CShellTreeCtrl::OnExpanded(const QModelIndex &index)
{
    if (m_quietExpand)
        return;
    const quint64 id = m_model->IdOf(index);
    RequestChildren(id, false, false, {});
    for (quint64 child : m_model->ChildrenOf(id))
        RefreshExpanded(child);
}

void CShellTreeCtrl::RefreshExpanded(quint64 id)
{
    if (!isExpanded(m_model->IndexOf(id)))
        return;
    RequestChildren(id, false, false, {});
    for (quint64 child : m_model->ChildrenOf(id))
        RefreshExpanded(child);
}

void CShellTreeCtrl::RefreshTree()
{
    const quint64 root = m_model->RootId();
    const QString rootPath = m_model->KeyOf(root);
    QString existing = rootPath;
    // Bounded checks: a dead mount counts as gone rather than freezing.
    while (!CShellNamespace::Exists(CShellNamespace::LocalItem(QFile::encodeName(existing)))) {
        const QString up = QFileInfo(existing).path();
        if (up == existing)
            return;
        existing = up;
    }
    if (existing != rootPath) {
        InitializeTree(existing);
        Q_EMIT RootRebuilt(existing);
        return;
    }
    RequestChildren(root, false, false, {});
    for (quint64 child : m_model->ChildrenOf(root))
        RefreshExpanded(child);
}

bool CShellTreeCtrl::SelectFolder(const QString &path)
{
    const QString folder = CleanPath(path);
    // Bounded wait: a folder on a dead mount counts as missing.
    if (!CShellNamespace::Exists(CShellNamespace::LocalItem(QFile::encodeName(folder))))
        return false;
    QString step = folder;
    quint64 found = m_model->IdOfKey(step);
    while (found == 0) {
        const QString up = QFileInfo(step).path();
        if (up == step)
            return false;
        step = up;
        found = m_model->IdOfKey(step);
    }
    if (step == folder)
        RequestChildren(found, false, true, {});
    else
        RequestChildren(found, true, false, folder);
    return true;
}

QString CShellTreeCtrl::SelectedPath() const
{
    return m_model->KeyOf(m_model->IdOf(currentIndex()));
}
