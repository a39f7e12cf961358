/*
 * Joins a tab bar, a button listing the pages and a page stack, and keeps m_pages in the order of
 * the headers. The bar and m_pages share their indexes, while the stack has an order of its own
 * and is addressed by widget. InsertPage and TakePage change m_pages before the bar, because the
 * bar's currentChanged signal enters OnCurrentChanged while they are still running. That slot
 * shows the page and emits CurrentPageChanged only when the page itself is a new one. Presses,
 * releases and menu requests on the bar go through the event filter, which turns them into the
 * row's own signals.
 */
#include "CGroupTabRow.h"

#include "CColorTabBar.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

CGroupTabRow::CGroupTabRow(QWidget *parent) : QWidget(parent)
{
    m_bar = new CColorTabBar(this);
    m_bar->setMovable(true);
    m_bar->setUsesScrollButtons(true);
    m_bar->setExpanding(false);
    m_bar->setDocumentMode(true);
    // Menus open on release, as on every other header of the program.
    m_bar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_bar->installEventFilter(this);

    m_documents = new QToolButton(this);
    m_documents->setObjectName(QStringLiteral("DocumentsButton"));
    m_documents->setAutoRaise(true);
    m_documents->setArrowType(Qt::DownArrow);
    m_documents->setPopupMode(QToolButton::InstantPopup);
    m_documents->setToolTip(QString::fromUtf8("グループタブの一覧"));
    auto *menu = new QMenu(m_documents);
    m_documents->setMenu(menu);
    // The list is built anew at each opening, so changes of pages and labels need no upkeep of the
    // menu.
    connect(menu, &QMenu::aboutToShow, this, &CGroupTabRow::FillDocumentsMenu);

    m_header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(m_bar, 1);
    headerLayout->addWidget(m_documents);

    m_stack = new QStackedWidget(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header);
    m_layout->addWidget(m_stack, 1);

    connect(m_bar, &QTabBar::currentChanged, this, &CGroupTabRow::OnCurrentChanged);
    connect(m_bar, &QTabBar::tabMoved, this, &CGroupTabRow::OnTabMoved);
}

QWidget *CGroupTabRow::Page(int index) const
{
    // The bar reports -1 when it has no headers; that and other indexes out of range give null
    // here.
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

int CGroupTabRow::IndexOf(const QWidget *page) const
{
    return int(m_pages.indexOf(const_cast<QWidget *>(page)));
}

int CGroupTabRow::CurrentIndex() const
{
    return m_bar->currentIndex();
}

void CGroupTabRow::SetCurrentIndex(int index)
{
    if (index >= 0 && index < Count())
        m_bar->setCurrentIndex(index);
}

void CGroupTabRow::InsertPage(int index, QWidget *page, const QString &label)
{
    // A page may stand in the row only once, as IndexOf and everything built on it find the first
    // entry.
    if (!page || m_pages.contains(page))
        return;
    if (index < 0 || index > Count())
        index = Count();
    m_stack->addWidget(page);
    // The record first: the bar reports the first insert as a change.
    m_pages.insert(index, page);
    m_bar->InsertLabel(index, label);
    auto *close = new QToolButton(m_bar);
    close->setAutoRaise(true);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setIconSize(QSize(10, 10));
    close->setToolTip(QString::fromUtf8("グループタブを閉じる"));
    // The button remembers the page and not its index, which changes when headers are dragged or
    // removed. A page deleted meanwhile makes the click do nothing.
    QPointer<QWidget> target(page);
    connect(close, &QToolButton::clicked, this, [this, target] {
        if (target)
            Q_EMIT CloseRequested(target);
    });
    m_bar->setTabButton(index, QTabBar::RightSide, close);
    // Needed although the bar may have reported a change already: the button did not exist at that
    // moment.
    UpdateCloseButtons();
    // Brings the stack in line when the bar sent no signal; m_lastCurrent keeps a change that was
    // reported already from being reported twice.
    OnCurrentChanged(m_bar->currentIndex());
}

QWidget *CGroupTabRow::TakePage(int index)
{
    QWidget *page = Page(index);
    if (!page)
        return nullptr;
    // The entry goes first, since removeTab may pick a new current header and the slot then looks
    // its page up by the new index.
    m_pages.removeAt(index);
    // The bar deletes the header's close button itself.
    m_bar->removeTab(index);
    // The stack remains the page's parent after this, so the page still dies with the row unless
    // it is re-parented.
    m_stack->removeWidget(page);
    page->hide();
    // If the page stayed remembered, putting it back could pass for no change and raise no signal.
    if (m_lastCurrent == page)
        m_lastCurrent = nullptr;
    UpdateCloseButtons();
    OnCurrentChanged(m_bar->currentIndex());
    return page;
}

void CGroupTabRow::SetLabel(int index, const QString &label)
{
    if (index >= 0 && index < Count())
        m_bar->SetLabel(index, label);
}

QString CGroupTabRow::Label(int index) const
{
    return index >= 0 && index < Count() ? m_bar->Label(index) : QString();
}

void CGroupTabRow::SetHeaderColors(int index, const QColor &text, const QColor &background)
{
    m_bar->SetColors(index, text, background);
}

QColor CGroupTabRow::HeaderTextColor(int index) const
{
    return m_bar->TextColor(index);
}

QColor CGroupTabRow::HeaderBackgroundColor(int index) const
{
    return m_bar->BackgroundColor(index);
}

void CGroupTabRow::SetHeadersOnTop(bool top)
{
    if (m_onTop == top)
        return;
    m_onTop = top;
    m_bar->SetOnTop(top);
    // With the header out, the stack is the only item left in the layout, so 0 means above it and
    // 1 below it.
    m_layout->removeWidget(m_header);
    m_layout->insertWidget(top ? 0 : 1, m_header);
}

int CGroupTabRow::HeaderAt(const QPoint &globalPos) const
{
    if (!m_bar->isVisible())
        return -1;
    return m_bar->tabAt(m_bar->mapFromGlobal(globalPos));
}

QRect CGroupTabRow::HeaderRect(int index) const
{
    const QRect local = m_bar->tabRect(index);
    return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
}

bool CGroupTabRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_bar)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Remembers that the right button went down on the bar, so that a release alone opens no
        // menu.
        m_rightDown = mouse->button() == Qt::RightButton;
        // Sent for every button and before the bar handles the press, so the row is already active
        // when its current page changes.
        Q_EMIT Pressed();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && m_rightDown) {
            m_rightDown = false;
            const int index = m_bar->tabAt(mouse->position().toPoint());
            if (index >= 0)
                Q_EMIT ContextMenuRequested(index, mouse->globalPosition().toPoint());
            // The bar never sees this release, whether or not a header was under the pointer.
            return true;
        }
        break;
    }
    case QEvent::ContextMenu: {
        // The Menu key and Shift+F10; the mouse's menu comes on release.
        auto *menu = static_cast<QContextMenuEvent *>(event);
        // A menu asked for by key belongs to the current header and opens at its centre, wherever
        // the pointer is.
        if (menu->reason() == QContextMenuEvent::Keyboard && CurrentIndex() >= 0) {
            Q_EMIT ContextMenuRequested(
                CurrentIndex(), m_bar->mapToGlobal(m_bar->tabRect(CurrentIndex()).center()));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CGroupTabRow::OnCurrentChanged(int index)
{
    // An empty bar gives a null page: the stack is left alone and the null is reported once.
    QWidget *page = Page(index);
    if (page)
        m_stack->setCurrentWidget(page);
    UpdateCloseButtons();
    // The bar also reports removals left of the current page, which change
    // the index but not the page.
    if (page == m_lastCurrent)
        return;
    m_lastCurrent = page;
    Q_EMIT CurrentPageChanged(page);
}

void CGroupTabRow::OnTabMoved(int from, int to)
{
    // Repeats the bar's move: from 0 to 2 turns A, B, C into B, C, A. The stack needs nothing, as
    // its pages are found by widget.
    if (from >= 0 && from < m_pages.size() && to >= 0 && to < m_pages.size())
        m_pages.move(from, to);
}

void CGroupTabRow::UpdateCloseButtons()
{
    const int current = m_bar->currentIndex();
    for (int i = 0; i < m_bar->count(); ++i) {
        // A header has no button yet while InsertPage is still at work on it.
        if (QWidget *button = m_bar->tabButton(i, QTabBar::RightSide))
            button->setVisible(i == current);
    }
}

void CGroupTabRow::FillDocumentsMenu()
{
    QMenu *menu = m_documents->menu();
    menu->clear();
    for (int i = 0; i < Count(); ++i) {
        QString text = Label(i);
        // A single ampersand would mark a shortcut letter and vanish from the text, so A&B is
        // passed as A&&B.
        QAction *action = menu->addAction(text.replace(u'&', QStringLiteral("&&")));
        action->setCheckable(true);
        action->setChecked(i == CurrentIndex());
        QPointer<QWidget> page(m_pages[i]);
        connect(action, &QAction::triggered, this, [this, page] {
            if (!page)
                return;
            // Makes the row active first, as a press on a header does, and works even if the
            // chosen page is already the current one.
            Q_EMIT Pressed();
            SetCurrentIndex(IndexOf(page));
        });
    }
}
