/*
 * Turns lists of shell items into clipboard data, and clipboard data back into file-operation
 * requests. Copy and cut build the same kind of data object and differ only in the drop effect
 * stored with it; paste reads that effect back to choose between copying and moving. Paste and
 * delete do no file work here: they fill a request and hand it to the file-operation engine, whose
 * finished callback does what is left, such as ending a cut.
 */
#include "CShellClipboard.h"

#include "CDataObject.h"
#include "CFileOperationEngine.h"
#include "CShellName.h"
#include "CShellNamespace.h"
#include "IShellUi.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>

namespace {

QList<CItemIdList> Children(const CItemIdList &parent, const QList<CShellItem> &items)
{
    QList<CItemIdList> out;
    for (const CShellItem &i : items)
        out.append(parent.Child(i.Name()));
    return out;
}

} // namespace

// An empty list returns false and leaves the clipboard as it was. The clipboard takes ownership of
// the data object, so it is not deleted here.
bool CShellClipboard::Place(const QList<CItemIdList> &items, quint32 effect)
{
    if (items.isEmpty())
        return false;
    auto *data = new CDataObject(items);
    data->SetPreferredDropEffect(effect);
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool CShellClipboard::CopyToClipboard(const QList<CItemIdList> &items)
{
    return Place(items, CopyEffect);
}

bool CShellClipboard::CutToClipboard(const QList<CItemIdList> &items)
{
    return Place(items, CutEffect);
}

bool CShellClipboard::CopyToClipboard(const CItemIdList &parent, const QList<CShellItem> &items)
{
    return Place(Children(parent, items), CopyEffect);
}

bool CShellClipboard::CutToClipboard(const CItemIdList &parent, const QList<CShellItem> &items)
{
    return Place(Children(parent, items), CutEffect);
}

bool CShellClipboard::ClipboardHasItems(quint32 *effect)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The id-list format is enough by itself; without it, readable URIs count too.
    const bool has = data
        && (data->hasFormat(CDataObject::IdListFormat) || !CDataObject::ReadUris(data).isEmpty());
    if (effect)
        *effect = has ? CDataObject::ReadPreferredDropEffect(data) : 0;
    return has;
}

int CShellClipboard::PasteFromClipboard(QObject *owner, const CItemIdList *target)
{
    if (!target)
        return 0;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QList<CItemIdList> items = CDataObject::ReadItems(data);
    if (items.isEmpty())
        return 0;
    const quint32 effect = CDataObject::ReadPreferredDropEffect(data);
    // A move needs the move bit without the copy bit: CutEffect 2 moves, CopyEffect 5 copies, and
    // a mark with both bits also copies, which leaves the sources in place.
    const bool cut
        = (effect & CDataObject::DROPEFFECT_MOVE) && !(effect & CDataObject::DROPEFFECT_COPY);
    CFileOperationEngine::Request r;
    r.kind = cut ? CFileOperationEngine::Kind::Move : CFileOperationEngine::Kind::Copy;
    r.sources = items;
    r.target = *target;
    r.owner = owner;
    if (cut) {
        // Read now and captured by value, since the clipboard may hold other data by the time the
        // callback compares.
        const QStringList uris = CDataObject::ReadUris(data);
        r.finished = [uris](bool succeeded) {
            // The cut ends with its paste, unless something else was put on
            // the clipboard meanwhile.
            QClipboard *clipboard = QGuiApplication::clipboard();
            if (succeeded && CDataObject::ReadUris(clipboard->mimeData()) == uris)
                clipboard->clear();
        };
    }
    return CFileOperationEngine::Instance().Start(std::move(r)) ? 1 : 0;
}

int CShellClipboard::DeleteItems(
    QObject *owner, const QList<CItemIdList> &items, const DeleteOptions &options)
{
    const bool allowUndo = options.allowUndo;
    if (items.isEmpty())
        return 0;
    if (!allowUndo) {
        IShellUi *ui = IShellUi::Get();
        if (!ui || !ui->ConfirmPermanentDelete(owner, items))
            return 0;
    }
    CFileOperationEngine::Request r;
    r.kind = allowUndo ? CFileOperationEngine::Kind::Trash : CFileOperationEngine::Kind::Delete;
    r.sources = items;
    r.owner = owner;
    if (options.inBackground)
        return CFileOperationEngine::Instance().Start(std::move(r)) ? 1 : 0;
    // The callback holds its own references, so loop and result stay valid for as long as the
    // engine keeps it.
    auto loop = std::make_shared<QEventLoop>();
    auto result = std::make_shared<int>(0);
    r.finished = [loop, result](bool succeeded) {
        *result = succeeded ? 1 : 0;
        loop->quit();
    };
    if (!CFileOperationEngine::Instance().Start(std::move(r)))
        return 0;
    // Events are still handled while this waits, so other code can run before the call returns;
    // afterwards only the shared result is read.
    loop->exec();
    return *result;
}

bool CShellClipboard::CopyPaths(const QList<CItemIdList> &items)
{
    QStringList lines;
    for (const CItemIdList &item : items) {
        const QByteArray local = CShellNamespace::LocalPath(item);
        const QString text = local.isEmpty() ? CShellNamespace::ParsingName(item)
                                             : CShellName::ForDisplay(CShellName::FromBytes(local));
        if (!text.isEmpty())
            lines << text;
    }
    // Items with no text were skipped; when none is left the clipboard keeps its content.
    if (lines.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    return true;
}
