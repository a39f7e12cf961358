/*
 * Turns picture files into thumbnails in two stages. Extract works on plain images and keeps a PNG
 * cache on disk, using none of the object's members; the other stage holds finished pixmaps in
 * memory, each drawn on a cell of the current size. An extracted picture goes through
 * AddThumbnail, which fits it to the cell and returns an index for Image to look up. Until then
 * AddPlaceholder can supply a cell with the system icon. Both kinds share m_images, and two maps
 * remember which index belongs to which id or icon, so the list and its maps have to be emptied
 * together.
 */
#include "CThumbnailImageList.h"

#include "shellkit/core/CSystemImageList.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

namespace {

// Shrinks to fit and keeps the proportions, but never enlarges: 400 by 300 into 100 by 100 scales
// by 0.25 to 100 by 75. The lower bound of 1 keeps very flat pictures drawable, as 2000 by 3 would
// otherwise round to a height of 0.
QSize FitSize(const QSize &picture, int width, int height)
{
    if (picture.width() <= width && picture.height() <= height)
        return picture;
    const double scale = qMin(double(width) / picture.width(), double(height) / picture.height());
    return QSize(qBound(1, int(std::lround(picture.width() * scale)), width),
        qBound(1, int(std::lround(picture.height() * scale)), height));
}

// Decodes path at most width by height, or a null image.
QImage Decode(const QString &path, int width, int height)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Some formats can't tell their size before decoding; those are read in full and shrunk below.
    if (size.isValid()) {
        // Decoders that can (JPEG) then decode at the small size directly.
        const QSize fit = FitSize(size, width, height);
        if (fit != size)
            reader.setScaledSize(fit);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Also catches pictures turned by the auto transform, since the reader scales before it turns:
    // 4000 by 3000 for a 200 by 100 box is read as 133 by 100, comes out as 100 by 133 and is
    // shrunk again to 75 by 100.
    if (image.width() > width || image.height() > height)
        image = image.scaled(
            FitSize(image.size(), width, height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The shared thumbnail cache's folders by edge, smallest first.
struct CacheFolder
{
    const char *name;
    int edge;
};
// Extract takes the first edge that is large enough, so the ascending order matters.
constexpr CacheFolder kCacheFolders[]
    = {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

} // namespace

QString CThumbnailImageList::CacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/thumbnails");
}

QImage CThumbnailImageList::Extract(const QString &path, int width, int height)
{
    const QFileInfo info(path);
    const QString root = CacheRoot();
    const QString canonical = info.canonicalFilePath();
    // Empty while the cache folder doesn't exist yet. Otherwise both paths have their symbolic
    // links resolved, so the prefix test compares like with like.
    QString rootPath = QDir(root).canonicalPath();
    if (rootPath.isEmpty())
        rootPath = QDir::cleanPath(root);
    // The cache's own pictures are shown, never cached again.
    if (canonical.isEmpty() || canonical.startsWith(rootPath + QLatin1Char('/')) || !info.isFile())
        return Decode(path, width, height);
    // The largest folder is the fallback: a request for 200 by 150 uses "large", while one for
    // 2000 by 2000 uses "xx-large" and gets at most 1024 pixels a side.
    const CacheFolder *folder = &kCacheFolders[std::size(kCacheFolders) - 1];
    for (const CacheFolder &f : kCacheFolders) {
        if (f.edge >= qMax(width, height)) {
            folder = &f;
            break;
        }
    }
    // The entry's name depends on the location alone, so a modified file finds its old entry,
    // fails the time comparison and overwrites it.
    const QByteArray uri = QUrl::fromLocalFile(canonical).toEncoded();
    const QString mtime = QString::number(info.lastModified().toSecsSinceEpoch());
    const QString file = root + QLatin1Char('/') + QLatin1String(folder->name) + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");

    // Keys hold colons, which QImageReader::text splits at: ask the image.
    if (QFileInfo::exists(file)) {
        QImage image(file, "png");
        if (!image.isNull() && image.text(QStringLiteral("Thumb::URI")) == QString::fromUtf8(uri)
            && image.text(QStringLiteral("Thumb::MTime")) == mtime) {
            const QSize fit = FitSize(image.size(), width, height);
            return fit == image.size()
                ? image
                : image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    // Decoded at the folder's edge, not the requested size, so that the entry also serves other
    // sizes falling into the same folder.
    QImage image = Decode(path, folder->edge, folder->edge);
    if (image.isNull())
        return {};
    // Written whole or not at all, readable by the user only.
    const bool freshRoot = !QFileInfo::exists(root);
    // A failure from here on only costs the cache entry; the picture is still returned. The root's
    // existence had to be tested before this call creates it, because only a new root has its
    // permissions set.
    if (QDir().mkpath(QFileInfo(file).path())) {
        if (freshRoot)
            QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            QImage entry = image;
            entry.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
            entry.setText(QStringLiteral("Thumb::MTime"), mtime);
            if (entry.save(&out, "png")) {
                out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                // Without the commit, QSaveFile discards what was written and leaves an existing
                // entry as it was.
                out.commit();
            }
        }
    }
    if (image.width() > width || image.height() > height)
        image = image.scaled(
            FitSize(image.size(), width, height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The maps hold positions in m_images, so all are cleared at once. Indexes handed out earlier are
// invalid afterwards, and every id may be requested anew.
void CThumbnailImageList::Rebuild()
{
    m_images.clear();
    m_placeholders.clear();
    m_thumbnails.clear();
    m_requested.clear();
}

// Cells already drawn keep their former size until Rebuild drops them.
void CThumbnailImageList::SetCellSize(int width, int height)
{
    m_width = qMax(1, width);
    m_height = qMax(1, height);
}

// The longer side decides: 96 by 300 falls under the 512 step and gives 100.
int CThumbnailImageList::CacheLimit(int width, int height)
{
    const int edge = qMax(width, height);
    if (edge <= 64)
        return 1000;
    if (edge <= 256)
        return 500;
    if (edge <= 512)
        return 100;
    if (edge <= 1024)
        return 50;
    return 20;
}

// Returns false only for the first call per id, until the id is forgotten or the list rebuilt.
bool CThumbnailImageList::MarkRequested(int id)
{
    if (m_requested.contains(id))
        return true;
    m_requested.insert(id);
    return false;
}

void CThumbnailImageList::ForgetRequest(int id)
{
    m_requested.remove(id);
}

// The pixmap itself stays in m_images, as removing it would shift the indexes after it.
void CThumbnailImageList::ForgetItem(int id)
{
    m_requested.remove(id);
    m_thumbnails.remove(id);
}

// Extra large needs both sides to reach 48, while one side below 32 is enough for small: 64 by 40
// gives large, 100 by 20 small.
int CThumbnailImageList::SystemListSizeFor() const
{
    if (m_width >= 48 && m_height >= 48)
        return SystemExtraLarge;
    if (m_width < 32 || m_height < 32)
        return SystemSmall;
    return SystemLarge;
}

int CThumbnailImageList::Add(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return -1;
    m_images.append(pixmap);
    return int(m_images.size()) - 1;
}

// Items with the same system icon share one cell. A failed lookup isn't remembered, so a later
// call tries again.
int CThumbnailImageList::AddPlaceholder(int systemIconIndex)
{
    const auto cached = m_placeholders.constFind(systemIconIndex);
    if (cached != m_placeholders.constEnd())
        return *cached;
    m_systemListSize = SystemListSizeFor();
    const CSystemImageList::Size size = m_systemListSize == SystemSmall
        ? CSystemImageList::Small
        : (m_systemListSize == SystemLarge ? CSystemImageList::Large
                                           : CSystemImageList::ExtraLarge);
    const QPixmap icon = CSystemImageList::Instance().Pixmap(systemIconIndex, size);
    if (icon.isNull())
        return -1;
    QPixmap cell(m_width, m_height);
    cell.fill(Qt::transparent);
    {
        QPainter p(&cell);
        const QSize s = FitSize(icon.size(), m_width, m_height);
        p.drawPixmap(
            QRect(QPoint((m_width - s.width()) / 2, (m_height - s.height()) / 2), s), icon);
    }
    const int index = Add(cell);
    if (index >= 0)
        m_placeholders.insert(systemIconIndex, index);
    return index;
}

// An id that already has a picture keeps it and the new one is ignored; ForgetItem has to come
// first to replace it.
int CThumbnailImageList::AddThumbnail(int id, const QImage &picture)
{
    const auto cached = m_thumbnails.constFind(id);
    if (cached != m_thumbnails.constEnd())
        return *cached;
    if (picture.isNull())
        return -1;
    const int index
        = Add(QPixmap::fromImage(Fit(picture, m_width, m_height, m_border, m_borderColor)));
    if (index >= 0)
        m_thumbnails.insert(id, index);
    return index;
}

// An index out of range, such as the -1 of a failed add, gives a null pixmap.
QPixmap CThumbnailImageList::Image(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images[index] : QPixmap();
}

QImage CThumbnailImageList::Fit(
    const QImage &picture, int width, int height, bool border, const QColor &borderColor)
{
    QImage cell(width, height, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    if (picture.isNull())
        return cell;
    const QSize s = FitSize(picture.size(), width, height);
    const QRect target(QPoint((width - s.width()) / 2, (height - s.height()) / 2), s);
    QPainter p(&cell);
    // The picture is opaque: its own transparent parts show white.
    p.fillRect(target, Qt::white);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (s == picture.size())
        p.drawImage(target.topLeft(), picture);
    else
        p.drawImage(target, picture.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (border) {
        p.setPen(QPen(borderColor, 1));
        p.setBrush(Qt::NoBrush);
        // A one pixel pen draws a rectangle one pixel wider and higher than given; the adjustment
        // keeps the frame on the picture's outermost pixels.
        p.drawRect(target.adjusted(0, 0, -1, -1));
    }
    return cell;
}
