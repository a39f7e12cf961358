#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

class CKRColorSettings;

// How one list item is drawn, decided from its snapshot alone so painting
// never asks the disk. Kept apart from the delegate so the precedence can be
// checked without a window.
class CListItemColors
{
public:
    // Clipboard mark bits as the clipboard's drop effect gives them.
    enum ClipboardMark { MarkNone = 0, MarkCopy = 1, MarkCut = 2 };

    struct Result
    {
        QColor text;
        // Invalid when the extension has no colour: the list's own
        // background stays.
        QColor background;
        bool bold = false;
    };

    // What follows the last "." of the name, lower-cased; empty without one.
    static QString ExtensionOf(const QString &name);

    // An icon drawn faded, as cut and hidden items show theirs.
    static QPixmap Dimmed(const QPixmap &pixmap);

    static Result Compute(const CKRColorSettings &colors, const QString &name, quint32 attributes,
        bool driveRoot, bool isNew, int clipboardMark);
};
