/*
 * Turns the text of the address box into an item and opens it in the tabs. Enter and the button
 * both end in Navigate, which expands the text and tries it as a path first. Only when that fails
 * is it tried as a remote URL, whose server is mounted before the text is parsed a second time.
 * Both ways meet in Open, which lets folders through, and a text that names nothing ends in the
 * failure message.
 */
#include "CAddressDlgBar.h"

#include "bars/CAddressEdit.h"
#include "bars/CPathExpansion.h"
#include "platform/CMessageBox.h"
#include "platform/CMountDialogAsker.h"
#include "platform/CNetworkMount.h"
#include "platform/CWaitCursor.h"
#include "shellkit/CAutoCompleteComboBox.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CFrameTabs.h"

#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>

CAddressDlgBar::CAddressDlgBar(CFrameTabs *tabs, QWidget *parent)
    : CDialogBarEx(parent)
    , m_tabs(tabs)
    , m_edit(new CAddressEdit(this))
    , m_combo(new CAutoCompleteComboBox(m_edit, this))
    , m_go(new QPushButton(QStringLiteral("移動"), this))
{
    setObjectName(QStringLiteral("AddressBar"));
    m_combo->setObjectName(QStringLiteral("1024"));
    m_go->setObjectName(QStringLiteral("1026"));
    // A click on the button leaves the focus where it was.
    m_go->setFocusPolicy(Qt::NoFocus);
    connect(m_go, &QPushButton::clicked, this, [this] { Navigate(Mode::ShowInActiveTab); });
}

bool CAddressDlgBar::OnInitDialog()
{
    // Folders only, listed on a worker: typing never waits for the disk.
    m_combo->EnableFolderCompletion();
    return true;
}

int CAddressDlgBar::ContentHeight() const
{
    return m_combo->sizeHint().height() + 2;
}

void CAddressDlgBar::resizeEvent(QResizeEvent *event)
{
    const int width = event->size().width();
    const int height = event->size().height();
    // At a width of 400 the button covers x 351 to 398 and the box x 2 to 347, so a gap of 3
    // pixels stays between them.
    m_go->setGeometry(width - 49, 1, 48, height - 2);
    m_combo->setGeometry(2, 2, width - 52 - 2, height - 2);
    CDialogBarEx::resizeEvent(event);
}

void CAddressDlgBar::ShowCurrentFolder(const QString &path)
{
    // Exact comparison: two Linux paths that differ by case are two folders.
    if (m_combo->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_combo->addItem(path);
    // Set even when the path was already listed, so the box follows the active folder while the
    // list gains no duplicate.
    m_combo->setEditText(path);
}

void CAddressDlgBar::FocusEdit()
{
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

void CAddressDlgBar::OnEnterKey(Qt::KeyboardModifiers keys)
{
    // Ctrl is tested first, so Ctrl+Shift+Enter opens a group tab.
    if (keys & Qt::ControlModifier)
        Navigate(Mode::NewGroupTab);
    else if (keys & Qt::ShiftModifier)
        Navigate(Mode::NewTab);
    else
        Navigate(Mode::ShowInActiveTab);
}

void CAddressDlgBar::Navigate(Mode mode)
{
    const CWaitCursor wait;
    // No length cap: a long path is parsed whole, and one the system
    // cannot name fails in the parse.
    const QString text = CPathExpansion::Expand(m_edit->text());
    if (const std::optional<CItemIdList> item = CShellNamespace::PathToItem(text)) {
        Open(*item, mode);
        return;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty() && url.scheme() != u"file"
        && CNetworkMount::IsRemoteSchemeSupported(url.scheme())) {
        ConnectAndOpen(text, mode);
        return;
    }
    ReportOpenFailure(text);
}

void CAddressDlgBar::ConnectAndOpen(const QString &text, Mode mode)
{
    // A server not mounted yet: mount it, then parse again. The mount runs
    // from the main loop, so the bar may be gone when it ends.
    QPointer<CAddressDlgBar> self(this);
    CNetworkMount::Mount(text, std::make_shared<CMountDialogAsker>(window()),
        [self, text, mode](const CNetworkMount::Result &result) {
            // A mount that did not end in Done opens nothing and brings no message from the bar.
            if (!self || result.code != CNetworkMount::Result::Done)
                return;
            // The text can name an item only now that its server is mounted; if it still does not,
            // the path itself is wrong and is reported like a local one.
            if (const std::optional<CItemIdList> item = CShellNamespace::PathToItem(text))
                self->Open(*item, mode);
            else
                self->ReportOpenFailure(text);
        });
}

void CAddressDlgBar::ReportOpenFailure(const QString &text)
{
    CMessageBox::Show(window(),
        QStringLiteral("[%1]を開くことができませんでした。\n\n存在しないパスの可能性があります。")
            .arg(CShellName::ForDisplay(text)),
        QMessageBox::Ok, QMessageBox::Warning);
}

// The tabs are held weakly and may be gone when a mount answers, so they are tested here, where
// both ways arrive.
void CAddressDlgBar::Open(const CItemIdList &item, Mode mode)
{
    // A file opens nothing.
    if (!m_tabs || !(CShellNamespace::GetAttributes(item, SFGAO_FOLDER) & SFGAO_FOLDER))
        return;
    switch (mode) {
    case Mode::ShowInActiveTab:
        m_tabs->ShowInCurrentTab(item);
        break;
    case Mode::NewTab:
    case Mode::NewGroupTab:
        // The two modes differ only in the fifth argument, true for a new group tab.
        m_tabs->OpenWithOptions(window(), item, QString(), true, mode == Mode::NewGroupTab, false);
        break;
    }
}
