#pragma once

#include "CItemIdList.h"

#include <QList>
#include <QMimeData>
#include <QStringList>

// The data of a drag or a clipboard copy: the items as "Shell IDList Array"
// (our own readers) and in the freedesktop forms every Linux file manager
// reads, plus the copy-or-cut mark as "Preferred DropEffect" and its GNOME and
// KDE counterparts.
class CDataObject : public QMimeData
{
    Q_OBJECT

public:
    static inline const QString IdListFormat
        = QStringLiteral("application/x-qt-windows-mime;value=\"Shell IDList Array\"");
    static inline const QString DropEffectFormat
        = QStringLiteral("application/x-qt-windows-mime;value=\"Preferred DropEffect\"");
    static inline const QString UriListFormat = QStringLiteral("text/uri-list");
    static inline const QString GnomeFormat = QStringLiteral("x-special/gnome-copied-files");
    static inline const QString KdeCutFormat = QStringLiteral("application/x-kde-cutselection");

    enum : quint32 {
        DROPEFFECT_NONE = 0,
        DROPEFFECT_COPY = 1,
        DROPEFFECT_MOVE = 2,
        DROPEFFECT_LINK = 4,
    };

    explicit CDataObject(const QList<CItemIdList> &items);

    const QList<CItemIdList> &Items() const { return m_items; }
    // Marks the data as copied (effect with the copy bit) or cut (move only).
    void SetPreferredDropEffect(quint32 effect);

    // The items of any data (ours, or URIs from other programs). A malformed
    // "Shell IDList Array", or one whose parent folder cannot be bound, gives
    // no items at all.
    static QList<CItemIdList> ReadItems(const QMimeData *data);
    // The URIs in the data, "#" comment lines and blank lines left out.
    static QStringList ReadUris(const QMimeData *data);
    // 0 when the data carries no mark.
    static quint32 ReadPreferredDropEffect(const QMimeData *data);
    static CItemIdList ItemFromUri(const QString &uri, bool *ok);

    // Asynchronous-operation state a drop target may use to run the transfer
    // on its own time.
    void SetAsyncMode(bool async) { m_asyncMode = async; }
    bool GetAsyncMode() const { return m_asyncMode; }
    void StartOperation() { m_inOperation = true; }
    bool InOperation() const { return m_inOperation; }
    void EndOperation()
    {
        m_asyncMode = false;
        m_inOperation = false;
    }

private:
    QList<CItemIdList> m_items;
    QStringList m_uris;
    bool m_asyncMode = false;
    bool m_inOperation = false;
};
