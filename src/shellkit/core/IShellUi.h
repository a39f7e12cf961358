#pragma once

#include "CFileOperation.h"
#include "CItemIdList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// What the shell core needs from the user: progress windows, questions and
// messages. The core says what happened as data; the user-interface layer
// words it and asks. With none installed the core asks nobody and takes the
// careful answer (cancel, keep, no) and only logs what it would have said.
// UI thread only.
class IShellUi
{
public:
    virtual ~IShellUi() = default;

    static IShellUi *Get();
    static void Set(IShellUi *ui);

    // The progress window of operation id, from its first second on; cancel
    // asks the operation to stop.
    virtual void ShowProgress(
        int id, FILEOPERATIONRECORD::Kind kind, QObject *owner, std::function<void()> cancel)
        = 0;
    virtual void SetProgress(int id, const FILEOPERATIONPROGRESS &progress) = 0;
    virtual void CloseProgress(int id) = 0;
    // Questions of a running operation, over its progress window when shown.
    virtual FILECONFLICTANSWER AskConflict(int id, QObject *owner, const FILECONFLICT &conflict)
        = 0;
    // name cannot go to the trash: delete it for good instead?
    virtual CFileOperation::TrashAnswer AskDeleteUntrashable(
        int id, QObject *owner, const QString &name)
        = 0;
    // The items an operation could not do, each error naming its item.
    virtual void ReportFailures(
        QObject *owner, FILEOPERATIONRECORD::Kind kind, const QList<CShellError> &errors)
        = 0;
    // Delete items for good, without the trash?
    virtual bool ConfirmPermanentDelete(QObject *owner, const QList<CItemIdList> &items) = 0;
    // The system allows no more folder watches: changes are no longer followed.
    virtual void ReportWatchesExhausted() = 0;
};
