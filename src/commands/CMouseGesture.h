#pragma once

#include "commands/CGestureBand.h"
#include "commands/CGestureSettings.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <optional>

class QWidget;

// The gesture engine: follows the pointer with the right button held on its
// target and turns each stretch of movement into an arrow. One gesture at a
// time, on the UI thread. The notifications are queued and carry the string,
// so a quick second gesture cannot change what the first one runs.
class CMouseGesture : public QObject
{
    Q_OBJECT
public:
    enum Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

    static CMouseGesture &Instance();

    // The direction of a movement, none while it is not longer than the
    // judge distance. y grows downwards.
    static std::optional<Direction> Recognise(int dx, int dy, int judgeDistance);
    static QChar Arrow(Direction direction);

    // Geometry of the band inside a client rectangle.
    static QRect BandRect(const QRect &client, int bandPos);
    static QPoint IconPosition(const QRect &band, int count, int index);
    static int TextCentreY(const QRect &band);

    // Starts a gesture on the target (ending one in progress silently) from
    // the given screen position; false when gestures are off.
    bool Start(QWidget *target, const CGestureSettings &settings, const QPoint &globalPos);
    bool IsTracking() const { return m_target != nullptr; }
    // The string of the current or last gesture, until the next start.
    QString Current() const { return m_gesture; }
    const QList<Direction> &Directions() const { return m_codes; }

    // The preview band with the binding's name; nothing when "BandDraw" is 0.
    void DrawBand(const QString &name);
    // The overlay showing band and track, while one is shown.
    CGestureBand *Band() const { return m_band; }

Q_SIGNALS:
    void GestureChanged(const QString &gesture);
    void GestureFinished(const QString &gesture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CMouseGesture() = default;
    void OnMove(const QPoint &globalPos);
    void End(bool notify);
    void Release();
    CGestureBand *EnsureBand();

    CGestureSettings m_settings;
    QPointer<QWidget> m_target;
    QPoint m_reference;
    QList<Direction> m_codes;
    QString m_gesture;
    bool m_moved = false;
    QPointer<CGestureBand> m_band;
};
