#pragma once

#include "shellkit/CIconButton.h"

class CFavoriteData;

// The open button that hovers at the end of the row under the pointer
// ("FavoriteOpenButton"); a click opens the row's favourite by the
// modifier keys held.
class CFavoriteTreeButton : public CIconButton
{
    Q_OBJECT
public:
    explicit CFavoriteTreeButton(QWidget *parent = nullptr);

    void SetRecord(CFavoriteData *record) { m_record = record; }
    CFavoriteData *Record() const { return m_record; }

private:
    CFavoriteData *m_record = nullptr;
};
