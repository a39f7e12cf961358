#include "CFileIconImage.h"

#include "platform/CIniFile.h"
#include "platform/CSettingsLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>

namespace {
bool IsWindowsBinary(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"exe" || suffix == u"dll" || suffix == u"cpl";
}

QImage Fit(QImage image, int size)
{
    if (size > 0 && !image.isNull() && (image.width() > size || image.height() > size))
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage ThemeImage(const QString &name, int size)
{
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return {};
    const int side = size > 0 ? size : 32;
    return icon.pixmap(side, side).toImage();
}
} // namespace

QString CFileIconImage::Resolve(const QString &file)
{
    if (file.isEmpty() || QDir::isAbsolutePath(file))
        return file;
    return QDir::cleanPath(CSettingsLocation::ProgramFolder() + file);
}

// What a reference leads to: an image file's path, or a theme name.
CFileIconImage::Target CFileIconImage::TargetOf(const QString &file)
{
    const QString path = Resolve(file);
    if (path.isEmpty() || IsWindowsBinary(path))
        return {};
    if (path.endsWith(QStringLiteral(".desktop")) && QFileInfo(path).isFile()) {
        const QString icon
            = CIniFile(path).Value(QStringLiteral("Desktop Entry"), QStringLiteral("Icon"));
        if (QDir::isAbsolutePath(icon))
            return IsWindowsBinary(icon) ? Target{} : Target{icon, QString()};
        return {QString(), icon};
    }
    if (!file.contains(u'/') && !QFileInfo::exists(path))
        return {QString(), file};
    return {path, QString()};
}

int CFileIconImage::Count(const QString &file)
{
    const Target target = TargetOf(file);
    if (!target.themeName.isEmpty())
        return QIcon::hasThemeIcon(target.themeName) ? 1 : 0;
    if (!QFileInfo(target.path).isFile())
        return 0;
    QImageReader reader(target.path);
    return reader.canRead() ? qMax(1, reader.imageCount()) : 0;
}

QImage CFileIconImage::Image(const QString &file, int index, int size)
{
    const Target target = TargetOf(file);
    if (index < 0)
        return {};
    if (!target.themeName.isEmpty())
        return index == 0 ? ThemeImage(target.themeName, size) : QImage();
    if (!QFileInfo(target.path).isFile())
        return {};
    QImageReader reader(target.path);
    // A corrupt entry gives a null image; the others stay readable.
    if (index > 0 && (index >= reader.imageCount() || !reader.jumpToImage(index)))
        return {};
    return Fit(reader.read(), size);
}
