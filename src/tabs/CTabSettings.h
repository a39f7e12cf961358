#pragma once

#include <QColor>

// The frame settings the tab strips and group tabs follow. The frame's
// settings hold them, so the tabs read nothing else of the frame's.
class CTabSettings
{
public:
    int m_tabUseDefaultColor = 1;
    QColor m_activeTabTextColor{0, 0, 0};
    QColor m_activeTabBkColor{180, 158, 83};
    QColor m_tabTextColor{255, 255, 255};
    QColor m_tabBkColor{158, 158, 158};
    int m_tabWidth = 0;
    int m_groupAutoColor = 0;
    int m_groupUseDefaultColor = 1;
    QColor m_groupTabBkColor{166, 202, 240};
    QColor m_groupTabTextColor{0, 0, 0};
    int m_groupTabTop = 1;
    int m_tabTop = 1;
};
