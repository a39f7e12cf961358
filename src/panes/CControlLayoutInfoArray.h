#pragma once

#include "panes/CControlLayoutInfo.h"

#include <memory>
#include <vector>

// The anchor records of one dialog or page, owned, applied in the order
// they were added (after the holder's own resize handling).
class CControlLayoutInfoArray
{
public:
    // Measures the control's distances now: call once the controls are placed.
    void Add(QWidget *control, QWidget *holder, int left, int top, int right, int bottom);
    void ApplyAll() const;
    void Clear() { m_records.clear(); }
    int Size() const { return int(m_records.size()); }

private:
    std::vector<std::unique_ptr<CControlLayoutInfo>> m_records;
};
