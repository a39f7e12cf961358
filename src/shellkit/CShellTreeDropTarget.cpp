/*
 * Turns drag events into a target folder and an effect for the shell tree. DragEnter reads the
 * dragged items and hands over to DragOver, which hit-tests the point, moves the highlight, counts
 * hovering, scrolls and stores the folder and effect; the rest timer replays it with the same
 * arguments while the pointer stands still. Drop uses only that stored state, so it needs a
 * DragOver before it, and both Drop and DragLeave run Clear. The hooks and scroll counters are
 * shared by every instance; the other state belongs to one drag.
 */
#include "CShellTreeDropTarget.h"

#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CDropEffect.h"

#include <QCursor>
#include <QMenu>
#include <QScrollBar>

namespace {

// Shared by every tree: one drag happens at a time.
int g_slowScroll = 0;
int g_fastScroll = 0;

// A local static is built on first use, so a hook can be set before a drop target exists. An empty
// hook counts as false and leaves the real menu in use.
CShellTreeDropTarget::DropMenuHook &MenuHook()
{
    static CShellTreeDropTarget::DropMenuHook hook;
    return hook;
}

CShellTreeDropTarget::PerformHook &Performer()
{
    static CShellTreeDropTarget::PerformHook hook;
    return hook;
}

Qt::DropAction AskDropMenu(Qt::DropActions offered, const QPoint &globalPos)
{
    if (MenuHook())
        return MenuHook()(offered, globalPos);
    QMenu menu;
    auto add = [&](const char *text, Qt::DropAction action) {
        if (offered & action)
            menu.addAction(QString::fromUtf8(text))->setData(int(action));
    };
    add("ここにコピー(&C)", Qt::CopyAction);
    add("ここに移動(&M)", Qt::MoveAction);
    add("ここにリンクを作成(&L)", Qt::LinkAction);
    menu.addSeparator();
    menu.addAction(QString::fromUtf8("キャンセル"))->setData(int(Qt::IgnoreAction));
    QAction *chosen = menu.exec(globalPos);
    // exec() gives null when the menu is dismissed without a choice, which counts as cancelling.
    return chosen ? Qt::DropAction(chosen->data().toInt()) : Qt::IgnoreAction;
}

// The near band scrolls on every second drag-over, the far band on every fourth.
void ScrollLine(QScrollBar *bar, bool back, int distance)
{
    if (!bar || distance >= CShellTreeDropTarget::FarBand)
        return;
    // Both counters wrap to 0, so with the 50 ms timer a resting pointer scrolls one step per 100
    // ms in the near band and one per 200 ms in the far band.
    const int counter = distance < CShellTreeDropTarget::NearBand ? g_fastScroll : g_slowScroll;
    if (counter != 0)
        return;
    if (back ? bar->value() <= bar->minimum() : bar->value() >= bar->maximum())
        return;
    bar->triggerAction(
        back ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

} // namespace

CShellTreeDropTarget::CShellTreeDropTarget(CShellTreeDropHost *host, QObject *parent)
    : QObject(parent), m_host(host)
{
    m_rest.setInterval(RestIntervalMs);
    connect(&m_rest, &QTimer::timeout, this, &CShellTreeDropTarget::OnRestTimer);
}

void CShellTreeDropTarget::SetDropMenuHook(DropMenuHook hook)
{
    MenuHook() = std::move(hook);
}

void CShellTreeDropTarget::SetPerformHook(PerformHook hook)
{
    Performer() = std::move(hook);
}

void CShellTreeDropTarget::ResetCounters()
{
    g_slowScroll = 0;
    g_fastScroll = 0;
}

Qt::DropAction CShellTreeDropTarget::DragEnter(const QMimeData *data, const QPoint &point,
    Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, Qt::DropActions possible)
{
    // The items are read once: the data may belong to another program.
    m_items = CDataObject::ReadItems(data);
    m_dragging = true;
    return DragOver(point, modifiers, buttons, possible);
}

Qt::DropAction CShellTreeDropTarget::DragOver(const QPoint &point, Qt::KeyboardModifiers modifiers,
    Qt::MouseButtons buttons, Qt::DropActions possible)
{
    if (!m_dragging)
        return Qt::IgnoreAction;
    m_lastPoint = point;
    m_lastModifiers = modifiers;
    m_lastButtons = buttons;
    m_possible = possible;

    int item = 0;
    const CShellTreeDropHost::Part part = m_host->HitTest(point, &item);
    if (part == CShellTreeDropHost::OnLabel && item) {
        m_host->SetDropHighlight(item);
        m_hoverCount = 0;
    } else if (part == CShellTreeDropHost::OnIcon && item) {
        // The icon is the place to rest on to open a folder; a drop there
        // goes to the root, so nothing is highlighted.
        m_host->SetDropHighlight(0);
        if (item == m_hoverItem) {
            // The first hit only stores the item, the next 20 bring the count to 20 and the one
            // after toggles: a bit over a second at rest. The count then starts again, so resting
            // longer toggles the folder back.
            if (++m_hoverCount > HoverToggleCount) {
                m_host->ToggleExpanded(item);
                m_hoverCount = 0;
            }
        } else {
            m_hoverItem = item;
            m_hoverCount = 0;
        }
    } else {
        m_host->SetDropHighlight(0);
    }

    AutoScroll(point);

    m_lastFolder = part == CShellTreeDropHost::OnLabel && item ? m_host->ItemFolder(item)
                                                               : m_host->RootFolder();
    m_lastEffect = CDropEffect::Choose(m_items, m_lastFolder, modifiers, possible);
    // With the right button every offered effect is a choice in the menu.
    if (m_lastEffect != Qt::IgnoreAction && (buttons & Qt::RightButton))
        m_lastEffect = (possible & Qt::CopyAction) ? Qt::CopyAction : m_lastEffect;
    m_hasFolder = m_lastEffect != Qt::IgnoreAction;
    if (!m_hasFolder)
        m_host->SetDropHighlight(0);
    // Starting again puts the timer off, so it fires only after 50 ms without a drag-over.
    m_rest.start();
    return m_lastEffect;
}

void CShellTreeDropTarget::OnRestTimer()
{
    if (m_dragging)
        DragOver(m_lastPoint, m_lastModifiers, m_lastButtons, m_possible);
}

void CShellTreeDropTarget::AutoScroll(const QPoint &p)
{
    // The counters advance once per drag-over, before the bands are checked, so both axes see the
    // same tick and a corner can scroll both ways.
    g_slowScroll = (g_slowScroll + 1) % 4;
    g_fastScroll = (g_fastScroll + 1) % 2;
    const QRect r = m_host->ScrollArea();
    if (!r.contains(p))
        return;
    const int top = p.y() - r.top();
    // QRect::bottom() is the last row inside, so the distance there is 0. With rows 0 to 199, y
    // 190 gives top 190 and bottom 9: near band, scrolling down.
    const int bottom = r.bottom() - p.y();
    const int left = p.x() - r.left();
    const int right = r.right() - p.x();
    if (top < FarBand)
        ScrollLine(m_host->VerticalBar(), true, top);
    else
        ScrollLine(m_host->VerticalBar(), false, bottom);
    if (left < FarBand)
        ScrollLine(m_host->HorizontalBar(), true, left);
    else
        ScrollLine(m_host->HorizontalBar(), false, right);
}

void CShellTreeDropTarget::Clear()
{
    m_rest.stop();
    m_dragging = false;
    m_items.clear();
    m_hoverItem = 0;
    m_hoverCount = 0;
    m_host->SetDropHighlight(0);
    m_lastEffect = Qt::IgnoreAction;
    m_lastModifiers = {};
    m_lastButtons = {};
    m_hasFolder = false;
}

void CShellTreeDropTarget::DragLeave()
{
    Clear();
}

Qt::DropAction CShellTreeDropTarget::Drop(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(point);
    Q_UNUSED(modifiers);
    // The folder and effect of the last drag-over decide, as the user saw them.
    const QList<CItemIdList> items = m_items;
    const CItemIdList folder = m_lastFolder;
    Qt::DropAction effect = m_hasFolder ? m_lastEffect : Qt::IgnoreAction;
    const bool rightButton = m_lastButtons & Qt::RightButton;
    const Qt::DropActions possible = m_possible;
    // Cleared before the menu opens, as its event loop would otherwise let the rest timer run
    // further drag-overs. The copies above are needed because this empties the members.
    Clear();
    if (effect == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    if (rightButton) {
        Qt::DropActions offered;
        for (Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
            // Each effect is tried alone and without modifiers; it enters the menu only if Choose
            // settles on exactly that one for this folder.
            if ((possible & a) && CDropEffect::Choose(items, folder, {}, a) == a)
                offered |= a;
        }
        effect = AskDropMenu(offered, QCursor::pos());
        // IgnoreAction is 0, so cancelling fails this test, as does an answer that was not
        // offered.
        if (!(offered & effect))
            return Qt::IgnoreAction;
    }
    const bool done = Performer() ? Performer()(effect, items, folder)
                                  : CDropEffect::Perform(effect, items, folder, m_host->Owner());
    return done ? effect : Qt::IgnoreAction;
}
