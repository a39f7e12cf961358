/*
 * Turns mouse events on the list's viewports into item tips. Moves pass from the event filter to
 * OnHover, which starts the timer when the item changes; OnTimer then builds the text and ShowTip
 * puts it at the last pointer position. An empty m_tip means that no text has been built for the
 * hovered item, and ShowTip then does nothing. Mouse buttons used on the tip go on to the view
 * beneath it.
 */
#include "CListInfoTip.h"

#include "CFolderSizeWalk.h"
#include "CShellListCtrl.h"
#include "CShellListModel.h"

#include "platform/Tr.h"
#include "shellkit/core/CShellDetails.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CShellSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

namespace {

// Shared by every list of the process: moving from one list to another is a
// new item even when the ids happen to match.
struct HoverState
{
    // Only compared, never followed.
    const CShellListCtrl *list = nullptr;
    int id = 0;
    // Moves over the item since the tip was last placed or the item was entered.
    int count = 0;
    bool active = false;
};
HoverState g_hover;

// Milliseconds: 32767 is about 33 seconds, in place of the time Qt would derive from the length of
// the text.
constexpr int kShowTime = 0x7FFF;

} // namespace

CListInfoTip::CListInfoTip(CShellListCtrl *list) : QObject(list), m_list(list)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(HoverDelay);
    connect(&m_timer, &QTimer::timeout, this, &CListInfoTip::OnTimer);
    connect(CShellSettings::Instance(), &CShellSettings::ShowInfoTipChanged, this, [this](bool on) {
        if (!on)
            OnLeave();
    });
}

CListInfoTip::~CListInfoTip()
{
    // Another list's hover must survive this one's end, while a record of this list must not match
    // a later list at the same address.
    if (g_hover.list == m_list)
        g_hover = HoverState();
}

void CListInfoTip::Attach(QAbstractItemView *view)
{
    // Without tracking, moves would arrive only while a button is held down.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
}

QString CListInfoTip::TipText(const CShellItem &item)
{
    QStringList lines;
    const QString type = CShellDetails::TypeName(CShellDetails::ContentTypeOf(item));
    if (!type.isEmpty())
        lines.append(Tr("種類: ") + type);
    if (!item.IsFolder())
        lines.append(Tr("サイズ: ")
            + CFolderSizeWalk::Format(CFolderSizeWalk::Scale(item.Size())).trimmed());
    const QString modified = CShellDetails::FormatDate(item.Modified());
    if (!modified.isEmpty())
        lines.append(Tr("更新日時: ") + modified);
    return lines.join(QLatin1Char('\n'));
}

// Three kinds of object are watched: the list's window, Qt's tip label and the viewports. The
// first two are sorted out before the parent is taken for a view.
bool CListInfoTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::WindowBlocked)
            OnLeave();
        return false;
    }
    if (const auto *label = qobject_cast<QLabel *>(watched)) {
        // Qt reuses its tip window for other widgets' tips.
        if (m_tip.isEmpty() || label->text() != m_tip)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            PassThrough(static_cast<QMouseEvent *>(event));
            return true;
        default:
            return false;
        }
    }
    auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
    if (!view)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (CShellSettings::ShowInfoTip())
            OnHover(view, static_cast<QMouseEvent *>(event)->position().toPoint());
        return false;
    case QEvent::Leave:
        OnLeave();
        return false;
    case QEvent::ToolTip:
        // The view's own tips would hide this one: the model has none.
        return true;
    default:
        return false;
    }
}

void CListInfoTip::OnLeave()
{
    m_timer.stop();
    if (g_hover.list == m_list)
        g_hover = HoverState();
    // Qt has one tip for the whole application, so it is hidden only if this list has a text of
    // its own.
    if (!m_tip.isEmpty())
        QToolTip::hideText();
    m_tip.clear();
}

void CListInfoTip::OnHover(QAbstractItemView *view, const QPoint &pos)
{
    const QModelIndex index = view->indexAt(pos);
    const LISTITEMINFO *info = index.isValid() ? m_list->Model()->At(index.row()) : nullptr;
    if (!info) {
        OnLeave();
        return;
    }
    m_view = view;
    m_pos = pos;
    if (g_hover.list == m_list && g_hover.id == info->id && g_hover.active) {
        // With RecountMoves at 51, the 52nd move after a reset places the tip again under the
        // pointer. While the timer is still running, m_tip is empty and ShowTip returns at once.
        if (++g_hover.count > RecountMoves) {
            g_hover.count = 0;
            ShowTip();
        }
    } else {
        const bool newItem = g_hover.list != m_list || g_hover.id != info->id;
        g_hover.active = true;
        if (!m_tip.isEmpty())
            QToolTip::hideText();
        if (newItem) {
            // Cleared before the ShowTip below, so the old item's text cannot appear for the new
            // one. Starting the timer again restarts a wait already under way.
            m_tip.clear();
            g_hover.list = m_list;
            g_hover.id = info->id;
            g_hover.count = 0;
            m_timer.start();
        }
        ShowTip();
    }

    // Only a folder whose Size cell shows no text is measured, and this does not wait for the
    // tip's timer.
    const int sizeColumn = m_list->ColumnModel().ModelColumnOf(m_list->SizeColumn());
    if (sizeColumn >= 0 && index.column() == sizeColumn && info->item.IsFolder()
        && index.siblingAtColumn(sizeColumn).data(Qt::DisplayRole).toString().isEmpty())
        m_list->StartFolderSize(index.row());
}

void CListInfoTip::OnTimer()
{
    if (!m_tip.isEmpty() || !m_view)
        return;
    // The rows may have moved under a resting pointer during the wait, so the item is looked up
    // again and must still be the one the wait began for.
    const QModelIndex index = m_view->indexAt(m_pos);
    const LISTITEMINFO *info = index.isValid() ? m_list->Model()->At(index.row()) : nullptr;
    if (!info || info->id != g_hover.id || g_hover.list != m_list)
        return;
    const QString title = index.siblingAtColumn(0).data(Qt::DisplayRole).toString();
    const QString text = TipText(info->item);
    m_tip = text.isEmpty() ? title : title + QLatin1Char('\n') + text;
    ShowTip();
}

void CListInfoTip::ShowTip()
{
    if (m_tip.isEmpty() || !m_view)
        return;
    // The filter follows the list to its present window, so that a dialog blocking that window
    // hides the tip.
    if (QWidget *window = m_list->window(); window != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        window->installEventFilter(this);
    }
    QWidget *viewport = m_view->viewport();
    // The empty rectangle ties the tip to no area, so moves within the list do not make Qt hide
    // it.
    QToolTip::showText(viewport->mapToGlobal(m_pos), m_tip, viewport, QRect(), kShowTime);
    // Qt's tip is a window of its own that would take the press.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const auto *label = qobject_cast<QLabel *>(window);
        // Qt gives no access to its tip label, so it is found by window type and text. Installing
        // the filter again on the same label does not make it run twice.
        if (label && window->windowType() == Qt::ToolTip && label->text() == m_tip)
            window->installEventFilter(this);
    }
}

void CListInfoTip::PassThrough(QMouseEvent *event)
{
    // m_tip is kept, so the release that follows a press can still be matched to the label and
    // passed on too.
    QToolTip::hideText();
    if (!m_view)
        return;
    QWidget *viewport = m_view->viewport();
    const QPointF global = event->globalPosition();
    const QPointF local = viewport->mapFromGlobal(global);
    // The tip can reach beyond the viewport, where there is nothing to click.
    if (!viewport->rect().contains(local.toPoint()))
        return;
    if (event->type() == QEvent::MouseButtonPress)
        m_view->setFocus(Qt::MouseFocusReason);
    // The event's own position is relative to the tip; the view needs it in viewport coordinates
    // to find the right item.
    QMouseEvent copy(event->type(), local, global, event->button(), event->buttons(),
        event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(viewport, &copy);
}
