#pragma once

#include <QColor>
#include <QLine>
#include <QList>
#include <QWidget>

// Paints the gesture's band and track over the widget it covers without
// taking input: a transparent child of the target, or a translucent
// stay-on-top window over the whole screen.
class CGestureBand : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        int bandPos = 1;
        QColor bandColor;
        QColor textColor;
        QColor trackColor;
        int trackWidth = 1;
    };

    // A child overlay over target, or (target null) a screen-wide window.
    CGestureBand(QWidget *target, const Look &look, QScreen *screen = nullptr);

    // Band contents; only the band's rectangle is repainted.
    void SetBand(const QList<int> &directions, const QString &name);
    // A track segment in global coordinates.
    void AddTrack(const QPoint &from, const QPoint &to);
    QRect BandArea() const;
    bool HasBand() const { return m_bandShown; }

    // True where a translucent window over the screen can be shown.
    static bool CanCoverScreen();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QList<int> m_directions;
    QString m_name;
    QList<QLine> m_track; // in this widget's coordinates
    bool m_bandShown = false;
};
