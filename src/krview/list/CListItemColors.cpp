/*
 * Works out a row's text colour, background and weight from its name, attribute bits and state.
 * Compute starts from the default text colour and lets later rules replace earlier ones:
 * attributes, then new items, then the clipboard mark. The background depends on the extension
 * alone, so it combines with any text colour.
 */
#include "CListItemColors.h"

#include "krview/CKRColorSettings.h"
#include "shellkit/core/ShellDefs.h"

#include <QPainter>

namespace {
bool findExtensionColor(const CKRColorSettings &colors, const QString &extension, QColor &color)
{
    if (colors.ExtensionColor(extension, color))
        return true;
    // The colour sheet keeps what the user typed, so "JPG" still colours
    // "photo.jpg".
    for (const auto &entry : colors.ExtensionColors()) {
        if (entry.first.compare(extension, Qt::CaseInsensitive) == 0) {
            color = entry.second;
            return true;
        }
    }
    return false;
}
} // namespace

QString CListItemColors::ExtensionOf(const QString &name)
{
    // "archive.tar.gz" gives "gz" and ".profile" gives "profile"; a name ending in a dot gives an
    // empty extension and so no background.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return name.mid(dot + 1).toLower();
}

CListItemColors::Result CListItemColors::Compute(const CKRColorSettings &colors,
    const QString &name, quint32 attributes, bool driveRoot, bool isNew, int clipboardMark)
{
    Result result;
    result.text = colors.StateColor(QStringLiteral("DefaultTextColor"));

    const QString extension = ExtensionOf(name);
    QColor back;
    if (!extension.isEmpty() && findExtensionColor(colors, extension, back))
        result.background = back;

    // A drive root reports read-only for the volume, not for the item.
    const bool readOnly = !driveRoot && (attributes & SFGAO_READONLY);
    // The first matching attribute wins: a compressed read-only file gets the compressed colour.
    if (attributes & SFGAO_COMPRESSED)
        result.text = colors.StateColor(QStringLiteral("CompressedColor"));
    else if (attributes & SFGAO_ENCRYPTED)
        result.text = colors.StateColor(QStringLiteral("EncryptedColor"));
    else if (attributes & SFGAO_GHOSTED)
        result.text = colors.StateColor(QStringLiteral("GhostedColor"));
    else if (readOnly)
        result.text = colors.StateColor(QStringLiteral("ReadOnlyColor"));

    if (isNew)
        result.text = colors.StateColor(QStringLiteral("NewContentColor"));

    // Copy is tested first, so a mark with both bits set (3) is drawn as copied.
    if (clipboardMark & MarkCopy) {
        result.text = colors.StateColor(QStringLiteral("CopyColor"));
        result.bold = true;
    } else if (clipboardMark & MarkCut) {
        result.text = colors.StateColor(QStringLiteral("CutColor"));
        result.bold = true;
    }
    return result;
}

QPixmap CListItemColors::Dimmed(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return pixmap;
    QPixmap faded(pixmap.size());
    // Set before painting, so both pixmaps have the same logical size: 32 pixels at ratio 2 are
    // drawn as 16.
    faded.setDevicePixelRatio(pixmap.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter p(&faded);
    p.setOpacity(0.5);
    p.drawPixmap(0, 0, pixmap);
    return faded;
}
