#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSet>

// The images of the thumbnail icon mode: one per list item (by id) and one
// placeholder per system icon, all of the cell size, plus the ids whose
// thumbnail was asked for. Pictures are decoded to QImage on any thread
// (Extract, Fit); pixmaps are made on the UI thread only. The letterbox is
// transparent and the picture opaque, so white pixels of a photo stay white.
class CThumbnailImageList
{
public:
    // System list sizes of the placeholders.
    enum SystemListSize { SystemLarge = 0, SystemSmall = 1, SystemExtraLarge = 2 };

    CThumbnailImageList() = default;

    // Empties the images, both maps and the requested set: every item is
    // asked for again.
    void Rebuild();
    void SetCellSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }
    // Images the cache holds at most for a cell size.
    static int CacheLimit(int width, int height);

    // true when id was already requested; otherwise enters it.
    bool MarkRequested(int id);
    void ForgetRequest(int id);
    bool IsRequested(int id) const { return m_requested.contains(id); }
    // true once the item's picture (not only its placeholder) is cached.
    bool HasThumbnail(int id) const { return m_thumbnails.contains(id); }
    // A changed item: its request and its picture.
    void ForgetItem(int id);

    // Image index, or -1 when none could be made.
    int AddPlaceholder(int systemIconIndex);
    int AddThumbnail(int id, const QImage &picture);
    QPixmap Image(int index) const;
    int SystemListSizeFor() const;

    // The picture of a file at most width by height, or a null image. Goes
    // through the shared thumbnail cache (~/.cache/thumbnails), which it
    // reads when the entry names the file and its modification time, and
    // writes otherwise.
    static QImage Extract(const QString &path, int width, int height);
    static QString CacheRoot();
    // The picture centred in a cell, scaled down only when it is larger.
    static QImage Fit(
        const QImage &picture, int width, int height, bool border, const QColor &borderColor);

    bool m_border = true;
    QColor m_borderColor = Qt::black;

private:
    int Add(const QPixmap &pixmap);

    int m_width = 64;
    int m_height = 64;
    int m_systemListSize = SystemExtraLarge;
    QList<QPixmap> m_images;
    QHash<int, int> m_placeholders; // system icon index -> image index
    QHash<int, int> m_thumbnails; // item id -> image index
    QSet<int> m_requested;
};
