/*
 * Offers shell items to the clipboard or a drag in several MIME formats at once, and reads such
 * data back from any QMimeData. The constructor writes the id list, the URI list and plain text,
 * and keeps the URIs in m_uris; SetPreferredDropEffect needs them to state copy or cut in the
 * forms desktops understand. The static readers try the formats in a fixed order, and ReadItems
 * turns URIs into items through ItemFromUri when there is no id list.
 */
#include "CDataObject.h"

#include "CIdListArray.h"
#include "CShellName.h"
#include "CShellNamespace.h"
#include "ShellDefs.h"
#include "platform/GLibPtr.h"

#include <QtEndian>

#include <gio/gio.h>

namespace {

QStringList UriLines(const QByteArray &text)
{
    QStringList out;
    for (QByteArray line : text.split('\n')) {
        // Trimming also removes the carriage return of a CRLF line end; lines starting with # are
        // comments in a URI list.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        out.append(QString::fromUtf8(line));
    }
    return out;
}

} // namespace

CDataObject::CDataObject(const QList<CItemIdList> &items) : m_items(items)
{
    setData(IdListFormat, CIdListArray::Encode(items));
    QByteArray uriList;
    QStringList paths;
    for (const CItemIdList &item : items) {
        // An item without a URI is left out of the URI list and the text, but remains in the id
        // list set above.
        const QString uri = CShellNamespace::Uri(item);
        if (uri.isEmpty())
            continue;
        m_uris.append(uri);
        uriList += uri.toUtf8() + "\r\n";
        const QByteArray local = CShellNamespace::LocalPath(item);
        paths.append(local.isEmpty() ? uri : CShellName::ForDisplay(CShellName::FromBytes(local)));
    }
    setData(UriListFormat, uriList);
    setText(paths.join(QLatin1Char('\n')));
}

void CDataObject::SetPreferredDropEffect(quint32 effect)
{
    char value[4];
    qToLittleEndian(effect, value);
    setData(DropEffectFormat, QByteArray(value, 4));
    // Only a move without copy counts as cut; move and copy together are written as "copy".
    const bool cut = (effect & DROPEFFECT_MOVE) && !(effect & DROPEFFECT_COPY);
    QByteArray gnome = cut ? "cut" : "copy";
    for (const QString &uri : std::as_const(m_uris))
        gnome += '\n' + uri.toUtf8();
    setData(GnomeFormat, gnome);
    // The mark is removed as well as set, so a later call with a copy effect does not leave an
    // earlier cut behind.
    if (cut)
        setData(KdeCutFormat, "1");
    else
        removeFormat(KdeCutFormat);
}

QStringList CDataObject::ReadUris(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasFormat(UriListFormat))
        return UriLines(data->data(UriListFormat));
    if (data->hasFormat(GnomeFormat)) {
        QStringList lines = UriLines(data->data(GnomeFormat));
        if (!lines.isEmpty())
            lines.removeFirst(); // "copy" or "cut"
        return lines;
    }
    return {};
}

CItemIdList CDataObject::ItemFromUri(const QString &uri, bool *ok)
{
    *ok = false;
    const QByteArray bytes = uri.toUtf8();
    if (bytes.startsWith("file:")) {
        GCharPtr host;
        const GCharPtr path(g_filename_from_uri(bytes.constData(), host.out(), nullptr));
        const bool local = path && (!host || !*host.get() || qstrcmp(host.get(), "localhost") == 0);
        const QByteArray p = local ? QByteArray(path.get()) : QByteArray();
        if (p.isEmpty() || !p.startsWith('/'))
            return {};
        *ok = true;
        return CShellNamespace::LocalItem(p);
    }
    const auto item = CShellNamespace::PathToItem(uri);
    if (!item)
        return {};
    *ok = true;
    return *item;
}

QList<CItemIdList> CDataObject::ReadItems(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasFormat(IdListFormat)) {
        CItemIdList parent;
        const QList<CItemIdList> items
            = CIdListArray::DecodeItems(data->data(IdListFormat), &parent);
        // Once an id list is present it alone decides: if it decodes to nothing, or its parent is
        // not a folder, the URIs are not tried.
        if (items.isEmpty())
            return {};
        if (CShellNamespace::KindOf(parent) == CShellNamespace::Kind::None
            || !(CShellNamespace::GetAttributes(parent, SFGAO_FOLDER | SFGAO_VALIDATE)
                & SFGAO_FOLDER))
            return {};
        return items;
    }
    QList<CItemIdList> items;
    for (const QString &uri : ReadUris(data)) {
        bool ok = false;
        const CItemIdList item = ItemFromUri(uri, &ok);
        // A URI that cannot be resolved is dropped by itself; the others still count.
        if (ok)
            items.append(item);
    }
    return items;
}

quint32 CDataObject::ReadPreferredDropEffect(const QMimeData *data)
{
    if (!data)
        return 0;
    if (data->hasFormat(DropEffectFormat)) {
        const QByteArray v = data->data(DropEffectFormat);
        // A value shorter than four bytes is passed over, and the next formats are asked.
        if (v.size() >= 4)
            return qFromLittleEndian<quint32>(v.constData());
    }
    if (data->hasFormat(GnomeFormat)) {
        const QByteArray first = data->data(GnomeFormat).split('\n').value(0).trimmed();
        if (first == "cut")
            return DROPEFFECT_MOVE;
        // The word "copy" does not rule out a link, so both effects are returned.
        if (first == "copy")
            return DROPEFFECT_COPY | DROPEFFECT_LINK;
    }
    if (data->hasFormat(KdeCutFormat) && data->data(KdeCutFormat).trimmed() == "1")
        return DROPEFFECT_MOVE;
    return 0;
}
