/*
 * Keeps the map of parsing names to drop effects in step with the system clipboard. Each
 * dataChanged signal runs Rebuild, which gets a fresh map from Read, swaps it in and emits
 * Changed.
 */
#include "CListClipboardMarks.h"

#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CShellNamespace.h"

#include <QClipboard>
#include <QGuiApplication>

CListClipboardMarks::CListClipboardMarks(QObject *parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        &CListClipboardMarks::Rebuild);
    // The signal tells only of later changes, so what the clipboard already holds is read here.
    Rebuild();
}

CListClipboardMarks::Map CListClipboardMarks::Read(const QMimeData *data)
{
    Map marks;
    const quint32 effect = CDataObject::ReadPreferredDropEffect(data);
    if (!effect)
        return marks;
    for (const QString &uri : CDataObject::ReadUris(data)) {
        bool ok = false;
        const CItemIdList item = CDataObject::ItemFromUri(uri, &ok);
        // An entry that cannot be read ends nothing: the others still count.
        if (!ok)
            continue;
        const QString name = CShellNamespace::ParsingName(item);
        if (!name.isEmpty())
            marks.insert(name, int(effect));
    }
    return marks;
}

void CListClipboardMarks::Rebuild()
{
    Map marks = Read(QGuiApplication::clipboard()->mimeData());
    // Empty to empty is no change, so most text copies cause no repaint.
    if (marks.isEmpty() && m_marks.isEmpty())
        return;
    m_marks = std::move(marks);
    Q_EMIT Changed();
}
