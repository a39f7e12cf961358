#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own artwork, drawn at run time: the window icon and the
// picture of the splash window.
class CProgramArt
{
public:
    static QIcon ProgramIcon();
    static QPixmap SplashPicture();
};
