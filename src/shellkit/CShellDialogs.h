#pragma once

#include "shellkit/core/IShellUi.h"

#include <QHash>
#include <QPointer>

class CFileOperationDialog;
class QWidget;

// The shell core's questions and messages as dialogs and message boxes, in
// the user's words. Each deliverable installs it once; installing again is
// harmless.
class CShellDialogs : public IShellUi
{
public:
    static CShellDialogs &Install();

    // The progress window of a running operation, none before its first second.
    CFileOperationDialog *Dialog(int id) const;

    void ShowProgress(int id, FILEOPERATIONRECORD::Kind kind, QObject *owner,
        std::function<void()> cancel) override;
    void SetProgress(int id, const FILEOPERATIONPROGRESS &progress) override;
    void CloseProgress(int id) override;
    FILECONFLICTANSWER AskConflict(int id, QObject *owner, const FILECONFLICT &conflict) override;
    CFileOperation::TrashAnswer AskDeleteUntrashable(
        int id, QObject *owner, const QString &name) override;
    void ReportFailures(
        QObject *owner, FILEOPERATIONRECORD::Kind kind, const QList<CShellError> &errors) override;
    bool ConfirmPermanentDelete(QObject *owner, const QList<CItemIdList> &items) override;
    void ReportWatchesExhausted() override;

private:
    // Questions of operation id go over its progress window when it is shown.
    QWidget *ParentFor(int id, QObject *owner) const;

    QHash<int, QPointer<CFileOperationDialog>> m_progress;
};
