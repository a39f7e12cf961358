#pragma once

#include <QPointer>
#include <QWidget>

// No repainting of a widget for the life of a scope; harmless when the
// widget goes meanwhile.
class CRedrawSuspended
{
public:
    explicit CRedrawSuspended(QWidget *widget) : m_widget(widget)
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(false);
    }
    ~CRedrawSuspended()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(true);
    }
    CRedrawSuspended(const CRedrawSuspended &) = delete;
    CRedrawSuspended &operator=(const CRedrawSuspended &) = delete;

private:
    QPointer<QWidget> m_widget;
};
