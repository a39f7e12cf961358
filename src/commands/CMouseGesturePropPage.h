#pragma once

#include <QWidget>

class CColorButton;
class CGestureSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "マウスジェスチャ": every key of section "MouseGesture", shown as the frame
// held them when the page was made and stored in the frame on "更新" as
// typed (the engine corrects the distance and width when it uses them).
class CMouseGesturePropPage : public QWidget
{
    Q_OBJECT
public:
    explicit CMouseGesturePropPage(QWidget *parent = nullptr);

    QCheckBox *UseMouseGesture() const { return m_use; }
    QLineEdit *JudgeDistance() const { return m_distance; }
    QCheckBox *UseSameDirection() const { return m_sameDirection; }
    QCheckBox *BandDraw() const { return m_bandDraw; }
    QCheckBox *BandDesktop() const { return m_bandDesktop; }
    QComboBox *BandPos() const { return m_bandPos; }
    CColorButton *BandColor() const { return m_bandColor; }
    CColorButton *BandTextColor() const { return m_bandTextColor; }
    QCheckBox *TrackDraw() const { return m_trackDraw; }
    QLineEdit *TrackWidth() const { return m_trackWidth; }
    CColorButton *TrackColor() const { return m_trackColor; }
    QPushButton *UpdateButton() const { return m_update; }

    void Fill(const CGestureSettings &settings);
    // Copies every field into settings; no "配置" chosen counts as 中段.
    void Store(CGestureSettings &settings) const;
    // "更新": Store into the frame's settings.
    void Apply();

private:
    QCheckBox *m_use;
    QLineEdit *m_distance;
    QCheckBox *m_sameDirection;
    QCheckBox *m_bandDraw;
    QCheckBox *m_bandDesktop;
    QComboBox *m_bandPos;
    CColorButton *m_bandColor;
    CColorButton *m_bandTextColor;
    QCheckBox *m_trackDraw;
    QLineEdit *m_trackWidth;
    CColorButton *m_trackColor;
    QPushButton *m_update;
};
