#include "CKRShellView.h"

#include "krview/CKRHost.h"
#include "krview/list/CShellListCtrl.h"
#include "platform/CRegisteredMessage.h"

#include <QVBoxLayout>

CKRShellView::CKRShellView() = default;

CKRShellView::~CKRShellView()
{
    // The host records the folder for its closed-tab history.
    if (m_initialized || !m_folder.IsRoot())
        CKRHost::CloseView(m_folder);
}

bool CKRShellView::Create(QWidget *parent)
{
    // The parent first: a widget shown once without one is a window.
    setParent(parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new CShellListCtrl(this);
    m_list->SetOwnerWindow(this);
    layout->addWidget(m_list);
    return true;
}

CItemIdList CKRShellView::SetFolder(const CItemIdList &folder)
{
    m_folder = folder;
    return m_folder;
}

int CKRShellView::InitializeView()
{
    if (m_initialized)
        return 0;
    m_initialized = true;
    if (m_list->NavigateTo(m_folder))
        m_list->SortByColumn(m_list->SortColumn(), m_list->IsAscending());
    return 1;
}

int CKRShellView::BrowseFolder(const CItemIdList &folder)
{
    if (m_initialized && folder == m_folder)
        return 0;
    m_folder = folder;
    m_initialized = true;
    if (m_list->NavigateTo(folder))
        m_list->SortByColumn(m_list->SortColumn(), m_list->IsAscending());
    CKRHost::ChangeViewData(m_folder);
    return 1;
}

int CKRShellView::ShowSettingMenu()
{
    // The view's settings menu arrives with the full view.
    return 0;
}

void CKRShellView::ActivateView()
{ }

void CKRShellView::DeactivateView()
{ }

int CKRShellView::ExecuteCommand(const QString &command)
{
    return m_list && m_list->ExecuteCommand(command) ? 1 : 0;
}

int CKRShellView::SearchItems(const QStringList &patterns, int mode)
{
    if (mode != 2 || !m_list)
        return 0;
    m_list->SetFilterPatterns(patterns);
    m_list->RefreshItems(true, true, false, false);
    return 1;
}

bool CKRShellView::event(QEvent *e)
{
    if (e->type() == CShellListCtrl::FolderChangedMessage()) {
        // The list entered another folder: the tab follows it.
        const auto *message = static_cast<CMessageEvent *>(e);
        m_folder = *reinterpret_cast<const CItemIdList *>(message->WParam());
        CKRHost::ChangeViewData(m_folder);
        return true;
    }
    return CPluginView::event(e);
}
