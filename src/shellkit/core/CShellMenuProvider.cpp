/*
 * Builds the context menu of an item selection or of a folder's background as a list of entries,
 * then runs the entry whose id the user picked. A Query call stores the folder, the items and the
 * entries in the object; InvokeCommand finds the id in those entries and branches on the entry's
 * verb, so a Query call has to come before it. Commands that create something take a free name
 * from UniqueName, create without replacing and then record the new path in the undo journal.
 * Commands the caller has to carry out are only reported back.
 */
#include "CShellMenuProvider.h"

#include "CShellExecute.h"
#include "CShellName.h"
#include "CShellNamespace.h"
#include "CUndoJournal.h"
#include "ShellDefs.h"
#include "platform/Tr.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CShellMenuProvider::Entry Item(int id, const char *label, const char *verb, bool enabled = true)
{
    CShellMenuProvider::Entry e;
    e.id = id;
    e.label = Tr(label);
    e.verb = QString::fromLatin1(verb);
    e.enabled = enabled;
    return e;
}

// A default Entry has id 0 and an empty label, which is exactly what IsSeparator tests for.
CShellMenuProvider::Entry Separator()
{
    return {};
}

bool ClipboardHasFiles()
{
    // The clipboard belongs to the GUI application object. When the process has none, or only a
    // QCoreApplication, the answer is false and Paste stays disabled.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data
        && (data->hasFormat(QStringLiteral("text/uri-list"))
            || data->hasFormat(QStringLiteral("x-special/gnome-copied-files")));
}

// Searches depth first, each entry before its children. Id 0 is shared by separators and
// sub-menus, so it never matches. The result points into the given list and is valid only as long
// as that list is not changed.
const CShellMenuProvider::Entry *Find(const QList<CShellMenuProvider::Entry> &list, int id)
{
    for (const auto &e : list) {
        if (e.id == id && id != 0)
            return &e;
        if (const auto *c = Find(e.children, id))
            return c;
    }
    return nullptr;
}

} // namespace

QByteArray CShellMenuProvider::UniqueName(const QByteArray &folder, const QString &base)
{
    // The folder may be "/" or already end in a slash; a second slash is not added.
    const QByteArray dir = folder.endsWith('/') ? folder : folder + '/';
    // The number goes before the last extension: "a.txt" becomes "a (2).txt" and "a.tar.gz"
    // becomes "a.tar (2).gz". The test is dot > 0, so a leading dot starts no extension and
    // ".profile" becomes ".profile (2)".
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? base.left(dot) : base;
    const QString ext = dot > 0 ? base.mid(dot) : QString();
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext);
        const QByteArray path = dir + CShellName::ToBytes(name);
        struct stat st;
        // lstat makes a dangling symbolic link count as taken. Only ENOENT proves a name free;
        // with any other error, such as a folder that may not be searched, each try fails and the
        // result is empty after n = 9999. The name is not reserved, so callers must still create
        // it exclusively.
        if (::lstat(path.constData(), &st) != 0 && errno == ENOENT)
            return path;
    }
    return {};
}

void CShellMenuProvider::AddNewMenu(QList<Entry> &to)
{
    Entry menu;
    menu.label = Tr("新規作成");
    menu.verb = QStringLiteral("new");
    const bool local = !CShellNamespace::LocalPath(m_folder).isEmpty();
    menu.enabled = local;
    menu.children << Item(IdNewFolder, "フォルダー", "new")
                  << Item(IdNewFile, "空のファイル", "new");
    const QByteArray templates = CShellNamespace::UserDir("TEMPLATES");
    if (!templates.isEmpty()) {
        QDir dir(CShellName::FromBytes(templates));
        const QStringList files = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
        int id = IdNewTemplateFirst;
        bool first = true;
        for (const QString &file : files) {
            // Template ids run from 22 to 100, so at most 79 templates are listed, the first ones
            // by name. Going further would run into the open-with ids that start at 101.
            if (id > NewLastId)
                break;
            if (first)
                menu.children << Separator();
            first = false;
            // The label drops the extension, while data keeps the full path: CreateNew derives the
            // new file's name from it and copies from it.
            Entry e;
            e.id = id++;
            const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
            e.label = CShellName::ForDisplay(dot > 0 ? file.left(dot) : file);
            e.verb = QStringLiteral("new");
            e.data = dir.filePath(file);
            menu.children << e;
        }
    }
    to << menu;
}

void CShellMenuProvider::QueryBackgroundMenu(const CItemIdList &folder)
{
    m_folder = folder;
    m_items.clear();
    m_background = true;
    m_entries.clear();
    const quint32 attrs
        = CShellNamespace::GetAttributes(folder, SFGAO_DROPTARGET | SFGAO_FILESYSTEM);
    const bool local = !CShellNamespace::LocalPath(folder).isEmpty();
    // Whether Paste and Undo are enabled is decided here, once. A later change of the clipboard or
    // the journal shows only after the menu is queried again.
    m_entries << Item(
        IdPaste, "貼り付け", "paste", (attrs & SFGAO_DROPTARGET) && ClipboardHasFiles())
              << Item(IdUndo, "元に戻す", "undo", CUndoJournal::Instance().CanUndo())
              << Separator();
    if (local) {
        AddNewMenu(m_entries);
        m_entries << Separator();
    }
    m_entries << Item(IdProperties, "プロパティ", "properties");
}

void CShellMenuProvider::QueryItemMenu(const CItemIdList &folder, const QList<CShellItem> &items)
{
    m_folder = folder;
    m_items = items;
    m_background = false;
    m_entries.clear();
    // No items means no entries at all, so every later InvokeCommand answers NotMine.
    if (items.isEmpty())
        return;
    // Starts with all bits set and keeps those every item has. With three items of which one lacks
    // SFGAO_CANDELETE, the bit is gone and both delete entries are disabled for the whole
    // selection.
    quint32 all = ~0u;
    for (const CShellItem &i : items)
        all &= i.Attributes();
    const CShellItem &first = items.front();
    Entry open = Item(IdOpen, "開く", "open");
    open.isDefault = true;
    m_entries << open;
    // The applications offered are those for the first item's type only, yet InvokeCommand hands
    // the chosen one all selected items.
    if (!first.IsFolder()) {
        Entry with;
        with.label = Tr("プログラムから開く");
        with.verb = QStringLiteral("openwith");
        int id = IdOpenWithFirst;
        for (const CShellExecute::Application &app :
            CShellExecute::ApplicationsFor(folder.Child(first.Name()))) {
            // Ids 101 to 150 leave room for 50 applications; the rest are reachable through the
            // chooser entry.
            if (id > IdOpenWithLast)
                break;
            Entry e;
            e.id = id++;
            e.label = app.name;
            e.verb = QStringLiteral("openwith");
            e.data = app.id;
            with.children << e;
        }
        // Any other application is always one choice away.
        if (!with.children.isEmpty())
            with.children << Separator();
        with.children << Item(IdOpenWithOther, "別のプログラムを選択...", "openwithother");
        m_entries << with;
    }
    m_entries << Separator() << Item(IdCut, "切り取り", "cut", all & SFGAO_CANMOVE)
              << Item(IdCopy, "コピー", "copy", all & SFGAO_CANCOPY);
    // Pasting into a selection needs one clear destination, hence a single folder; Target then
    // names that folder instead of the one shown.
    if (items.size() == 1 && first.IsFolder())
        m_entries << Item(IdPaste, "貼り付け", "paste",
            (first.Attributes() & SFGAO_DROPTARGET) && ClipboardHasFiles());
    const bool local = !CShellNamespace::LocalPath(folder).isEmpty();
    m_entries << Separator() << Item(IdDelete, "削除", "delete", all & SFGAO_CANDELETE)
              << Item(IdDeleteComplete, "完全に削除", "deletecomplete", all & SFGAO_CANDELETE)
              << Item(IdRename, "名前の変更", "rename",
                     items.size() == 1 && (first.Attributes() & SFGAO_CANRENAME))
              << Separator() << Item(IdCreateLink, "リンクを作成", "link", local)
              << Item(IdCopyPath, "パスをコピー", "copypath") << Separator()
              << Item(IdProperties, "プロパティ", "properties", items.size() == 1);
}

CItemIdList CShellMenuProvider::Target() const
{
    // An item menu without items falls back to the folder, so front() is never called on an empty
    // list.
    return m_background || m_items.isEmpty() ? m_folder : m_folder.Child(m_items.front().Name());
}

QList<CItemIdList> CShellMenuProvider::Targets() const
{
    if (m_background)
        return {m_folder};
    QList<CItemIdList> out;
    for (const CShellItem &i : m_items)
        out << m_folder.Child(i.Name());
    return out;
}

// The pointer leads into m_entries, and the next Query call invalidates it.
const CShellMenuProvider::Entry *CShellMenuProvider::EntryOf(int id) const
{
    return Find(m_entries, id);
}

QString CShellMenuProvider::VerbOf(int id) const
{
    const Entry *e = EntryOf(id);
    return e ? e->verb : QString();
}

// error must not be null, since each failure path writes through it; InvokeCommand passes its own
// local. created may be null and is set only on success.
CShellMenuProvider::Result CShellMenuProvider::CreateNew(
    const Entry &entry, CShellError *error, CItemIdList *created)
{
    const QByteArray folder = CShellNamespace::LocalPath(m_folder);
    if (folder.isEmpty()) {
        *error = CShellError::CannotCreateHere;
        return Failed;
    }
    QString base;
    if (entry.id == IdNewFolder)
        base = Tr("新しいフォルダー");
    else if (entry.id == IdNewFile)
        base = Tr("新しいファイル");
    else
        base = entry.data.mid(entry.data.lastIndexOf(QLatin1Char('/')) + 1);
    const QByteArray path = UniqueName(folder, base);
    if (path.isEmpty()) {
        *error = CShellError::NoNameForNew;
        return Failed;
    }
    bool ok;
    if (entry.id == IdNewFolder) {
        // mkdir fails when the name exists, so a folder that appeared since UniqueName looked is
        // reported as a failure and not taken for the new one. The umask narrows the 0777.
        ok = ::mkdir(path.constData(), 0777) == 0;
    } else if (entry.id == IdNewFile) {
        const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        ok = fd >= 0;
        if (ok)
            ::close(fd);
    } else {
        // Copy the template without replacing: O_EXCL on the target.
        QFile source(entry.data);
        const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        ok = fd >= 0 && source.open(QIODevice::ReadOnly);
        // Copies in pieces of 65536 bytes. A write that takes fewer bytes than given counts as a
        // failure, so a full disk does not leave a shortened file behind as a success.
        while (ok && !source.atEnd()) {
            const QByteArray chunk = source.read(1 << 16);
            ok = chunk.size() >= 0
                && ::write(fd, chunk.constData(), size_t(chunk.size())) == chunk.size();
        }
        if (fd >= 0)
            ::close(fd);
        // A half-written copy is removed, but only when fd shows that this call created it. If
        // open failed because the name was taken, unlinking would delete somebody else's file.
        if (!ok && fd >= 0)
            ::unlink(path.constData());
    }
    if (!ok) {
        *error
            = {CShellError::CreateFailed, {}, CShellName::ForDisplay(CShellName::FromBytes(path))};
        return Failed;
    }
    // Recorded only after the creation succeeded, so undo never refers to something that was not
    // made. Files from templates are recorded as NewFile too.
    CUndoJournal::Instance().Record(
        entry.id == IdNewFolder ? CUndoJournal::NewFolder : CUndoJournal::NewFile, {}, path);
    if (created)
        *created = m_folder.Child(CShellName::FromBytes(path.mid(path.lastIndexOf('/') + 1)));
    return Done;
}

// Makes one link per selected item, in the same folder. The first failure ends the loop; links
// made before it stay and are already in the journal. created ends up as the last link made.
CShellMenuProvider::Result CShellMenuProvider::CreateLinks(CShellError *error, CItemIdList *created)
{
    const QByteArray folder = CShellNamespace::LocalPath(m_folder);
    if (folder.isEmpty()) {
        *error = CShellError::CannotCreateHere;
        return Failed;
    }
    for (const CShellItem &item : m_items) {
        // The link's target needs the exact bytes of the name, while its own name is built from
        // the display text, where undecodable bytes have been replaced.
        const QByteArray target = CShellName::ToBytes(item.Name());
        const QByteArray path
            = UniqueName(folder, Tr("%1 へのリンク").arg(CShellName::ForDisplay(item.Name())));
        // A relative target keeps the link working when the folder moves.
        if (path.isEmpty() || ::symlink(target.constData(), path.constData()) != 0) {
            *error = {CShellError::CreateFailed, {},
                CShellName::ForDisplay(CShellName::FromBytes(path.isEmpty() ? target : path))};
            return Failed;
        }
        CUndoJournal::Instance().Record(CUndoJournal::NewFile, {}, path);
        if (created)
            *created = m_folder.Child(CShellName::FromBytes(path.mid(path.lastIndexOf('/') + 1)));
    }
    return Done;
}

CShellMenuProvider::Result CShellMenuProvider::InvokeCommand(
    int id, QList<CShellError> *errors, CItemIdList *created)
{
    // Callers may pass no error list; the dummy lets the code below write to problems in either
    // case. It is cleared first so errors of an earlier command do not remain.
    QList<CShellError> dummy;
    QList<CShellError> &problems = errors ? *errors : dummy;
    problems.clear();
    CShellError why;
    // One error says why a command failed; an undo tells of each item.
    const auto answer = [&](bool ok) {
        if (!ok)
            problems = {why};
        return ok ? Done : Failed;
    };
    const Entry *e = EntryOf(id);
    // A disabled entry is refused just like an unknown id, so the checks made while building the
    // menu also hold here.
    if (!e || !e->enabled)
        return NotMine;
    const QString &verb = e->verb;
    if (verb == QLatin1String("cut") || verb == QLatin1String("copy")
        || verb == QLatin1String("paste") || verb == QLatin1String("delete")
        || verb == QLatin1String("rename") || verb == QLatin1String("properties")
        || verb == QLatin1String("deletecomplete") || verb == QLatin1String("copypath")
        || verb == QLatin1String("openwithother"))
        return CallerHandles;
    if (verb == QLatin1String("link"))
        return answer(CreateLinks(&why, created) == Done);
    if (verb == QLatin1String("new"))
        return answer(CreateNew(*e, &why, created) == Done);
    if (verb == QLatin1String("undo")) {
        problems = CUndoJournal::Instance().UndoLast();
        return problems.isEmpty() ? Done : Failed;
    }
    if (verb == QLatin1String("openwith")) {
        return answer(CShellExecute::OpenWith(e->data, Targets(), &why));
    }
    if (verb == QLatin1String("open")) {
        bool ok = true;
        for (const CShellItem &i : m_items) {
            if (i.IsFolder())
                return CallerHandles; // the caller enters folders
            // Execute stands before "&& ok" so that it runs for each item even after one failed;
            // in the other order the first failure would keep the rest from opening. One failure
            // still makes the whole command Failed.
            ok = CShellExecute::Execute(m_folder.Child(i.Name()), &why) && ok;
        }
        return answer(ok);
    }
    return NotMine;
}
