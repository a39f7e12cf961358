/*
 * Renames a list item in place, from the click on its label to the new name. NotePress and
 * NoteClick arm a timer that calls Begin, which lays an edit box over the label; End removes the
 * box and, if accepted, hands the text to Rename. That renames directly or through a worker, whose
 * answer comes back to event(). The item is remembered by id, since its row can change meanwhile.
 */
#include "CListRename.h"

#include "CShellListModel.h"
#include "IListRenameHost.h"

#include "platform/CJobPool.h"
#include "platform/CMessageBox.h"
#include "platform/CRegisteredMessage.h"
#include "platform/Tr.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleHints>

CListRename::CListRename(IListRenameHost *list, QObject *parent)
    : QObject(parent), m_list(list), m_channel(CJobChannel::Open(this))
{
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] {
        // The selection may have changed during the delay, so the pressed row must still be both
        // current and selected.
        QAbstractItemView *view = m_list->ActiveView();
        const int row = view->currentIndex().row();
        if (row >= 0 && row == m_pressedSelectedRow
            && view->selectionModel()->isRowSelected(row, {}))
            Begin(row);
    });
    CShellListModel *model = m_list->Model();
    // The box follows its item and goes with it (or with the folder).
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        ForgetClick();
        End(false);
    });
    // Queued, so that Place runs after the change is complete and asks for the label's new
    // position.
    connect(
        model, &QAbstractItemModel::layoutChanged, this, &CListRename::Place, Qt::QueuedConnection);
    connect(
        model, &QAbstractItemModel::rowsRemoved, this, &CListRename::Place, Qt::QueuedConnection);
}

CListRename::~CListRename()
{
    delete m_edit;
    // A worker may still be busy; closing the channel keeps its answer from reaching this object.
    m_channel->Close();
}

bool CListRename::Begin(int row)
{
    m_clickTimer.stop();
    // A box still open is closed without renaming its item.
    End(false);
    if (IsRenamingOnWorker())
        return false;
    const LISTITEMINFO *info = m_list->Model()->At(row);
    const CShellFolder *folder = m_list->BoundFolder();
    if (!info || !folder
        || !(folder->GetAttributesOf(info->item, SFGAO_CANRENAME) & SFGAO_CANRENAME))
        return false;
    QAbstractItemView *view = m_list->ActiveView();
    // Scrolled first, so the box is placed on a label that is in view.
    view->scrollTo(m_list->Model()->index(row, 0));
    m_id = info->id;
    QLineEdit *edit = m_list->CreateRenameEdit(view->viewport());
    const QString name = folder->GetDisplayNameOf(info->item, SHGDN_INFOLDER | SHGDN_FOREDITING);
    edit->setText(name);
    // The name without its extension is what is usually changed.
    const qsizetype dot = info->item.IsFolder() ? -1 : name.lastIndexOf(QLatin1Char('.'));
    // "photo.jpg" gets its first 5 characters selected. ".profile" has its dot at 0 and is
    // selected whole, as is any folder name.
    if (dot > 0)
        edit->setSelection(0, int(dot));
    else
        edit->selectAll();
    m_edit = edit;
    edit->installEventFilter(this);
    // The box is the connection's context, so these connections end with it.
    for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, edit, [this] { Place(); });
    m_list->OnRenameBegin(edit, row);
    Place();
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void CListRename::End(bool accept)
{
    if (!m_edit || m_ending)
        return;
    // Hiding the box or showing an error moves the focus, which could call End again. The flag,
    // the cleared m_edit and the removed filter all prevent a second pass.
    m_ending = true;
    QLineEdit *edit = m_edit;
    m_edit = nullptr;
    const QString text = edit->text();
    edit->removeEventFilter(this);
    m_list->OnRenameEnd(edit, accept);
    // Read before hiding, which takes the focus away. If the user has already gone to another
    // widget, the focus stays there.
    const bool hadFocus = edit->hasFocus();
    edit->hide();
    // End can be running inside the box's own key or focus event, so the box must outlive this
    // call.
    edit->deleteLater();
    if (hadFocus)
        m_list->ActiveView()->setFocus(Qt::OtherFocusReason);
    // An item that has gone meanwhile gives a negative row, and the text is dropped.
    const int row = m_list->Model()->RowOfId(m_id);
    if (accept && row >= 0)
        Rename(row, text);
    m_ending = false;
}

namespace {

QEvent::Type RenamedEvent()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CListRename::Renamed"));
    return type;
}

// The worker's answer, by id and folder: the list may have moved on.
struct CRenamedEvent : QEvent
{
    CRenamedEvent() : QEvent(RenamedEvent()) { }
    CItemIdList folder;
    int id = 0;
    bool ok = false;
    CShellItem renamed;
    QString error;
};

QString RenameError(const QString &why)
{
    return Tr("名前を変更できません。\n") + why;
}

} // namespace

void CListRename::Rename(int row, const QString &name)
{
    if (m_list->RenamesOnWorker()) {
        RenameOnWorker(row, name);
        return;
    }
    QString error;
    if (!m_list->RenameItem(row, name, &error))
        CMessageBox::Show(m_list->DialogParent(), RenameError(error));
}

void CListRename::RenameOnWorker(int row, const QString &name)
{
    QString error;
    // Negative is an error to show, 0 ends quietly with nothing to rename, and a positive result
    // goes to the worker.
    const int check = m_list->CheckRename(row, name, &error);
    if (check < 0)
        CMessageBox::Show(m_list->DialogParent(), RenameError(error));
    if (check <= 0)
        return;
    // The folder's calls may wait on a network: the worker binds its own.
    const CItemIdList folder = m_list->Folder();
    const LISTITEMINFO *info = m_list->Model()->At(row);
    // Copied, because the model's record may change or go before the job runs.
    const CShellItem item = info->item;
    const int id = info->id;
    (void)RenamedEvent(); // registered on the UI thread, before the job runs
    m_renaming = true;
    // Not cancelled when the list goes: the rename the user asked for is done.
    CJobPool::Shared().Start(
        m_channel, [folder, item, id, name](const CJob &) -> std::unique_ptr<QEvent> {
            auto answer = std::make_unique<CRenamedEvent>();
            answer->folder = folder;
            answer->id = id;
            const std::unique_ptr<CShellFolder> bound = CShellFolder::Bind(folder);
            CShellError why;
            if (bound) {
                answer->ok = bound->SetNameOf(item, name, &answer->renamed, &why);
                answer->error = CShellErrorText::Message(why);
            } else {
                answer->error = Tr("フォルダーを開けません。");
            }
            return answer;
        });
}

bool CListRename::event(QEvent *event)
{
    // Other events, such as queued calls, must still reach QObject.
    if (event->type() != RenamedEvent())
        return QObject::event(event);
    // Cleared on failure too, and before the message box.
    m_renaming = false;
    const auto &answer = *static_cast<CRenamedEvent *>(event);
    if (!answer.ok) {
        CMessageBox::Show(m_list->DialogParent(), RenameError(answer.error));
        return true;
    }
    // A list that went elsewhere meanwhile learns of it by re-reading.
    const int row = m_list->Model()->RowOfId(answer.id);
    // The row is updated only if the list still shows the folder in which the rename was made.
    if (row >= 0 && m_list->HasFolder() && m_list->Folder() == answer.folder)
        m_list->ApplyRename(row, answer.renamed);
    return true;
}

// Keeps the row only if it is already the sole selected one, so a first click merely selects. This
// must run before the view applies the press to its selection, or that first click would count as
// well.
void CListRename::NotePress(int labelRow)
{
    m_clickTimer.stop();
    const QModelIndexList selected = m_list->ActiveView()->selectionModel()->selectedRows();
    m_pressedSelectedRow
        = selected.size() == 1 && selected.front().row() == labelRow ? labelRow : -1;
}

void CListRename::NoteClick(int labelRow)
{
    // The wait covers the double-click interval: the second click of a
    // double click stops the timer before it fires.
    if (labelRow >= 0 && labelRow == m_pressedSelectedRow && !IsEditing())
        m_clickTimer.start(ClickDelay());
}

int CListRename::ClickDelay()
{
    // Past the double-click interval, so that the second click of a double
    // click always comes first.
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
}

bool CListRename::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                // Enter accepts and Escape discards. The key stops here, so it does not also act
                // on the list.
                End(key != Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Clicking elsewhere accepts the text, just as Enter does.
            End(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

void CListRename::Place()
{
    if (!m_edit)
        return;
    const int row = m_list->Model()->RowOfId(m_id);
    if (row < 0) {
        End(false);
        return;
    }
    QRect r = m_list->LabelTextRect(row);
    const QWidget *viewport = m_edit->parentWidget();
    const int textWidth = m_edit->fontMetrics().horizontalAdvance(m_edit->text()) + 24;
    // The text's width is kept between a lower limit of at most 120 and the space up to the
    // viewport's right edge. For an 80 wide label at 20 in a 500 wide viewport the limits are 80
    // and 480, so a text of 174 gets 174.
    r.setWidth(qBound(qMin(r.width(), 120), textWidth, qMax(120, viewport->width() - r.left())));
    // One line, centred on the name's first line.
    const int height = m_edit->sizeHint().height();
    const int line = qMin(r.height(), m_edit->fontMetrics().height());
    // A 16 high line and a 24 high box move the top up by 4. setTop leaves the bottom edge in
    // place, so the height has to be set after it.
    r.setTop(r.top() + (line - height) / 2);
    r.setHeight(height);
    m_edit->setGeometry(r);
}
