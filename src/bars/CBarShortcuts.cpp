#include "CBarShortcuts.h"

#include "bars/CAddressDlgBar.h"
#include "bars/CSearchDlgBar.h"
#include "shellkit/CPluginView.h"
#include "tabs/CFrameTabs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

enum : quint32 { VK_ESCAPE = 0x1B, VK_D = 0x44, VK_F = 0x46, VK_L = 0x4C };

// Shows the bar's band (its tool bar) when hidden.
void ShowBand(QWidget *bar)
{
    if (QWidget *band = bar->parentWidget(); band && !band->isVisible())
        band->show();
}

// The view's own focus target: a view may hand the focus to a container
// that takes no keys itself, and then its first shown control that does.
void FocusView(QWidget *view)
{
    QWidget *target = view;
    while (target->focusProxy())
        target = target->focusProxy();
    if (target->focusPolicy() == Qt::NoFocus) {
        for (QWidget *child : target->findChildren<QWidget *>()) {
            if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus)) {
                target = child;
                break;
            }
        }
    }
    target->setFocus(Qt::ShortcutFocusReason);
}

} // namespace

CBarShortcuts::CBarShortcuts(
    QWidget *frame, CAddressDlgBar *address, CSearchDlgBar *search, CFrameTabs *tabs)
    : m_frame(frame), m_address(address), m_search(search), m_tabs(tabs)
{ }

CBarShortcuts::Action CBarShortcuts::ActionOf(const CKeyTranslator::Key &key)
{
    const bool ctrlOnly = key.ctrl && !key.shift && !key.alt;
    if (ctrlOnly && key.virtualKey == VK_L)
        return Action::FocusAddress;
    if (key.alt && !key.ctrl && !key.shift && key.virtualKey == VK_D)
        return Action::FocusAddress;
    if (ctrlOnly && key.virtualKey == VK_F)
        return Action::FocusSearch;
    if (!key.ctrl && !key.shift && !key.alt && key.virtualKey == VK_ESCAPE)
        return Action::ReturnToView;
    return Action::None;
}

bool CBarShortcuts::InBar(const QWidget *widget) const
{
    return widget && (m_address->isAncestorOf(widget) || m_search->isAncestorOf(widget));
}

CBarShortcuts::Action CBarShortcuts::ActionFor(QObject *receiver, QKeyEvent *event) const
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return Action::None;
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    const Action action = ActionOf(key);
    if (action == Action::None || (m_userBinding && m_userBinding(key)))
        return Action::None;
    // A list of suggestions under a bar's box takes the keys while it is
    // open; the box is where they were meant to go.
    if (widget->window()->windowType() == Qt::Popup && action != Action::ReturnToView
        && InBar(QApplication::focusWidget()))
        widget = QApplication::focusWidget();
    if (widget->window() != m_frame)
        return Action::None;
    // Esc is the bars' only: elsewhere it stays the control's key.
    if (action == Action::ReturnToView && (!InBar(widget) || !m_tabs || !m_tabs->ActiveView()))
        return Action::None;
    return action;
}

bool CBarShortcuts::Filter(QObject *receiver, QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const Action action = ActionFor(receiver, event);
    if (action == Action::None)
        return false;
    event->accept();
    // Claimed at the shortcut step, the key then comes as a press.
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    if (auto *widget = qobject_cast<QWidget *>(receiver);
        widget->window()->windowType() == Qt::Popup)
        widget->window()->hide();
    switch (action) {
    case Action::FocusAddress:
        ShowBand(m_address);
        m_address->FocusEdit();
        break;
    case Action::FocusSearch:
        ShowBand(m_search);
        m_search->FocusEdit();
        break;
    case Action::ReturnToView:
        FocusView(m_tabs->ActiveView());
        break;
    case Action::None:
        break;
    }
    return true;
}
