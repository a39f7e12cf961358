#pragma once

#include <QImage>
#include <QString>

// The one routine from an icon reference (a file and an index, as tool
// commands, bars and the icon dialog store them) to an image. A file is an
// image file (the index picks an image of a multi-image .ico, .icns or
// .tiff), a .desktop file (its "Icon=" through the icon theme), or a bare
// name of the icon theme. A relative path is taken from the program folder.
// Windows executables and libraries (.exe, .dll, .cpl) hold no images we
// can read on Linux, and negative indexes name none.
class CFileIconImage
{
public:
    // How many indexes the file offers (some of them may still give no
    // image: a corrupt entry of an .ico); 0 when it gives none.
    static int Count(const QString &file);
    // The image, scaled down to fit size × size when larger (size > 0);
    // null when there is none.
    static QImage Image(const QString &file, int index, int size = 0);

    // The path a stored reference names: relative ones from the program folder.
    static QString Resolve(const QString &file);

private:
    struct Target
    {
        QString path;
        QString themeName;
    };
    static Target TargetOf(const QString &file);
};
