/*
 * Sorts input events meant for widgets of the main frame before those widgets see them, and
 * answers true for the ones it has used up. Filter drops other event types and other windows, then
 * hands each kind to its own handler. Keys are first turned into the key map's strings, so the
 * accelerator table and the store of bindings compare the same text. The focus movers and the
 * header commands share small lookups that tell which container or header row holds a widget.
 * Nothing but the frame pointer is kept between events.
 */
#include "CFramePreTranslate.h"

#include "app/CFrameCommands.h"
#include "app/CMainFrame.h"
#include "commands/CPropSheet.h"
#include "platform/CColorTabBar.h"
#include "platform/CGroupTabArea.h"
#include "platform/CGroupTabRow.h"
#include "platform/CKeyMap.h"
#include "platform/CKeyTranslator.h"
#include "shellkit/CPluginView.h"
#include "tabs/CFrameTabs.h"

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QWheelEvent>

namespace {

struct Accelerator
{
    const char *key;
    int id;
};

// Several keys may share an id: Ctrl+C and Ctrl+Insert both give 57634. The strings must be
// spelled as CKeyMap::GetKeyString writes them, because AcceleratorFor compares whole strings,
// case included.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+N", 57600},
    {"Ctrl+C", 57634},
    {"Ctrl+Insert", 57634},
    {"Ctrl+X", 57635},
    {"Shift+Delete", 57635},
    {"Ctrl+V", 57637},
    {"Shift+Insert", 57637},
    {"Ctrl+Z", 57643},
    {"Alt+BackSpace", 57643},
    {"F6", 57680},
    {"Shift+F6", 57681},
};

// The order in which Tab walks the panes. CyclePanes wraps round at either end; NextPane puts the
// active view in front of the same order.
constexpr int kPaneIds[] = {221, 220, 224};

// A key without a virtual key gives an empty string, which matches no accelerator.
QString KeyStringOf(const QKeyEvent *event)
{
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    if (!key.virtualKey)
        return QString();
    return CKeyMap().GetKeyString(key.virtualKey, key.shift, key.ctrl, key.alt);
}

// A tabified pane that is not its group's current tab still says visible.
bool IsShown(const QWidget *pane)
{
    return pane && pane->isVisible() && !pane->visibleRegion().isEmpty();
}

// A widget holds itself. Null on either side gives false, so callers may pass a missing view, pane
// or focus widget unchecked.
bool Holds(const QWidget *container, const QWidget *widget)
{
    return container && widget && (container == widget || container->isAncestorOf(widget));
}

// The container comes first if Tab can reach it, then the first visible and enabled descendant
// that Tab can reach. With neither, setFocus is called on the container whatever its policy.
void FocusInto(QWidget *container)
{
    if (container->focusPolicy() & Qt::TabFocus) {
        container->setFocus(Qt::TabFocusReason);
        return;
    }
    for (QWidget *child : container->findChildren<QWidget *>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisible() && child->isEnabled()) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    container->setFocus(Qt::TabFocusReason);
}

} // namespace

int CFramePreTranslate::AcceleratorFor(const QString &keyString)
{
    for (const Accelerator &accelerator : kAccelerators) {
        if (keyString == QLatin1String(accelerator.key))
            return accelerator.id;
    }
    return 0;
}

bool CFramePreTranslate::Filter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress
        && type != QEvent::MouseButtonPress && type != QEvent::Wheel)
        return false;
    // The application filter also sees plain objects and window handles, for which the cast below
    // would be invalid.
    if (!watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // window() is the top-level widget, so a pane floated out of the frame fails this test and
    // gets no handling here.
    if (target->window() != m_frame || QApplication::activePopupWidget()
        || QApplication::activeModalWidget())
        return false;
    switch (type) {
    case QEvent::ShortcutOverride:
        return OnShortcutOverride(target, static_cast<QKeyEvent *>(event));
    case QEvent::KeyPress:
        return OnKeyPress(target, static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
        return OnMousePress(target, static_cast<QMouseEvent *>(event));
    default:
        return OnWheel(target, static_cast<QWheelEvent *>(event));
    }
}

bool CFramePreTranslate::OnShortcutOverride(QWidget *target, QKeyEvent *event)
{
    // Only the list asks the store about its keys; elsewhere a bound key
    // would be claimed and then run nothing.
    const QWidget *view = m_frame->Tabs()->ActiveView();
    if (!Holds(view, target) || !target->inherits("QAbstractItemView"))
        return false;
    if (!m_frame->Commands().KeyCommands().IsBound(KeyStringOf(event)))
        return false;
    // Acceptance is what makes Qt deliver the key as an ordinary key press instead of trying it as
    // a shortcut.
    event->accept();
    return true;
}

// An ignored key press climbs from the focus widget through its parents, and the filter sees it at
// each stop. Tab is tested at every stop, so it is caught before the focus widget gets it.
// Accelerators wait until the frame itself is the target, so a control that takes Ctrl+C keeps it.
bool CFramePreTranslate::OnKeyPress(QWidget *target, QKeyEvent *event)
{
    const QString key = KeyStringOf(event);
    // In the settings sheet Tab moves between its controls, as in any form.
    if ((key == u"Tab" || key == u"Shift+Tab")
        && !Holds(m_frame->SettingsSheet(), QApplication::focusWidget()))
        return CyclePanes(QApplication::focusWidget(), key == u"Tab");
    // Reached the frame: no control on the way took it.
    if (target != m_frame)
        return false;
    const int id = AcceleratorFor(key);
    return id != 0 && RunAccelerator(id);
}

bool CFramePreTranslate::RunAccelerator(int id)
{
    // The ids of F6 and Shift+F6 are handled here and the rest by the frame. The key counts as
    // used even if the command does nothing.
    if (id == 57680 || id == 57681)
        NextPane(id == 57680);
    else
        m_frame->OnCommand(id);
    return true;
}

bool CFramePreTranslate::CyclePanes(QWidget *focus, bool forward)
{
    const int count = int(std::size(kPaneIds));
    int current = -1;
    // The nearest ancestor that is one of the panes decides where the walk starts.
    for (QWidget *w = focus; w && current < 0; w = w->parentWidget()) {
        for (int i = 0; i < count; ++i) {
            if (w == m_frame->Pane(kPaneIds[i]))
                current = i;
        }
    }
    if (current < 0)
        return false;
    // Tries the other panes only. With three panes and current 0, forward tries 1, then 2;
    // backward tries (0 + 3 - 1) % 3 = 2, then (0 + 3 - 2) % 3 = 1.
    for (int step = 1; step < count; ++step) {
        const int i = (current + (forward ? step : count - step)) % count;
        if (QDockWidget *pane = m_frame->Pane(kPaneIds[i]); IsShown(pane)) {
            FocusInto(pane->widget() ? pane->widget() : pane);
            return true;
        }
    }
    return false;
}

void CFramePreTranslate::NextPane(bool forward)
{
    QList<QWidget *> places;
    if (QWidget *view = m_frame->Tabs()->ActiveView())
        places.append(view);
    for (int id : kPaneIds) {
        if (QDockWidget *pane = m_frame->Pane(id); IsShown(pane))
            places.append(pane->widget() ? pane->widget() : pane);
    }
    if (places.isEmpty())
        return;
    const QWidget *focus = QApplication::focusWidget();
    int current = -1;
    for (int i = 0; i < places.size(); ++i) {
        if (Holds(places[i], focus))
            current = i;
    }
    const int count = int(places.size());
    // With four places and the focus in place 0, going back gives (0 + 3) % 4 = 3. A focus outside
    // all places starts at the first one in either direction.
    const int next = current < 0 ? 0 : (current + (forward ? 1 : count - 1)) % count;
    FocusInto(places[next]);
}

CGroupTabRow *CFramePreTranslate::HeaderRowOf(const QWidget *target) const
{
    CGroupTabArea *area = m_frame->Tabs()->Area();
    for (int r = 0; r < area->RowCount(); ++r) {
        if (Holds(area->Row(r)->TabBar(), target))
            return area->Row(r);
    }
    return nullptr;
}

bool CFramePreTranslate::OnMousePress(QWidget *target, QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        // On the header bar itself: a press the bar passes up to its row
        // must not close a second group tab.
        CGroupTabRow *row = HeaderRowOf(target);
        if (!row)
            return false;
        // Closing the group may delete the very widget that was pressed. The guard then reads null
        // and the event is reported as used, since Qt must not deliver it to a deleted target.
        const QPointer<QWidget> guard(target);
        const int index = row->HeaderAt(event->globalPosition().toPoint());
        if (index >= 0)
            m_frame->Tabs()->ExecuteGroupCommand(QStringLiteral("GroupTab:Close"), index, row);
        // Goes on to its window, unless that went with the group tab.
        return !guard;
    }
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        if (!Holds(m_frame->Tabs()->ActiveView(), target) && !Holds(m_frame->Pane(221), target))
            return false;
        m_frame->Commands().DispatchCommand(event->button() == Qt::BackButton
                ? QStringLiteral("View:Back")
                : QStringLiteral("View:Forward"));
        return true;
    }
    return false;
}

bool CFramePreTranslate::OnWheel(QWidget *target, QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // A tilt wheel turns no page.
    if (delta == 0)
        return false;
    const bool up = delta > 0;
    if (event->buttons() & Qt::RightButton) {
        m_frame->Commands().DispatchCommand(up ? QStringLiteral("FolderTab:ActivateLeft")
                                               : QStringLiteral("FolderTab:ActivateRight"));
        return true;
    }
    // The header rows only: the pages below them are the views' own.
    CGroupTabRow *row = HeaderRowOf(target);
    if (!row)
        return false;
    const int active = row->CurrentIndex();
    const int count = row->Count();
    const Qt::KeyboardModifiers keys
        = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    CFrameTabs *tabs = m_frame->Tabs();
    if (active >= 0 && keys == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Closing the left neighbour moves the active tab down by one: with active 2, tab 1 goes
        // and index 1 is selected again. Closing the right neighbour leaves the index as it is.
        const QPointer<CGroupTabRow> rowGuard(row);
        if (up && active > 0) {
            tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:Close"), active - 1, row);
            if (rowGuard)
                rowGuard->SetCurrentIndex(active - 1);
        } else if (!up && active + 1 < count) {
            tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:Close"), active + 1, row);
        }
    } else if (active >= 0 && keys == Qt::ShiftModifier) {
        // The ends do not wrap: at tab 0, up gives -1 and nothing moves.
        const int to = up ? active - 1 : active + 1;
        if (to >= 0 && to < count) {
            row->TabBar()->moveTab(active, to);
            row->SetCurrentIndex(to);
        }
    } else if (active >= 0 && keys == Qt::ControlModifier) {
        tabs->ExecuteGroupCommand(
            up ? QStringLiteral("GroupTab:ActivateLeft") : QStringLiteral("GroupTab:ActivateRight"),
            active, row);
    }
    // The header bar would switch tabs on the wheel by itself.
    return true;
}
