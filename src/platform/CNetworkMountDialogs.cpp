/*
 * Leads the user through connecting and disconnecting network folders. An address, typed or given,
 * is checked first, then mounted asynchronously with the server's questions shown as dialogs;
 * disconnecting offers the current remote mounts and unmounts the chosen one. Results come back in
 * callbacks that may run after the owner widget has gone, so they hold it through a guarded
 * pointer.
 */
#include "CNetworkMountDialogs.h"

#include "platform/CMessageBox.h"
#include "platform/CMountDialogAsker.h"
#include "platform/CNetworkMount.h"
#include "platform/Tr.h"

#include <QInputDialog>
#include <QPointer>
#include <QUrl>

void CNetworkMountDialogs::Connect(QWidget *owner, std::function<void(const QString &uri)> done)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner, Tr("ネットワークドライブの割り当て"),
        Tr("接続するサーバーのアドレス (例: smb://server/share, sftp://host/):"), QLineEdit::Normal,
        QString(), &ok)
                             .trimmed();
    // A dismissed dialog and an empty address both end quietly, without calling done.
    if (!ok || text.isEmpty())
        return;
    Mount(owner, text, std::move(done));
}

void CNetworkMountDialogs::Mount(
    QWidget *owner, const QString &text, std::function<void(const QString &uri)> done)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        CMessageBox::Show(owner, Tr("サーバーのアドレスが正しくありません。\n\n%1").arg(text));
        return;
    }
    if (!CNetworkMount::IsRemoteSchemeSupported(url.scheme())) {
        CMessageBox::Show(owner,
            Tr("「%1」のネットワーク ドライブは利用できません。\n\nGVfs "
               "がインストールされていないか、この種類のサーバーに対応していません。")
                .arg(url.scheme()));
        return;
    }
    // Becomes null if the owner is destroyed while the mount runs; the failure box then has no
    // parent. done is called all the same, so it must not count on the owner.
    QPointer<QWidget> guard(owner);
    CNetworkMount::Mount(text, std::make_shared<CMountDialogAsker>(owner),
        [guard, text, done = std::move(done)](const CNetworkMount::Result &result) {
            // A cancelled mount matches neither branch: the user ended it and needs no message.
            if (result.code == CNetworkMount::Result::Done) {
                if (done)
                    done(text);
            } else if (result.code == CNetworkMount::Result::Failed) {
                CMessageBox::Show(guard,
                    Tr("ネットワーク ドライブに接続できませんでした。\n\n%1\n%2")
                        .arg(text, result.systemText));
            }
        });
}

void CNetworkMountDialogs::Disconnect(QWidget *owner)
{
    const QList<CNetworkMount::Remote> remote = CNetworkMount::RemoteMounts();
    if (remote.isEmpty()) {
        CMessageBox::Show(owner, Tr("切断できるネットワーク ドライブはありません。"),
            QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    // Built in the order of remote, so a position in names is also the position of its mount. The
    // root address in each entry tells mounts of the same name apart.
    QStringList names;
    for (const CNetworkMount::Remote &mount : remote)
        names.append(Tr("%1  (%2)").arg(mount.name, mount.rootUri));
    bool ok = false;
    const QString chosen = QInputDialog::getItem(owner, Tr("ネットワークドライブの切断"),
        Tr("切断するネットワーク ドライブ:"), names, 0, false, &ok);
    const qsizetype index = ok ? names.indexOf(chosen) : -1;
    if (index < 0)
        return;
    QPointer<QWidget> guard(owner);
    // Only a failure is shown; success and cancelling stay silent.
    CNetworkMount::Unmount(remote[index].rootUri, [guard](const CNetworkMount::Result &result) {
        if (result.code == CNetworkMount::Result::Failed)
            CMessageBox::Show(guard,
                Tr("ネットワーク ドライブを切断できませんでした。\n\n%1").arg(result.systemText));
    });
}
