#pragma once

#include <QList>
#include <QString>

// What opening a favourite asks of the frame. Records hand over copies of
// their names and paths: an open may wait for a mount while the record is
// removed.
class IFavoriteOpener
{
public:
    struct Folder
    {
        QString name;
        QString path;
    };
    // mode 0: not activated; byMouse: by the modifier keys held.
    virtual void OpenFolder(const Folder &folder, int mode, bool byMouse) = 0;
    // Into a new group tab; only the first folder gets the mode.
    virtual void OpenGroup(const QString &name, const QList<Folder> &folders, int mode) = 0;

protected:
    ~IFavoriteOpener() = default;
};
