#include "CKRFolderListCtrl.h"

#include "krview/CKREdit.h"
#include "krview/CKRHost.h"
#include "krview/CKROpenCommand.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/ShellDefs.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {
// Alt+Left and Alt+Right, the view's history keys.
constexpr quint32 kVkLeft = 0x25;
constexpr quint32 kVkRight = 0x27;
} // namespace

CKRFolderListCtrl::CKRFolderListCtrl(QWidget *parent) : CShellListCtrl(parent)
{ }

CKRFolderListCtrl::~CKRFolderListCtrl() = default;

// The three ids follow each other in table order, so the offset is the table index: 702 - 700 = 2
// gives "OpenTabGroup". An id from elsewhere, such as 300, gives -400 and an empty name.
QString CKRFolderListCtrl::MenuCommand(int menuId)
{
    const CKROpenCommand *command = CKROpenCommand::ByIndex(menuId - IdOpenNewTab);
    return command ? QLatin1String(command->name) : QString();
}

bool CKRFolderListCtrl::ExecuteMenuId(int menuId)
{
    const QString name = MenuCommand(menuId);
    if (!name.isEmpty() && ExecuteCommand(name))
        return true;
    return CShellListCtrl::ExecuteMenuId(menuId);
}

// Returns true for a tab command even when the focused row is no folder, so the base list does not
// get that name.
bool CKRFolderListCtrl::ExecuteCommand(const QString &name)
{
    if (const CKROpenCommand *command = CKROpenCommand::ByName(name)) {
        OpenInTab(ActiveView()->currentIndex().row(), command->activate, command->newGroup);
        return true;
    }
    return CShellListCtrl::ExecuteCommand(name);
}

void CKRFolderListCtrl::AddOpenMenus(QMenu *menu)
{
    CItemIdList item;
    bool isFolder = false;
    const bool enabled = FocusedItem(&item, &isFolder) && isFolder;
    CKROpenCommand::AddOpenMenus(menu, IdOpenNewTab, enabled);
    CShellListCtrl::AddOpenMenus(menu);
}

// Without a model entry for the row or an open folder it returns false and leaves both outputs
// untouched. An invalid current index arrives here as row -1.
bool CKRFolderListCtrl::ItemAtRow(int row, CItemIdList *item, bool *isFolder) const
{
    const LISTITEMINFO *info = Model()->At(row);
    if (!info || !FolderObject())
        return false;
    *item = FolderObject()->ChildId(info->item);
    *isFolder = (FolderObject()->GetAttributesOf(info->item, SFGAO_FOLDER) & SFGAO_FOLDER) != 0;
    return true;
}

bool CKRFolderListCtrl::FocusedItem(CItemIdList *item, bool *isFolder) const
{
    return ItemAtRow(ActiveView()->currentIndex().row(), item, isFolder);
}

bool CKRFolderListCtrl::OpenInTab(int row, int activate, int newGroup)
{
    CItemIdList item;
    bool isFolder = false;
    // Files open nothing here: a tab shows folders only.
    if (!ItemAtRow(row, &item, &isFolder) || !isFolder)
        return false;
    CKRHost::OpenNewTab(this, item, activate, newGroup, 0);
    return true;
}

// A key that translates to 0 skips the host and the hook but still reaches the base list.
// Alt+Left, if neither host nor base takes it, ends in the view's HistoryBack.
bool CKRFolderListCtrl::PreTranslateKey(QKeyEvent *event)
{
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    // A key bound in the host is the host's, whatever the list would do.
    if (key.virtualKey != 0
        && CKRHost::KeyCommandExecute(int(key.virtualKey), key.shift, key.ctrl, key.alt) != 0)
        return true;
    if (CShellListCtrl::PreTranslateKey(event))
        return true;
    return key.virtualKey != 0 && m_viewKeyHook && m_viewKeyHook(key);
}

bool CKRFolderListCtrl::WantsKey(const QKeyEvent *event) const
{
    // Only the view's own keys are claimed from shortcuts: claiming every
    // key the host might bind would silence the menu bar's mnemonics.
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    // The same modifier test as in CKRShellView::OnViewKey, so no arrow key is claimed here that
    // the hook would turn down.
    const bool historyKey = key.alt && !key.ctrl && !key.shift
        && (key.virtualKey == kVkLeft || key.virtualKey == kVkRight);
    return (historyKey && m_viewKeyHook) || CShellListCtrl::WantsKey(event);
}

bool CKRFolderListCtrl::OnRightButtonDown(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = ActiveView()->indexAt(pos);
    // A press on the icon may start a gesture; one on the name may not.
    if (!index.isValid() || !LabelTextRect(index.row()).contains(pos)) {
        // The viewport gets the mouse: the gesture follows it there.
        if (CKRHost::MouseGesture(ActiveView()->viewport()) != 0) {
            // The gesture engine took the right drag: no menu on its release.
            SuppressContextMenu();
            return true;
        }
        if (!index.isValid())
            ActiveView()->selectionModel()->clearSelection();
    }
    return CShellListCtrl::OnRightButtonDown(event);
}

bool CKRFolderListCtrl::OnMiddleButtonDown(QMouseEvent *event)
{
    const QModelIndex index = ActiveView()->indexAt(event->position().toPoint());
    if (index.isValid())
        OpenInTab(index.row(), 1, 0);
    // The press is consumed even on empty space or a file, so the base list does nothing with it.
    return true;
}

bool CKRFolderListCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == ActiveView()->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton
            && !ActiveView()->indexAt(mouse->position().toPoint()).isValid())
            ActiveView()->selectionModel()->clearSelection();
    }
    return CShellListCtrl::eventFilter(watched, event);
}

QLineEdit *CKRFolderListCtrl::CreateRenameEdit(QWidget *parent)
{
    return new CKREdit(parent);
}

void CKRFolderListCtrl::OnRenameBegin(QLineEdit *edit, int row)
{
    CShellListCtrl::OnRenameBegin(edit, row);
    // The name without its extension, selected after the view has selected
    // everything.
    if (auto *box = qobject_cast<CKREdit *>(edit)) {
        // The range ends before the last dot: "a.tar.gz" has it at 5, so "a.tar" is selected,
        // while ".bashrc" is selected whole.
        box->SetSelectionMode(CKREdit::BeforeExtension);
        box->ApplySelectionMode();
    }
}
