#pragma once

#include "app/CSettingsStore.h"

#include <QColor>

class CIniFile;

// Section "MouseGesture" of "Kestrune.ini": the frame's copy, which the
// engine takes at each start.
class CGestureSettings : public CSettingsStore
{
public:
    enum BandPlace { BandTop = 0, BandMiddle = 1, BandBottom = 2 };

    int m_useMouseGesture = 1;
    int m_judgeDistance = 75;
    int m_useSameDirection = 1;
    int m_bandDraw = 1;
    int m_bandDesktop = 0;
    QColor m_bandColor = QColor(0, 0, 0);
    QColor m_bandTextColor = QColor(255, 255, 255);
    int m_bandPos = BandMiddle;
    int m_trackDraw = 0;
    QColor m_trackColor = QColor(0, 0, 0);
    int m_trackWidth = 4;

    // A missing key gives its default; an empty value keeps the field.
    void Read(const CIniFile &ini);
    bool Write(CIniFile &ini) const;
    // The values a gesture runs with: a judge distance outside 20 to 500 is
    // 75, a track width below 1 is 1.
    CGestureSettings Clamped() const;

    void LoadSettings() override;
    bool SaveSettings() override;
};
