#include "CNetworkMount.h"

#include "platform/CMessageBox.h"
#include "platform/GLibPtr.h"
#include "platform/Tr.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <gio/gio.h>

#include <vector>

namespace {

struct MountRequest
{
    QPointer<QWidget> owner;
    QString uri;
    std::function<void(const QString &)> done;
    GObjectPtr<GMountOperation> operation;
};

// The server's password question, answered from a dialog of our own.
void onAskPassword(GMountOperation *operation, const char *message, const char *defaultUser,
    const char *defaultDomain, GAskPasswordFlags flags, gpointer data)
{
    auto *request = static_cast<MountRequest *>(data);
    QDialog dialog(request->owner);
    dialog.setWindowTitle(Tr("ネットワーク ドライブへの接続"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QLabel(QString::fromUtf8(message), &dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *form = new QFormLayout;
    auto *user = new QLineEdit(QString::fromUtf8(defaultUser), &dialog);
    auto *domain = new QLineEdit(QString::fromUtf8(defaultDomain), &dialog);
    auto *password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    auto *anonymous = new QCheckBox(Tr("匿名で接続する"), &dialog);
    if (flags & G_ASK_PASSWORD_NEED_USERNAME)
        form->addRow(Tr("ユーザー名:"), user);
    if (flags & G_ASK_PASSWORD_NEED_DOMAIN)
        form->addRow(Tr("ドメイン:"), domain);
    if (flags & G_ASK_PASSWORD_NEED_PASSWORD)
        form->addRow(Tr("パスワード:"), password);
    if (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED)
        form->addRow(anonymous);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    if (anonymous->isChecked()) {
        g_mount_operation_set_anonymous(operation, TRUE);
    } else {
        g_mount_operation_set_username(operation, user->text().toUtf8().constData());
        g_mount_operation_set_domain(operation, domain->text().toUtf8().constData());
        QByteArray secret = password->text().toUtf8();
        g_mount_operation_set_password(operation, secret.constData());
        secret.fill('\0');
    }
    // Never remembered beyond this mount unless the user's keyring does.
    g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

void onAskQuestion(
    GMountOperation *operation, const char *message, const char **choices, gpointer data)
{
    auto *request = static_cast<MountRequest *>(data);
    QStringList items;
    for (const char **choice = choices; choice && *choice; ++choice)
        items.append(QString::fromUtf8(*choice));
    bool ok = false;
    const QString chosen = QInputDialog::getItem(request->owner,
        Tr("ネットワーク ドライブへの接続"), QString::fromUtf8(message), items, 0, false, &ok);
    if (!ok || items.isEmpty()) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    g_mount_operation_set_choice(operation, int(items.indexOf(chosen)));
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

void onMounted(GObject *source, GAsyncResult *result, gpointer data)
{
    auto *request = static_cast<MountRequest *>(data);
    GErrorPtr error;
    const bool mounted = g_file_mount_enclosing_volume_finish(G_FILE(source), result, error.out());
    const bool already = g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED);
    const bool cancelled = g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED);
    if (mounted || already) {
        if (request->done)
            request->done(request->uri);
    } else if (!cancelled) {
        CMessageBox::Show(request->owner,
            Tr("ネットワーク ドライブに接続できませんでした。\n\n%1\n%2")
                .arg(request->uri, error ? QString::fromUtf8(error->message) : QString()));
    }
    delete request;
}

void onUnmounted(GObject *source, GAsyncResult *result, gpointer data)
{
    auto *owner = static_cast<QPointer<QWidget> *>(data);
    GErrorPtr error;
    if (!g_mount_unmount_with_operation_finish(G_MOUNT(source), result, error.out())
        && !g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED))
        CMessageBox::Show(*owner,
            Tr("ネットワーク ドライブを切断できませんでした。\n\n%1")
                .arg(QString::fromUtf8(error->message)));
    delete owner;
}

} // namespace

bool CNetworkMount::IsRemoteSchemeSupported(const QString &scheme)
{
    if (scheme.isEmpty() || scheme == u"file")
        return false;
    const QByteArray wanted = scheme.toLower().toLatin1();
    for (const char *const *known = g_vfs_get_supported_uri_schemes(g_vfs_get_default());
         known && *known; ++known) {
        if (wanted == *known)
            return true;
    }
    return false;
}

void CNetworkMount::Connect(QWidget *owner, std::function<void(const QString &uri)> done)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner, Tr("ネットワークドライブの割り当て"),
        Tr("接続するサーバーのアドレス (例: smb://server/share, sftp://host/):"), QLineEdit::Normal,
        QString(), &ok)
                             .trimmed();
    if (!ok || text.isEmpty())
        return;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        CMessageBox::Show(owner, Tr("サーバーのアドレスが正しくありません。\n\n%1").arg(text));
        return;
    }
    if (!IsRemoteSchemeSupported(url.scheme())) {
        CMessageBox::Show(owner,
            Tr("「%1」のネットワーク ドライブは利用できません。\n\nGVfs "
               "がインストールされていないか、この種類のサーバーに対応していません。")
                .arg(url.scheme()));
        return;
    }
    auto *request = new MountRequest{
        owner, text, std::move(done), GObjectPtr<GMountOperation>(g_mount_operation_new())};
    GMountOperation *operation = request->operation.get();
    g_signal_connect(operation, "ask-password", G_CALLBACK(onAskPassword), request);
    g_signal_connect(operation, "ask-question", G_CALLBACK(onAskQuestion), request);
    const GObjectPtr<GFile> file(g_file_new_for_uri(text.toUtf8().constData()));
    g_file_mount_enclosing_volume(
        file.get(), G_MOUNT_MOUNT_NONE, operation, nullptr, onMounted, request);
}

void CNetworkMount::Disconnect(QWidget *owner)
{
    const GObjectPtr<GVolumeMonitor> monitor(g_volume_monitor_get());
    const GObjectListPtr mounts(g_volume_monitor_get_mounts(monitor.get()));
    QStringList names;
    std::vector<GObjectPtr<GMount>> remote;
    for (GList *it = mounts.get(); it; it = it->next) {
        GMount *mount = G_MOUNT(it->data);
        const GObjectPtr<GFile> root(g_mount_get_root(mount));
        if (!g_file_is_native(root.get())) {
            const GCharPtr name(g_mount_get_name(mount));
            const GCharPtr uri(g_file_get_uri(root.get()));
            names.append(
                Tr("%1  (%2)").arg(QString::fromUtf8(name.get()), QString::fromUtf8(uri.get())));
            remote.push_back(GObjectPtr<GMount>::Ref(mount));
        }
    }
    if (remote.empty()) {
        CMessageBox::Show(owner, Tr("切断できるネットワーク ドライブはありません。"),
            QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(owner, Tr("ネットワークドライブの切断"),
        Tr("切断するネットワーク ドライブ:"), names, 0, false, &ok);
    const qsizetype index = ok ? names.indexOf(chosen) : -1;
    if (index >= 0) {
        const GObjectPtr<GMountOperation> operation(g_mount_operation_new());
        g_mount_unmount_with_operation(remote[size_t(index)].get(), G_MOUNT_UNMOUNT_NONE,
            operation.get(), nullptr, onUnmounted, new QPointer<QWidget>(owner));
    }
}
