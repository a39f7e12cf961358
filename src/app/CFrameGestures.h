#pragma once

#include "commands/CGestureSettings.h"

#include <QObject>

class CMainFrame;
class QWidget;

// The frame's side of mouse gestures: its copy of the settings, the preview
// of what the growing gesture would run, and the run at the end.
class CFrameGestures : public QObject
{
    Q_OBJECT
public:
    explicit CFrameGestures(CMainFrame *frame);

    CGestureSettings &Settings() { return m_settings; }
    // Starts a gesture on the window at the pointer; 0 when gestures are off.
    int Start(QWidget *window);

    // Status pane 0's text for a gesture and its binding label.
    static QString StatusText(const QString &gesture, const QString &label);

private:
    void OnChanged(const QString &gesture);
    void OnFinished(const QString &gesture);

    CMainFrame *m_frame;
    CGestureSettings m_settings;
};
