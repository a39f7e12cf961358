/*
 * Links the application-wide gesture engine to the main frame. Start gives the engine a window,
 * this object's settings and the pointer position, and the engine answers with signals. Each
 * change shows the binding of the strokes so far in status pane 0 and in the band; the finish runs
 * the gesture as a key string, then clears the pane.
 */
#include "CFrameGestures.h"

#include "app/CFrameCommands.h"
#include "app/CMainFrame.h"
#include "commands/CKeyCommandManager.h"
#include "commands/CMouseGesture.h"

#include <QCursor>
#include <QLabel>

CFrameGestures::CFrameGestures(CMainFrame *frame) : QObject(frame), m_frame(frame)
{
    CMouseGesture &engine = CMouseGesture::Instance();
    connect(&engine, &CMouseGesture::GestureChanged, this, &CFrameGestures::OnChanged);
    connect(&engine, &CMouseGesture::GestureFinished, this, &CFrameGestures::OnFinished);
}

int CFrameGestures::Start(QWidget *window)
{
    return CMouseGesture::Instance().Start(window, m_settings, QCursor::pos()) ? 1 : 0;
}

QString CFrameGestures::StatusText(const QString &gesture, const QString &label)
{
    // One arg call fills both places, so a "%2" inside the gesture is not replaced by the label.
    return label.isEmpty() ? gesture : QStringLiteral("%1 (%2)").arg(gesture, label);
}

void CFrameGestures::OnChanged(const QString &gesture)
{
    const QString label = m_frame->Commands().KeyCommands().BindingLabel(gesture);
    if (QLabel *pane = m_frame->StatusPane(0))
        pane->setText(StatusText(gesture, label));
    CMouseGesture &engine = CMouseGesture::Instance();
    // A late notice of a gesture that has ended draws nothing.
    if (engine.IsTracking() && engine.Current().startsWith(gesture))
        engine.DrawBand(label);
}

void CFrameGestures::OnFinished(const QString &gesture)
{
    m_frame->RunKeyString(gesture);
    if (QLabel *pane = m_frame->StatusPane(0))
        pane->clear();
}
