#pragma once

#include <QObject>
#include <QStringList>

// Stands in for a folder tree's notify window: records the local path of
// every UWM_ON_SHELL_TREE_CHANGE_NOTIFY it is sent.
class CTreeNotifyRecorder : public QObject
{
public:
    QStringList folders;

protected:
    bool event(QEvent *event) override;
};
