#pragma once

#include <QColor>
#include <functional>

class QWidget;

// Every "choose a colour" dialog goes through here, so tests can answer
// instead of blocking in the dialog's loop.
class CColorPicker
{
public:
    // The chosen colour, or an invalid one when the user cancelled.
    static QColor Pick(QWidget *parent, const QColor &initial);

    using Hook = std::function<QColor(const QColor &initial)>;
    static void SetHook(Hook hook);
};
