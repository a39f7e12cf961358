#include "CSystemImageList.h"

#include "CItemIdList.h"
#include "CShellDetails.h"
#include "CShellItem.h"
#include "CShellNamespace.h"
#include "ShellDefs.h"
#include "platform/GLibPtr.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <gio/gio.h>

namespace {

// Drawn stand-ins, recognisable at 16 px and scalable.
QPixmap DrawFallback(const QString &key, int px)
{
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes are laid out on a 16 by 16 grid and scaled up. Dividing the pen width by u cancels
    // the scaling: at 32 px, u is 2 and the pen 0.5 units, which is one pixel again.
    const qreal u = px / 16.0;
    p.scale(u, u);
    p.setPen(QPen(QColor(60, 60, 60), 1.0 / u * 1.0));
    if (key.contains(QLatin1String("folder")) || key.contains(QLatin1String("user-home"))) {
        QPainterPath path;
        path.moveTo(1, 4);
        path.lineTo(6, 4);
        path.lineTo(7.5, 5.5);
        path.lineTo(15, 5.5);
        path.lineTo(15, 14);
        path.lineTo(1, 14);
        path.closeSubpath();
        p.setBrush(QColor(240, 200, 80));
        p.drawPath(path);
    } else if (key.contains(QLatin1String("drive")) || key.contains(QLatin1String("computer"))) {
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(1.5, 5, 13, 6), 1.5, 1.5);
        p.setBrush(QColor(60, 200, 60));
        p.drawEllipse(QRectF(11.5, 7.3, 1.5, 1.5));
    } else if (key.contains(QLatin1String("trash"))) {
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4, 4.5, 8, 10));
        p.drawLine(QPointF(3, 3.5), QPointF(13, 3.5));
    } else if (key.contains(QLatin1String("network"))) {
        p.setBrush(QColor(120, 160, 220));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
    } else if (key.contains(QLatin1String("emblem-symbolic-link"))) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 8.5, 7, 7));
        p.setPen(QPen(QColor(20, 80, 200), 1.3));
        p.drawLine(QPointF(2, 14), QPointF(6, 10));
        p.drawLine(QPointF(3.5, 10), QPointF(6, 10));
        p.drawLine(QPointF(6, 10), QPointF(6, 12.5));
    } else if (key.contains(QLatin1String("emblem-readonly"))) {
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(QRectF(9, 11, 6, 4.5));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, so this is the upper half circle, from 0 to
        // 180 degrees.
        p.drawArc(QRectF(10, 8, 4, 6), 0, 180 * 16);
    } else {
        QPainterPath path;
        path.moveTo(3, 1);
        path.lineTo(10, 1);
        path.lineTo(13, 4);
        path.lineTo(13, 15);
        path.lineTo(3, 15);
        path.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(path);
        if (key.contains(QLatin1String("executable")))
            p.fillRect(QRectF(5, 7, 6, 5), QColor(80, 120, 200));
    }
    return pm;
}

QString FolderKey(const QByteArray &path)
{
    struct Special
    {
        const char *dir;
        const char *icon;
    };
    static const Special specials[]
        = {{"DOCUMENTS", "folder-documents"}, {"DOWNLOAD", "folder-download"},
            {"MUSIC", "folder-music"}, {"PICTURES", "folder-pictures"}, {"VIDEOS", "folder-videos"},
            {"TEMPLATES", "folder-templates"}, {"PUBLICSHARE", "folder-publicshare"}};
    // Tested before the table, so a user folder configured to be the home folder itself still gets
    // the home icon.
    if (path == CShellNamespace::HomePath())
        return QStringLiteral("user-home|folder");
    if (path == CShellNamespace::DesktopPath())
        return QStringLiteral("user-desktop|folder");
    for (const Special &s : specials) {
        if (path == CShellNamespace::UserDir(s.dir))
            return QString::fromLatin1(s.icon) + QStringLiteral("|folder");
    }
    return QStringLiteral("folder");
}

} // namespace

CSystemImageList &CSystemImageList::Instance()
{
    static CSystemImageList list;
    return list;
}

int CSystemImageList::IndexOf(const QString &iconKey)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_index.constFind(iconKey);
    if (it != m_index.constEnd())
        return *it;
    // The new index is the list size before the append: the first key gets 0, the next 1. List and
    // hash change under one lock, so both directions agree.
    const int index = int(m_keys.size());
    m_keys.append(iconKey);
    m_index.insert(iconKey, index);
    return index;
}

QString CSystemImageList::KeyOf(int index) const
{
    QMutexLocker lock(&m_mutex);
    // An index out of range gives an empty key, which Icon turns into a null icon.
    return index >= 0 && index < m_keys.size() ? m_keys[index] : QString();
}

QString CSystemImageList::IconKeyOf(const CItemIdList &absolute, const CShellItem &item)
{
    const QStringList &s = absolute.Segments();
    if (s.isEmpty())
        return QStringLiteral("user-desktop|folder");
    if (s.size() == 1) {
        if (s[0] == CShellNamespace::HomeSegment)
            return QStringLiteral("user-home|folder");
        if (s[0] == CShellNamespace::ComputerSegment)
            return QStringLiteral("computer|drive-harddisk");
        if (s[0] == CShellNamespace::TrashSegment)
            return QStringLiteral("user-trash|folder");
        if (s[0] == CShellNamespace::NetworkSegment)
            return QStringLiteral("network-workgroup|network-server|folder-remote");
    }
    // Comes before the folder test so that a drive which also counts as a folder keeps its drive
    // icon.
    if (CShellNamespace::KindOf(absolute) == CShellNamespace::Kind::Drive) {
        return (item.Attributes() & SFGAO_REMOVABLE)
            ? QStringLiteral("drive-removable-media|drive-harddisk")
            : QStringLiteral("drive-harddisk");
    }
    if (item.IsFolder()) {
        if (CShellNamespace::KindOf(absolute) == CShellNamespace::Kind::Gio)
            return QStringLiteral("folder-remote|folder");
        return FolderKey(CShellNamespace::LocalPath(absolute));
    }
    // indexOf gives -1 for no dot and 0 for a leading one, so executables named "run" or ".run"
    // match, while "run.sh" gives 3 and goes by content type.
    if ((item.Mode() & 0111) && !item.IsLink() && item.Name().indexOf(QLatin1Char('.')) <= 0)
        return QStringLiteral("application-x-executable|text-x-generic");
    return CShellDetails::IconNameOf(CShellDetails::ContentTypeOf(item));
}

QString CSystemImageList::SniffedIconKeyOf(const QByteArray &path)
{
    QFile f(QString::fromLocal8Bit(path));
    QByteArray head;
    if (f.open(QIODevice::ReadOnly))
        head = f.read(4096);
    // If the file could not be opened, head is empty and the guess rests on the name alone. The
    // guess is used even when GIO marks it uncertain.
    gboolean uncertain = false;
    const GCharPtr type(g_content_type_guess(path.constData(),
        reinterpret_cast<const guchar *>(head.constData()), gsize(head.size()), &uncertain));
    const QString t = QString::fromUtf8(type.get());
    return CShellDetails::IconNameOf(t);
}

int CSystemImageList::IndexOfItem(const CItemIdList &absolute, const CShellItem &item)
{
    return IndexOf(IconKeyOf(absolute, item));
}

int CSystemImageList::OverlayOf(const CShellItem &item)
{
    // The values are separate bits, so a read-only link gives 2 | 4 = 6.
    int overlays = OverlayNone;
    if (item.IsLink())
        overlays |= OverlayLink;
    if (item.Attributes() & SFGAO_READONLY)
        overlays |= OverlayReadOnly;
    return overlays;
}

void CSystemImageList::EnsureTheme()
{
    // hicolor does not count as a usable theme, being the common fallback that often holds few
    // icons, so the search below still runs and prefers Adwaita.
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor"))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &dir :
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = dir + QStringLiteral("/icons");
        // MakeIcon calls this repeatedly, and the contains test keeps the search path from growing
        // with duplicates.
        if (QDir(icons).exists() && !paths.contains(icons))
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    for (const QString &theme : {QStringLiteral("Adwaita"), QStringLiteral("hicolor")}) {
        for (const QString &p : paths) {
            if (QFile::exists(p + QLatin1Char('/') + theme + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

void CSystemImageList::SetThemeDisabled(bool disabled)
{
    QMutexLocker lock(&m_mutex);
    m_themeDisabled = disabled;
    // Both caches hold pictures made under the old setting. The key table stays, so indices
    // already handed out remain valid.
    m_icons.clear();
    m_pixmaps.clear();
}

QIcon CSystemImageList::MakeIcon(const QString &key)
{
    if (!m_themeDisabled) {
        EnsureTheme();
        // Names are tried from specific to general: "folder-music|folder" falls back to the plain
        // folder when the theme lacks the first.
        for (const QString &name : key.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            QIcon icon = QIcon::fromTheme(name);
            if (!icon.isNull())
                return icon;
        }
    }
    QIcon icon;
    // The same sizes PixelSize returns, so a drawn icon has an exact picture for each Size.
    for (int px : {16, 32, 48})
        icon.addPixmap(DrawFallback(key, px));
    return icon;
}

QIcon CSystemImageList::Icon(int index)
{
    // KeyOf releases the mutex before returning. QMutex is not recursive by default, so neither
    // this method nor Pixmap may hold it while calling KeyOf or IndexOf.
    const QString key = KeyOf(index);
    if (key.isEmpty())
        return {};
    auto it = m_icons.constFind(index);
    if (it != m_icons.constEnd())
        return *it;
    const QIcon icon = MakeIcon(key);
    m_icons.insert(index, icon);
    return icon;
}

QPixmap CSystemImageList::Pixmap(int index, Size size, int overlays)
{
    // The index sits above bit 16, the size in bits 8 to 15 and the overlays in the low byte:
    // index 3, Large, OverlayLink gives 196608 + 256 + 2 = 196866. The quint32 cast stops a
    // negative index from filling the upper bits.
    const quint64 cacheKey
        = (quint64(quint32(index)) << 16) | (quint64(size) << 8) | quint64(overlays & 0xFF);
    auto it = m_pixmaps.constFind(cacheKey);
    if (it != m_pixmaps.constEnd())
        return *it;
    const int px = PixelSize(size);
    QPixmap pm = Icon(index).pixmap(px, px);
    // Returned without caching, as happens for an unknown index, so a key registered under that
    // index later can still get its picture.
    if (pm.isNull())
        return pm;
    // QIcon does not enlarge bitmaps: where a theme has only a 22-pixel picture, Large gets it
    // scaled to 32 here.
    if (pm.width() != px)
        pm = pm.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (overlays) {
        // Pixmaps are copied on write, so painting emblems here leaves the picture kept in m_icons
        // unmarked.
        QPainter p(&pm);
        // Half the side: 8, 16 or 24 pixels. The link goes to the lower left and read-only to the
        // lower right, so at 16 px they fill columns 0 to 7 and 8 to 15 without overlapping.
        const int emblem = qMax(8, px / 2);
        if (overlays & OverlayLink) {
            const QPixmap e
                = Icon(IndexOf(QStringLiteral("emblem-symbolic-link"))).pixmap(emblem, emblem);
            p.drawPixmap(0, px - emblem, emblem, emblem, e);
        }
        if (overlays & OverlayReadOnly) {
            const QPixmap e
                = Icon(IndexOf(QStringLiteral("emblem-readonly"))).pixmap(emblem, emblem);
            p.drawPixmap(px - emblem, px - emblem, emblem, emblem, e);
        }
    }
    m_pixmaps.insert(cacheKey, pm);
    return pm;
}
