#pragma once

#include <QStringList>

class QMainWindow;

// The main window's saved layout: its geometry and the state of its bars and
// panes, kept in the "Pallwick" store beside "ApplicationLook", which is the
// program's own value and no part of the layout.
class CWindowLayout
{
public:
    static void Save(const QMainWindow *window);
    // False when nothing usable was saved; the window keeps its own layout.
    static bool Restore(QMainWindow *window);
    // Every saved layout value goes; "ApplicationLook" stays.
    static void Erase();
    // The layout values now in the store.
    static QStringList SavedKeys();
};
