/*
 * Shows the shell core's progress, questions and failures as windows, through one shared object
 * that Install hands to IShellUi. ShowProgress files a window under its operation id, SetProgress
 * and CloseProgress find it there, and questions asked meanwhile take it as parent. The map holds
 * guarded pointers, so a window destroyed along with its owner reads as null instead of dangling.
 */
#include "CShellDialogs.h"

#include "CFileConflictDialog.h"
#include "CFileOperationDialog.h"
#include "CShellErrorText.h"
#include "platform/CMessageBox.h"
#include "platform/Tr.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include <QWidget>

namespace {

// An owner that is null or not a widget gives null, and the dialog then opens without a parent.
QWidget *OwnerWindow(QObject *owner)
{
    auto *w = qobject_cast<QWidget *>(owner);
    return w ? w->window() : nullptr;
}

QString JoinErrors(const QStringList &errors)
{
    // Keeps the box from outgrowing the screen: 13 errors give ten lines and "ほか 3 件", while
    // exactly ten give no extra line.
    constexpr int Shown = 10;
    QStringList lines = errors.mid(0, Shown);
    if (errors.size() > Shown)
        lines << Tr("ほか %1 件").arg(errors.size() - Shown);
    return lines.join(QLatin1Char('\n'));
}

QString FailureHead(FILEOPERATIONRECORD::Kind kind)
{
    // Without a default label the compiler can warn about a new kind. Trash and Delete share the
    // text after the switch.
    switch (kind) {
    case FILEOPERATIONRECORD::Copy:
        return Tr("コピーできなかった項目があります。");
    case FILEOPERATIONRECORD::Move:
        return Tr("移動できなかった項目があります。");
    case FILEOPERATIONRECORD::Link:
        return Tr("リンクを作成できなかった項目があります。");
    case FILEOPERATIONRECORD::Trash:
    case FILEOPERATIONRECORD::Delete:
        break;
    }
    return Tr("削除できなかった項目があります。");
}

} // namespace

CShellDialogs &CShellDialogs::Install()
{
    // IShellUi is given this address, so the object must last as long as the program; a second
    // call passes the same one.
    static CShellDialogs dialogs;
    IShellUi::Set(&dialogs);
    return dialogs;
}

CFileOperationDialog *CShellDialogs::Dialog(int id) const
{
    // An unknown id yields an empty pointer, so callers get null both before the window exists and
    // after it is gone.
    return m_progress.value(id).data();
}

QWidget *CShellDialogs::ParentFor(int id, QObject *owner) const
{
    if (CFileOperationDialog *dialog = Dialog(id))
        return dialog;
    return OwnerWindow(owner);
}

void CShellDialogs::ShowProgress(
    int id, FILEOPERATIONRECORD::Kind kind, QObject *owner, std::function<void()> cancel)
{
    auto *dialog = new CFileOperationDialog(kind, OwnerWindow(owner));
    // With the dialog as context object, the connection and its cancel callback go away together
    // with the window.
    QObject::connect(dialog, &CFileOperationDialog::CancelRequested, dialog, std::move(cancel));
    m_progress.insert(id, dialog);
    dialog->show();
}

void CShellDialogs::SetProgress(int id, const FILEOPERATIONPROGRESS &progress)
{
    // Progress for an operation without a window is dropped.
    if (CFileOperationDialog *dialog = Dialog(id))
        dialog->SetProgress(progress);
}

void CShellDialogs::CloseProgress(int id)
{
    // Deleting null does nothing, so this also works for an operation that never showed a window
    // or whose window was already destroyed.
    delete m_progress.take(id).data();
}

FILECONFLICTANSWER CShellDialogs::AskConflict(int id, QObject *owner, const FILECONFLICT &conflict)
{
    CFileConflictDialog dialog(conflict, ParentFor(id, owner));
    return dialog.Ask();
}

CFileOperation::TrashAnswer CShellDialogs::AskDeleteUntrashable(
    int id, QObject *owner, const QString &name)
{
    const QString text = Tr("「%1」はごみ箱に移動できません。\n完全に削除しますか? "
                            "この操作は元に戻せません。")
                             .arg(name);
    switch (CMessageBox::Show(ParentFor(id, owner), text,
        QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Question)) {
    case QMessageBox::Yes:
        return CFileOperation::DeleteThis;
    case QMessageBox::YesToAll:
        return CFileOperation::DeleteAll;
    case QMessageBox::No:
        return CFileOperation::KeepThis;
    // Cancel and any unexpected result stop the whole operation, so deleting needs an explicit
    // yes.
    default:
        return CFileOperation::CancelAll;
    }
}

void CShellDialogs::ReportFailures(
    QObject *owner, FILEOPERATIONRECORD::Kind kind, const QList<CShellError> &errors)
{
    // The heading depends on the kind; the lines below it name the items, at most ten of them.
    CMessageBox::Show(OwnerWindow(owner),
        FailureHead(kind) + QStringLiteral("\n\n") + JoinErrors(CShellErrorText::Lines(errors)),
        QMessageBox::Ok, QMessageBox::Warning);
}

bool CShellDialogs::ConfirmPermanentDelete(QObject *owner, const QList<CItemIdList> &items)
{
    // A single item is named and other counts are given as a number, so first() is never called on
    // an empty list.
    const QString what = items.size() == 1
        ? Tr("「%1」").arg(CShellNamespace::DisplayName(items.first(), SHGDN_NORMAL))
        : Tr("%1 個の項目").arg(items.size());
    const QString text = Tr("%1を完全に削除しますか?\nこの操作は元に戻せません。").arg(what);
    // Any result other than Yes counts as a refusal.
    return CMessageBox::Show(qobject_cast<QWidget *>(owner), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning)
        == QMessageBox::Yes;
}

void CShellDialogs::ReportWatchesExhausted()
{
    // No owner is passed in, so the box has no parent window.
    CMessageBox::Show(nullptr,
        Tr("フォルダーを監視できる数の上限に達しました。\n"
           "これ以降、フォルダーの変更は自動では表示に反映されません。"
           "「更新」で表示を更新してください。"),
        QMessageBox::Ok, QMessageBox::Information);
}
