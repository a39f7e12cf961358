/*
 * Keeps a list of anchor records and replays them in turn, so one call from the holder lays out
 * every control.
 */
#include "CControlLayoutInfoArray.h"

void CControlLayoutInfoArray::Add(
    QWidget *control, QWidget *holder, int left, int top, int right, int bottom)
{
    m_records.push_back(
        std::make_unique<CControlLayoutInfo>(control, holder, left, top, right, bottom));
}

void CControlLayoutInfoArray::ApplyAll() const
{
    for (const std::unique_ptr<CControlLayoutInfo> &record : m_records)
        record->Apply();
}
