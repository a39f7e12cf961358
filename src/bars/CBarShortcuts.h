#pragma once

#include "platform/CKeyTranslator.h"

#include <QPointer>
#include <functional>

class CAddressDlgBar;
class CFrameTabs;
class CSearchDlgBar;
class QKeyEvent;
class QObject;
class QToolBar;
class QWidget;

// The keys for the two bars that every file manager offers: Ctrl+L and
// Alt+D put the focus in the address (showing its bar), Ctrl+F in the
// search text, Esc from either bar back to the active folder view. They
// act in the frame's window only, and give way to a key the user bound.
// A stage of the frame's part of the application event filter.
class CBarShortcuts
{
public:
    enum class Action { None, FocusAddress, FocusSearch, ReturnToView };

    // The bars in their tool bars (the band's tool bar is the bar's parent).
    CBarShortcuts(QWidget *frame, CAddressDlgBar *address, CSearchDlgBar *search, CFrameTabs *tabs);

    static Action ActionOf(const CKeyTranslator::Key &key);

    // The key-binding store's answer to "does the user's binding take this
    // key?"; a key it takes is left to the bindings.
    using UserBinding = std::function<bool(const CKeyTranslator::Key &key)>;
    void SetUserBinding(UserBinding binding) { m_userBinding = std::move(binding); }

    // For the key of a press (or of its shortcut step) aimed at receiver:
    // true when the key is one of these and was taken.
    bool Filter(QObject *receiver, QKeyEvent *event);

private:
    Action ActionFor(QObject *receiver, QKeyEvent *event) const;
    bool InBar(const QWidget *widget) const;

    QWidget *m_frame;
    CAddressDlgBar *m_address;
    CSearchDlgBar *m_search;
    QPointer<CFrameTabs> m_tabs;
    UserBinding m_userBinding;
};
