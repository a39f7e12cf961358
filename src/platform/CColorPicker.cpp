#include "CColorPicker.h"

#include <QColorDialog>

namespace {
CColorPicker::Hook &hook()
{
    static CColorPicker::Hook h;
    return h;
}
} // namespace

QColor CColorPicker::Pick(QWidget *parent, const QColor &initial)
{
    if (hook())
        return hook()(initial);
    return QColorDialog::getColor(initial, parent, QStringLiteral("色の選択"));
}

void CColorPicker::SetHook(Hook h)
{
    hook() = std::move(h);
}
