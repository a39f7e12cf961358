/*
 * Shows the favourites store as a tree whose items hold raw pointers to the store's records, and
 * turns mouse, key, menu and drag input into changes of both. Most input first asks HitTest which
 * part of a row it met; menu picks, middle clicks and double clicks then go to ExecuteCommand,
 * which looks the item up again from the screen point. Moves and removals change the store and the
 * tree separately, in that order, because sorting reorders the tree alone. Cached item pointers
 * must be dropped before items are deleted, as FillTree and the remove command do.
 */
#include "CFavoriteTreeCtrl.h"

#include "favorites/CFavoriteManager.h"
#include "favorites/CFavoriteTreeButton.h"
#include "favorites/CFavoriteTreeDelegate.h"
#include "panes/CEditDlg.h"
#include "platform/CMessageBox.h"
#include "platform/CPopupMenu.h"
#include "shellkit/CIconResources.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace {

// A row of the menu table; the constructor copies each into m_menuCommands, where ShowMenu looks
// labels and commands up by id.
struct Command
{
    unsigned id;
    const char *text;
    // Null for an entry that runs nothing; it is stored as an empty string, which ShowMenu tests
    // before it executes a choice.
    const char *command;
};

// Ids 1 to 11 with the texts 33000 to 33010 in their order.
constexpr Command kCommands[] = {
    {1, "開く(&O)", "Favorite:Open"},
    {2, "削除(&R)", "Favorite:Remove"},
    {3, "コメントを編集(&C)", "Favorite:EditComment"},
    {4, "並べ替え(&S)", nullptr},
    {5, "昇順(&A)", "Favorite:SortForward"},
    {6, "降順(&D)", "Favorite:SortBackword"},
    {7, "起動時に自動で開く(&X)", "Favorite:Default"},
    {8, "起動時に自動で開くフォルダを開く(&W)", "Favorite:OpenDefault"},
    {9, "移動(&M)", nullptr},
    {10, "上に移動(&U)", "Favorite:MoveUp"},
    {11, "下に移動(&D)", "Favorite:MoveDown"},
};

// Distance from the viewport's right edge to the button's left edge. The button is 16 pixels wide,
// so in a viewport 200 wide it starts at 181, covers up to 196 and leaves 3 pixels free.
constexpr int kButtonFromRight = 19;

// Paints a green disc with a white play triangle over the lower right quarter of a 16 by 16 copy;
// the icon passed in keeps its look, so the plain and the marked variant can exist side by side.
QIcon WithDefaultMark(const QIcon &icon)
{
    QPixmap pixmap = icon.pixmap(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(0, 150, 60));
    painter.drawEllipse(QRectF(7.5, 7.5, 8, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF play[] = {{10.5, 9.5}, {10.5, 13.5}, {14, 11.5}};
    painter.drawPolygon(play, 3);
    return QIcon(pixmap);
}

// Rename and dropEvent both refuse names for which this is true.
bool HasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

const QString kNameTaken = QStringLiteral("同じ名前のお気に入りがあります。\n\n%1");

} // namespace

CFavoriteTreeCtrl::CFavoriteTreeCtrl(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("FavoriteTree"));
    setColumnCount(1);
    header()->hide();
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // ShowMenu is called from the right button's release, so the context menu event must not open
    // a second menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Moves must arrive with no button held, or ShowButton could not follow the pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    // The view's own drag stays off because the mouse handlers move items themselves; drops from
    // outside are still accepted.
    setDragEnabled(false);
    setItemDelegate(new CFavoriteTreeDelegate(this));
    for (const Command &c : kCommands) {
        m_menuCommands.Add(c.id, QString::fromUtf8(c.text),
            c.command ? QString::fromLatin1(c.command) : QString());
    }
    // Runs before the Icon call below and before the button is created.
    CIconResources::Initialize();
    m_folderIcon
        = QIcon::fromTheme(QStringLiteral("folder"), style()->standardIcon(QStyle::SP_DirIcon));
    m_groupIcon = CIconResources::Icon(CIconResources::OpenGroupTab);
    m_defaultFolderIcon = WithDefaultMark(m_folderIcon);
    m_defaultGroupIcon = WithDefaultMark(m_groupIcon);
    // As a child of the viewport the button shares its coordinates, so a rectangle from
    // visualItemRect places it directly.
    m_button = new CFavoriteTreeButton(viewport());
    // Steps the hover count every 50 ms while an outside drag rests; dragMoveEvent restarts it, so
    // it fires only after a pause in the moves.
    m_restTimer.setInterval(50);
    connect(&m_restTimer, &QTimer::timeout, this, &CFavoriteTreeCtrl::HoverStep);
}

// The record's address is kept as an integer under Qt::UserRole. Null for a null item, so callers
// can pass the result of itemAt unchecked. The pointer is not owned and is valid only while the
// store keeps the record.
CFavoriteData *CFavoriteTreeCtrl::RecordOf(const QTreeWidgetItem *item) const
{
    return item ? reinterpret_cast<CFavoriteData *>(item->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
}

void CFavoriteTreeCtrl::FillTree()
{
    // Everything that points at an item or a record is reset before clear() deletes the items.
    // Without a store the tree is simply left empty.
    HideButton();
    ClearDragMarks();
    m_pressed = nullptr;
    m_hovered = nullptr;
    m_dragging = false;
    clear();
    if (!m_store)
        return;
    for (int i = 0; i < m_store->Count(); ++i)
        AddItem(nullptr, i, m_store->At(i));
}

// Builds the item for a record and, by recursion, those of the records beneath it. The index must
// be a valid insert position; children are added in stored order, so theirs always is.
QTreeWidgetItem *CFavoriteTreeCtrl::AddItem(
    QTreeWidgetItem *parent, int index, CFavoriteData *record)
{
    auto *item = new QTreeWidgetItem(QStringList{record->Name()});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    if (parent)
        parent->insertChild(index, item);
    else
        insertTopLevelItem(index, item);
    // Must follow the insertion: UpdateIcon asks for the parent, and an item not yet inserted has
    // none, so a flagged folder in a group would get the top-level mark.
    UpdateIcon(item);
    for (int c = 0; c < record->Count(); ++c)
        AddItem(item, c, record->At(c));
    return item;
}

void CFavoriteTreeCtrl::UpdateIcon(QTreeWidgetItem *item)
{
    const CFavoriteData *record = RecordOf(item);
    if (!record)
        return;
    // Only a top-level record's flag is stored, and so marked.
    const bool marked = record->DefaultFlag() && !item->parent();
    if (record->GetType() == 0)
        item->setIcon(0, marked ? m_defaultGroupIcon : m_groupIcon);
    else
        item->setIcon(0, marked ? m_defaultFolderIcon : m_folderIcon);
    // Keeps the mark's state on the item too, so that it can be read without comparing icons.
    item->setData(0, Qt::UserRole + 1, marked);
}

// Splits a row from left to right: the indent before the item's rectangle, the icon, the label as
// wide as its text, and the rest of the row. The item is handed out for every zone and is null for
// None, so callers must check the zone as well as the pointer.
CFavoriteTreeCtrl::Hit CFavoriteTreeCtrl::HitTest(const QPoint &pos, QTreeWidgetItem **found) const
{
    QTreeWidgetItem *item = itemAt(pos);
    if (found)
        *found = item;
    if (!item)
        return Hit::None;
    const QRect rect = visualItemRect(item);
    if (pos.x() < rect.left())
        return Hit::Indent;
    // The option describes the item as the style would lay it out, so the icon and text rectangles
    // follow the current style and font instead of fixed offsets.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = rect;
    option.text = item->text(0);
    option.icon = item->icon(0);
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = iconSize();
    const QRect icon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    if (pos.x() <= icon.right())
        return Hit::Icon;
    // The style's text rectangle may reach past the words, so the label's end is measured. With
    // text.left() 40, a text 60 wide and a margin of 3, labelRight is 40 + 60 + 6 = 106: x 106 is
    // still Label, 107 is Right. The gap between icon and text counts as Label.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int labelRight
        = text.left() + option.fontMetrics.horizontalAdvance(item->text(0)) + 2 * margin;
    return pos.x() <= labelRight ? Hit::Label : Hit::Right;
}

QString CFavoriteTreeCtrl::TipText(const CFavoriteData &record)
{
    QString text;
    if (!record.Path().isEmpty())
        text += CShellName::ForDisplay(record.Path()) + QStringLiteral("\r\n");
    if (!record.Comment().isEmpty())
        text += record.Comment() + QStringLiteral("\r\n");
    if (record.GetType() == 0) {
        for (int i = 0; i < record.Count(); ++i) {
            // The two-argument arg fills both places in one pass, so a name that itself contains
            // "%2" is not filled in again.
            const QString line
                = QStringLiteral("%1  [ %2 ]\r\n")
                      .arg(record.At(i)->Name(), CShellName::ForDisplay(record.At(i)->Path()));
            // Caps the group's listing. At 980 characters a line of 19 still fits (999), while one
            // of 20 is replaced by "..." and ends the list. Path and comment are added before this
            // and are not cut.
            if (text.size() + line.size() > 999) {
                text += QStringLiteral("...");
                break;
            }
            text += line;
        }
    }
    return text;
}

QString CFavoriteTreeCtrl::TipHtml(const CFavoriteData &record)
{
    // The name as the tip's bold first line; data stays plain text.
    QString lines = TipText(record);
    // The last line break would otherwise show as an empty line at the tip's end.
    if (lines.endsWith(QStringLiteral("\r\n")))
        lines.chop(2);
    QString html = QStringLiteral("<p style=\"white-space:pre\"><b>%1</b>")
                       .arg(record.Name().toHtmlEscaped());
    // Escaping comes first; done after the replacement it would turn the inserted br tags into
    // visible text.
    if (!lines.isEmpty())
        html += QStringLiteral("<br>")
            + lines.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return html + QStringLiteral("</p>");
}

// Compares exactly, case included, and looks only at the list's direct entries. The excepted
// record lets an entry be checked against its own list without clashing with itself.
bool CFavoriteTreeCtrl::NameTakenIn(
    const CFavoriteData &list, const QString &name, const CFavoriteData *except)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (list.At(i) != except && list.At(i)->Name() == name)
            return true;
    }
    return false;
}

// Acts on the item under the point, not on the current one. Returns 1 for any known command, even
// when there is no item to act on.
int CFavoriteTreeCtrl::ExecuteCommand(const QString &command, const QPoint &globalPos)
{
    QTreeWidgetItem *item = itemAt(viewport()->mapFromGlobal(globalPos));
    CFavoriteData *record = RecordOf(item);
    if (command == u"Favorite:Open") {
        if (record)
            record->Open(1, true);
    } else if (command == u"Favorite:Remove") {
        // The button and the drag and hover pointers may refer to this record or item, so they are
        // let go first. After RemoveRecord the record must not be used; deleting the item also
        // deletes its child items.
        if (record && m_store) {
            HideButton();
            ClearDragMarks();
            m_pressed = nullptr;
            m_hovered = nullptr;
            CFavoriteManager::RemoveRecord(*m_store, record);
            delete item;
        }
    } else if (command == u"Favorite:EditComment") {
        if (record) {
            const std::optional<QString> text
                = CEditDlg::Ask(this, record->Name(), record->Comment());
            // The tree may have been filled again while the dialog was open.
            if (text && m_store && CFavoriteManager::LocateRecord(*m_store, record).list)
                record->SetComment(*text);
        }
    } else if (command == u"Favorite:SortForward" || command == u"Favorite:SortBackword") {
        // A null item is fine here: it sorts the top level.
        SortChildren(item, command == u"Favorite:SortForward");
    } else if (command == u"Favorite:Default") {
        if (record) {
            record->SetDefaultFlag(!record->DefaultFlag());
            UpdateIcon(item);
        }
    } else if (command == u"Favorite:OpenDefault") {
        if (m_store)
            m_store->OpenDefaultFavorites();
    } else if (command == u"Favorite:MoveUp" || command == u"Favorite:MoveDown") {
        if (item)
            Move(item, command == u"Favorite:MoveUp" ? -1 : 1);
    } else {
        return 0;
    }
    return 1;
}

// Reorders the items only and leaves the store's order alone, so the next FillTree brings the
// stored order back. A group sorts its folders, a folder sorts the list it is in, and no target
// sorts the top level.
void CFavoriteTreeCtrl::SortChildren(QTreeWidgetItem *target, bool ascending)
{
    // A folder has nothing beneath it: its own list is sorted instead.
    if (const CFavoriteData *record = RecordOf(target); record && record->GetType() != 0)
        target = target->parent();
    QTreeWidgetItem *parent = target ? target : invisibleRootItem();
    // Taken items lose their expansion in the view.
    QList<QTreeWidgetItem *> expanded;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->isExpanded())
            expanded.append(parent->child(i));
    }
    QList<QTreeWidgetItem *> children = parent->takeChildren();
    // Equal names keep their order. Descending swaps the operands rather than negating the result,
    // which would make equal names compare as less and break the sort's requirement. QString's
    // operator compares code units, so "B" (66) comes before "a" (97).
    std::stable_sort(children.begin(), children.end(),
        [ascending](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            return ascending ? a->text(0) < b->text(0) : b->text(0) < a->text(0);
        });
    parent->addChildren(children);
    for (QTreeWidgetItem *child : expanded)
        child->setExpanded(true);
}

// Moves the record one place in its own list, then the item one place among its siblings; neither
// leaves its parent. The item becomes current even when it cannot move.
void CFavoriteTreeCtrl::Move(QTreeWidgetItem *item, int step)
{
    setCurrentItem(item);
    CFavoriteData *record = RecordOf(item);
    if (!record || !m_store)
        return;
    const CFavoriteManager::Location where = CFavoriteManager::LocateRecord(*m_store, record);
    if (!where.list)
        return;
    // A position in the list after the record has been taken out. In [a, b, c], moving a (0) by 1
    // takes it to leave [b, c] and inserts at 1, giving [b, a, c]. Moving a by -1 gives -1 and
    // stops here.
    const int to = where.index + step;
    if (to < 0 || to >= where.list->Count())
        return;
    where.list->Insert(to, where.list->Take(where.index));
    // The tree's neighbours, which sorting may have made others.
    QTreeWidgetItem *parent = item->parent() ? item->parent() : invisibleRootItem();
    // Taken from the tree and not from the store, since after a sort the two may differ.
    const int index = parent->indexOfChild(item);
    const bool expanded = item->isExpanded();
    parent->takeChild(index);
    // The clamp matters when the store has room but the view does not: the last of three items
    // shown has index 2, and after the take two remain, so 2 + 1 is held at 2.
    parent->insertChild(std::clamp(index + step, 0, parent->childCount()), item);
    // Taking an item out loses its expansion and may make another item current, so both are set
    // again.
    item->setExpanded(expanded);
    setCurrentItem(item);
}

// Applies an edited name to the record and the item together. An empty, unchanged or broken-line
// text is dropped silently; a taken name is reported and leaves both as they were. The unchanged
// name has to be sorted out early because ContainsName is given no record to leave out.
void CFavoriteTreeCtrl::Rename(QTreeWidgetItem *item, const QString &text)
{
    CFavoriteData *record = RecordOf(item);
    if (!record || !m_store || text.isEmpty() || text == record->Name() || HasLineBreak(text))
        return;
    const CFavoriteManager::Location where = CFavoriteManager::LocateRecord(*m_store, record);
    // No top-level name, nor a sibling's: the next load would drop one.
    if (m_store->ContainsName(text) || (where.list && NameTakenIn(*where.list, text, record))) {
        CMessageBox::Show(this, kNameTaken.arg(text));
        return;
    }
    record->SetName(text);
    item->setText(0, text);
}

// Icon and label get the item's menu; every other place, the space right of a label included, gets
// the general one. The chosen command runs with the point the menu was opened at, so it meets the
// row there, and a sort chosen right of a group's label still sorts that group.
void CFavoriteTreeCtrl::ShowMenu(const QPoint &globalPos)
{
    QTreeWidgetItem *item = nullptr;
    const Hit hit = HitTest(viewport()->mapFromGlobal(globalPos), &item);
    const auto add = [this](QMenu &menu, unsigned id) {
        QAction *action = menu.addAction(m_menuCommands.Label(id));
        // The id travels with the action, so the choice is matched by number and not by its label.
        action->setData(id);
        return action;
    };
    QMenu menu(this);
    if (item && (hit == Hit::Icon || hit == Hit::Label)) {
        const CFavoriteData *record = RecordOf(item);
        add(menu, 1);
        add(menu, 3);
        QAction *openAtStart = add(menu, 7);
        // Only a top-level record's flag is kept.
        openAtStart->setEnabled(record && !item->parent());
        openAtStart->setCheckable(true);
        openAtStart->setChecked(record && !item->parent() && record->DefaultFlag());
        menu.addSeparator();
        add(menu, 2);
        add(menu, 10);
        add(menu, 11);
    } else {
        add(menu, 8);
        menu.addSeparator();
    }
    QMenu *sort = menu.addMenu(m_menuCommands.Label(4));
    add(*sort, 5);
    add(*sort, 6);
    QAction *chosen = CPopupMenu::Exec(menu, globalPos);
    if (!chosen)
        return;
    const QString command = m_menuCommands.Command(chosen->data().toUInt());
    if (!command.isEmpty())
        ExecuteCommand(command, globalPos);
}

void CFavoriteTreeCtrl::ShowButton(const QPoint &pos)
{
    QTreeWidgetItem *item = itemAt(pos);
    CFavoriteData *record = RecordOf(item);
    if (!record) {
        HideButton();
        return;
    }
    const QRect row = visualItemRect(item);
    // The button is placed only when it is hidden or the row changes, so moves along one row cost
    // no repaint. Scrolling and resizing hide it, which forces a new placement afterwards.
    if (m_button->Record() != record || m_button->isHidden()) {
        m_button->SetRecord(record);
        m_button->move(viewport()->width() - kButtonFromRight, row.top());
        m_button->show();
        m_button->raise();
        viewport()->update();
    }
}

void CFavoriteTreeCtrl::HideButton()
{
    // Cleared even when the button is already hidden, so that it never keeps a record that is
    // about to be removed.
    m_button->SetRecord(nullptr);
    if (!m_button->isHidden()) {
        m_button->hide();
        viewport()->update();
    }
}

void CFavoriteTreeCtrl::mousePressEvent(QMouseEvent *event)
{
    QToolTip::hideText();
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem *item = nullptr;
    const Hit hit = HitTest(pos, &item);
    // Not passed to the base class, so a right press leaves the selection as it is.
    if (event->button() == Qt::RightButton) {
        // The menu opens on the release.
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton && item && (hit == Hit::Label || hit == Hit::Right)) {
        event->accept();
        ExecuteCommand(QStringLiteral("Favorite:Open"), event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mousePressEvent(event);
    m_pressed = nullptr;
    // Only arms a drag; mouseMoveEvent starts it once the pointer has gone far enough. The space
    // right of the label does not arm one.
    if (event->button() == Qt::LeftButton && item && (hit == Hit::Icon || hit == Hit::Label)) {
        m_pressed = item;
        m_pressPos = pos;
    }
}

void CFavoriteTreeCtrl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The distance is horizontal plus vertical: with a start distance of 10, a move of 6 across
    // and 4 down begins the drag.
    if (m_pressed && (event->buttons() & Qt::LeftButton) && !m_dragging
        && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        HideButton();
    }
    // Moves during the drag are kept from the base class, which would otherwise treat them as its
    // own selecting with the button held.
    if (m_dragging) {
        AutoScroll(pos);
        UpdateDragMarks(pos);
        event->accept();
        return;
    }
    ShowButton(pos);
    QTreeWidget::mouseMoveEvent(event);
}

void CFavoriteTreeCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        event->accept();
        ShowMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton && m_dragging) {
        event->accept();
        EndDrag(pos);
        return;
    }
    m_pressed = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
}

// Opens on the label or right of it. A double click on the icon goes to the base class, which
// handles expanding.
void CFavoriteTreeCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Hit hit = HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton && (hit == Hit::Label || hit == Hit::Right)) {
        event->accept();
        ExecuteCommand(QStringLiteral("Favorite:Open"), event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CFavoriteTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && currentItem()) {
        editItem(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CFavoriteTreeCtrl::wheelEvent(QWheelEvent *event)
{
    HideButton();
    QTreeWidget::wheelEvent(event);
}

void CFavoriteTreeCtrl::resizeEvent(QResizeEvent *event)
{
    HideButton();
    QTreeWidget::resizeEvent(event);
}

// Rows move under a button whose place was fixed when it was shown. Scrolling from any source,
// AutoScroll included, passes through here.
void CFavoriteTreeCtrl::scrollContentsBy(int dx, int dy)
{
    HideButton();
    QTreeWidget::scrollContentsBy(dx, dy);
}

bool CFavoriteTreeCtrl::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        HideButton();
        break;
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        QTreeWidgetItem *item = itemAt(help->pos());
        const CFavoriteData *record = RecordOf(item);
        if (!record) {
            QToolTip::hideText();
            return true;
        }
        // The tip holds while the pointer stays in the item's rectangle, for at most 32767 ms.
        QToolTip::showText(
            help->globalPos(), TipHtml(*record), viewport(), visualItemRect(item), 32767);
        return true;
    }
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

// Both ends count, so the band is BandHeight + 1 rows high: an item from y 100 to 119 has it at
// 114 to 119.
bool CFavoriteTreeCtrl::InBand(QTreeWidgetItem *item, const QPoint &pos) const
{
    const QRect rect = visualItemRect(item);
    return pos.y() >= rect.bottom() - BandHeight && pos.y() <= rect.bottom();
}

// At most one mark is set, and none away from an icon or label. The marks show only where the
// pointer is: a drop on a highlighted folder still goes after it, as EndDrag decides.
void CFavoriteTreeCtrl::UpdateDragMarks(const QPoint &pos)
{
    QTreeWidgetItem *item = nullptr;
    const Hit hit = HitTest(pos, &item);
    QTreeWidgetItem *highlight = nullptr;
    QTreeWidgetItem *after = nullptr;
    if (item && (hit == Hit::Icon || hit == Hit::Label))
        (InBand(item, pos) ? after : highlight) = item;
    if (highlight != m_highlight || after != m_insertAfter) {
        m_highlight = highlight;
        m_insertAfter = after;
        viewport()->update();
    }
}

void CFavoriteTreeCtrl::ClearDragMarks()
{
    if (m_highlight || m_insertAfter)
        viewport()->update();
    m_highlight = nullptr;
    m_insertAfter = nullptr;
}

// Called once per drag move. Below 25 pixels from an edge it scrolls on every second call, from 25
// to 49 on every fourth, from 50 on not at all: 10 is fast, 30 slow. A pointer beyond the edge
// gives a negative distance and counts as fast.
void CFavoriteTreeCtrl::AutoScroll(const QPoint &pos)
{
    m_slowCounter = (m_slowCounter + 1) % 4;
    m_fastCounter = (m_fastCounter + 1) % 2;
    const QRect area = viewport()->rect();
    const auto step = [this](int distance) {
        if (distance >= 50)
            return false;
        return (distance < 25 ? m_fastCounter : m_slowCounter) == 0;
    };
    if (step(pos.y() - area.top()))
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (step(area.bottom() - pos.y()))
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (step(pos.x() - area.left()))
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (step(area.right() - pos.x()))
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

// Drops the dragged item. All checks come before the first change, so a refused drop leaves store
// and tree untouched, and the drag state is reset up front so that each early return ends the
// drag.
void CFavoriteTreeCtrl::EndDrag(const QPoint &pos)
{
    QTreeWidgetItem *dragged = m_pressed;
    m_pressed = nullptr;
    m_dragging = false;
    ClearDragMarks();
    QTreeWidgetItem *target = nullptr;
    const Hit hit = HitTest(pos, &target);
    if (!dragged || !target || !m_store || (hit != Hit::Icon && hit != Hit::Label))
        return;
    // Refuses a drop on the item itself or on anything beneath it, which would put a group inside
    // itself.
    for (QTreeWidgetItem *up = target; up; up = up->parent()) {
        if (up == dragged)
            return;
    }
    CFavoriteData *moved = RecordOf(dragged);
    CFavoriteData *onto = RecordOf(target);
    if (!moved || !onto)
        return;
    QTreeWidgetItem *newParent = nullptr;
    QTreeWidgetItem *after = nullptr;
    CFavoriteData *list = nullptr;
    // Three targets: a folder takes the item after it in its own list, a group's lower band takes
    // it after the group at the top level, and the rest of a group takes it as its last entry.
    if (onto->GetType() != 0) {
        newParent = target->parent();
        after = target;
        list = CFavoriteManager::LocateRecord(*m_store, onto).list;
    } else if (InBand(target, pos)) {
        after = target;
        list = m_store;
    } else {
        newParent = target;
        list = onto;
    }
    // Groups stay at the top level: a moved group is refused wherever the drop would give it a
    // parent.
    if (!list || (moved->GetType() == 0 && newParent))
        return;
    if (NameTakenIn(*list, moved->Name(), moved)) {
        CMessageBox::Show(this, kNameTaken.arg(moved->Name()));
        return;
    }
    // Ownership passes through this pointer from the old list to the new one; the record keeps its
    // address, so the item's stored pointer stays right.
    std::unique_ptr<CFavoriteData> taken = CFavoriteManager::TakeRecord(*m_store, moved);
    if (!taken)
        return;
    if (after) {
        // Located only after the take, which may have shifted it. In [a, b, c], dropping a after c
        // finds c at 1 instead of 2 and inserts at 2, giving [b, c, a].
        const CFavoriteManager::Location where
            = CFavoriteManager::LocateRecord(*m_store, RecordOf(after));
        where.list->Insert(where.index + 1, std::move(taken));
    } else {
        list->Append(std::move(taken));
    }
    const bool expanded = dragged->isExpanded();
    QTreeWidgetItem *oldParent = dragged->parent() ? dragged->parent() : invisibleRootItem();
    oldParent->takeChild(oldParent->indexOfChild(dragged));
    QTreeWidgetItem *parent = newParent ? newParent : invisibleRootItem();
    // Also computed after the item has been taken out, for the same shift, and from the tree's own
    // order, which a sort may have changed.
    const int at = after ? parent->indexOfChild(after) + 1 : parent->childCount();
    parent->insertChild(at, dragged);
    dragged->setExpanded(expanded);
    dragged->setSelected(false);
    // Entering or leaving the top level changes whether the start flag is shown.
    UpdateIcon(dragged);
}

void CFavoriteTreeCtrl::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    if (!m_highlight && !m_insertAfter)
        return;
    QPainter painter(viewport());
    if (m_highlight) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // Drawn one pixel inside the row so that the two-pixel frame does not spill into its
        // neighbours.
        painter.drawRect(visualItemRect(m_highlight).adjusted(1, 1, -1, -1));
    }
    if (m_insertAfter) {
        const QRect rect = visualItemRect(m_insertAfter);
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.drawLine(rect.left(), rect.bottom(), viewport()->width(), rect.bottom());
    }
}

void CFavoriteTreeCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    // Decided once: folders only (an empty list too).
    const QMimeData *data = event->mimeData();
    m_acceptable = false;
    if (data->hasFormat(CDataObject::UriListFormat) || data->hasFormat(CDataObject::IdListFormat)) {
        const QList<CItemIdList> items = CDataObject::ReadItems(data);
        // Fewer items than URIs means some did not become an item, and the whole drop is refused:
        // three URIs with two items fail. One item that is not a folder refuses it as well.
        m_acceptable = items.size() >= CDataObject::ReadUris(data).size();
        for (const CItemIdList &item : items) {
            if (!(CShellNamespace::GetAttributes(item, SFGAO_FOLDER) & SFGAO_FOLDER))
                m_acceptable = false;
        }
    }
    m_hovered = nullptr;
    m_hoverCount = 0;
    dragMoveEvent(event);
}

void CFavoriteTreeCtrl::dragMoveEvent(QDragMoveEvent *event)
{
    // Kept for the timer, whose steps carry no position of their own.
    m_dragPos = event->position().toPoint();
    HoverStep();
    AutoScroll(m_dragPos);
    m_restTimer.start();
    if (m_acceptable) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Opens or closes an item when the drag rests on its icon. The first call notes the item, the next
// 20 raise the count to 20, and the 21st makes it 21, passes HoverCalls and toggles. The count
// then starts over, so staying longer toggles it back. The label only resets the count; any other
// zone forgets the item.
void CFavoriteTreeCtrl::HoverStep()
{
    QTreeWidgetItem *item = nullptr;
    const Hit hit = HitTest(m_dragPos, &item);
    if (hit == Hit::Label) {
        m_hoverCount = 0;
    } else if (hit != Hit::Icon) {
        m_hovered = nullptr;
    } else if (item != m_hovered) {
        m_hovered = item;
        m_hoverCount = 0;
    } else if (++m_hoverCount > HoverCalls) {
        item->setExpanded(!item->isExpanded());
        m_hoverCount = 0;
    }
}

void CFavoriteTreeCtrl::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Left running, the timer would go on stepping at the last position after the drag has gone.
    m_restTimer.stop();
    m_hovered = nullptr;
    ClearDragMarks();
    QTreeWidget::dragLeaveEvent(event);
}

void CFavoriteTreeCtrl::dropEvent(QDropEvent *event)
{
    m_restTimer.stop();
    m_hovered = nullptr;
    if (!m_acceptable || !m_store) {
        event->ignore();
        return;
    }
    // Each folder goes to the store's top level whatever row it was dropped on. Names that are
    // empty or contain a line break are passed over without a message.
    for (const CItemIdList &item : CDataObject::ReadItems(event->mimeData())) {
        const QString name = CShellNamespace::DisplayName(item, SHGDN_NORMAL);
        if (!name.isEmpty() && !HasLineBreak(name))
            m_store->AddEntry(1, name, CShellNamespace::ParsingName(item), false);
    }
    // Rebuilding shows the new entries, but also collapses the groups and undoes any sorting of
    // the view.
    FillTree();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
