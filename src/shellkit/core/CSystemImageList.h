#pragma once

#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QPixmap>
#include <QStringList>

class CItemIdList;
class CShellItem;

// The process-wide image list: icon keys (freedesktop theme names, best
// first, joined by "|") map to stable indices from any thread; icons and
// pixmaps are made on the UI thread only. Without an icon theme, drawn
// fallback icons stand in, so nothing is ever blank.
class CSystemImageList
{
public:
    enum Size { Small = 0, Large = 1, ExtraLarge = 2 };
    enum Overlay { OverlayNone = 0, OverlayLink = 2, OverlayReadOnly = 4 };

    static CSystemImageList &Instance();

    static int PixelSize(Size size) { return size == Small ? 16 : (size == Large ? 32 : 48); }

    // Thread-safe.
    int IndexOf(const QString &iconKey);
    QString KeyOf(int index) const;
    // The key of an item, from its kind and the content type guessed by name
    // (no reading: fine on the UI thread).
    static QString IconKeyOf(const CItemIdList &absolute, const CShellItem &item);
    // Sniffs the file's first bytes: workers only.
    static QString SniffedIconKeyOf(const QByteArray &path);
    int IndexOfItem(const CItemIdList &absolute, const CShellItem &item);
    static int OverlayOf(const CShellItem &item);

    // UI thread only.
    QIcon Icon(int index);
    QPixmap Pixmap(int index, Size size, int overlays = OverlayNone);
    // Makes the theme usable where the platform set none (offscreen, bare X).
    static void EnsureTheme();
    // Test seam: pretend no theme icons exist.
    void SetThemeDisabled(bool disabled);

private:
    CSystemImageList() = default;
    QIcon MakeIcon(const QString &key);

    mutable QMutex m_mutex;
    QHash<QString, int> m_index;
    QStringList m_keys;
    QHash<int, QIcon> m_icons;
    QHash<quint64, QPixmap> m_pixmaps;
    bool m_themeDisabled = false;
};
