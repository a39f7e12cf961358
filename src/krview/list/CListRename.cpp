#include "CListRename.h"

#include "CShellListCtrl.h"
#include "CShellListModel.h"

#include "platform/CMessageBox.h"
#include "shellkit/CShellFolder.h"
#include "shellkit/CShellNamespace.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

CListRename::CListRename(CShellListCtrl *list) : QObject(list), m_list(list)
{
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] {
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
    connect(
        model, &QAbstractItemModel::layoutChanged, this, &CListRename::Place, Qt::QueuedConnection);
    connect(
        model, &QAbstractItemModel::rowsRemoved, this, &CListRename::Place, Qt::QueuedConnection);
}

CListRename::~CListRename()
{
    delete m_edit;
}

bool CListRename::Begin(int row)
{
    m_clickTimer.stop();
    End(false);
    const LISTITEMINFO *info = m_list->Model()->At(row);
    CShellFolder *folder = m_list->FolderObject();
    if (!info || !folder
        || !(folder->GetAttributesOf(info->item, SFGAO_CANRENAME) & SFGAO_CANRENAME))
        return false;
    QAbstractItemView *view = m_list->ActiveView();
    view->scrollTo(m_list->Model()->index(row, 0));
    m_id = info->id;
    QLineEdit *edit = m_list->CreateRenameEdit(view->viewport());
    const QString name = folder->GetDisplayNameOf(info->item, SHGDN_INFOLDER | SHGDN_FOREDITING);
    edit->setText(name);
    // The name without its extension is what is usually changed.
    const qsizetype dot = info->item.IsFolder() ? -1 : name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        edit->setSelection(0, int(dot));
    else
        edit->selectAll();
    m_edit = edit;
    edit->installEventFilter(this);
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
    m_ending = true;
    QLineEdit *edit = m_edit;
    m_edit = nullptr;
    const QString text = edit->text();
    edit->removeEventFilter(this);
    m_list->OnRenameEnd(edit, accept);
    const bool hadFocus = edit->hasFocus();
    edit->hide();
    edit->deleteLater();
    if (hadFocus)
        m_list->ActiveView()->setFocus(Qt::OtherFocusReason);
    const int row = m_list->Model()->RowOfId(m_id);
    QString error;
    if (accept && row >= 0 && !m_list->RenameItem(row, text, &error))
        CMessageBox::Show(m_list, CShellNamespace::Tr("名前を変更できません。\n") + error);
    m_ending = false;
}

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
        m_clickTimer.start(CShellListCtrl::RenameClickDelay());
}

bool CListRename::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                End(key != Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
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
    QRect r = m_list->LabelGeometry(row, true);
    const QWidget *viewport = m_edit->parentWidget();
    const int textWidth = m_edit->fontMetrics().horizontalAdvance(m_edit->text()) + 24;
    r.setWidth(qBound(qMin(r.width(), 120), textWidth, qMax(120, viewport->width() - r.left())));
    // One line, centred on the name's first line.
    const int height = m_edit->sizeHint().height();
    const int line = qMin(r.height(), m_edit->fontMetrics().height());
    r.setTop(r.top() + (line - height) / 2);
    r.setHeight(height);
    m_edit->setGeometry(r);
}
