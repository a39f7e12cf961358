#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's own artwork, drawn at run time: the window icon and the
// picture of the splash window.
class CProgramArt
{
public:
    static QIcon ProgramIcon();
    // The emblem alone on a transparent square; the installed theme icons
    // are rendered from it, so they match the window icon.
    static QImage Emblem(int size);
    static QPixmap SplashPicture();
};
