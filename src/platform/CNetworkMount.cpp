/*
 * Drives GIO's mount and unmount calls and turns their outcome into a small result of done,
 * cancelled or failed. A mount starts by building an operation that carries the asker; GIO raises
 * that operation's signals when the server has questions, and the handlers fetch the asker from it
 * and reply. A heap-allocated request travels through GIO as user data and is freed by the
 * completion callback, which hands the result to the caller. The volume monitor tells which remote
 * roots are already mounted.
 */
#include "CNetworkMount.h"

#include "platform/IMountAsker.h"

#include <gio/gio.h>

namespace {

constexpr char kAskerKey[] = "kr-mount-asker";

// Null both when nothing was attached and when the attached shared_ptr is empty, as it is for an
// unmount. Both signal handlers treat null as a refusal.
IMountAsker *AskerOf(GMountOperation *operation)
{
    auto *held = static_cast<std::shared_ptr<IMountAsker> *>(
        g_object_get_data(G_OBJECT(operation), kAskerKey));
    return held ? held->get() : nullptr;
}

// Each path must end in exactly one reply, since the operation waits for it. The answers have to
// be set on the operation before G_MOUNT_OPERATION_HANDLED is sent.
void onAskPassword(GMountOperation *operation, const char *message, const char *defaultUser,
    const char *defaultDomain, GAskPasswordFlags flags, gpointer)
{
    IMountAsker *asker = AskerOf(operation);
    IMountAsker::PasswordQuestion question{QString::fromUtf8(message),
        QString::fromUtf8(defaultUser), QString::fromUtf8(defaultDomain),
        bool(flags & G_ASK_PASSWORD_NEED_USERNAME), bool(flags & G_ASK_PASSWORD_NEED_DOMAIN),
        bool(flags & G_ASK_PASSWORD_NEED_PASSWORD),
        bool(flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED)};
    IMountAsker::PasswordAnswer answer;
    if (!asker || !asker->AskPassword(question, &answer)) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    if (answer.anonymous) {
        g_mount_operation_set_anonymous(operation, TRUE);
    } else {
        g_mount_operation_set_username(operation, answer.user.toUtf8().constData());
        g_mount_operation_set_domain(operation, answer.domain.toUtf8().constData());
        g_mount_operation_set_password(operation, answer.password.constData());
        // The setter has made its own copy, so the local bytes can be overwritten right away.
        answer.password.fill('\0');
    }
    // Never remembered beyond this mount unless the user's keyring does.
    g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

void onAskQuestion(GMountOperation *operation, const char *message, const char **choices, gpointer)
{
    IMountAsker *asker = AskerOf(operation);
    QStringList items;
    for (const char **choice = choices; choice && *choice; ++choice)
        items.append(QString::fromUtf8(*choice));
    // -1 stands for no answer: without an asker or without choices nobody is asked.
    const int chosen
        = asker && !items.isEmpty() ? asker->AskQuestion(QString::fromUtf8(message), items) : -1;
    // The choice is a zero-based index into items. With two choices 0 and 1 are passed on, while
    // -1 or 2 aborts the operation.
    if (chosen < 0 || chosen >= items.size()) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    g_mount_operation_set_choice(operation, chosen);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// Lives from the start of an asynchronous call until its callback. Holding the operation here also
// keeps the asker attached to it alive.
struct MountRequest
{
    GObjectPtr<GMountOperation> operation;
    CNetworkMount::Finished done;
};

void onMounted(GObject *source, GAsyncResult *result, gpointer data)
{
    // Takes back the ownership given up when the call was started, so the request is freed on
    // return, after done has run.
    std::unique_ptr<MountRequest> request(static_cast<MountRequest *>(data));
    GErrorPtr error;
    const bool ok = g_file_mount_enclosing_volume_finish(G_FILE(source), result, error.out());
    if (request->done)
        request->done(CNetworkMount::ResultOf(ok, error.get()));
}

void onUnmounted(GObject *source, GAsyncResult *result, gpointer data)
{
    std::unique_ptr<MountRequest> request(static_cast<MountRequest *>(data));
    GErrorPtr error;
    const bool ok = g_mount_unmount_with_operation_finish(G_MOUNT(source), result, error.out());
    if (request->done)
        request->done(CNetworkMount::ResultOf(ok, error.get()));
}

} // namespace

bool CNetworkMount::IsRemoteSchemeSupported(const QString &scheme)
{
    if (scheme.isEmpty() || scheme == u"file")
        return false;
    const QByteArray wanted = scheme.toLower().toLatin1();
    // The list ends with a null pointer. Its entries are compared exactly, hence the lower-casing
    // of the wanted scheme.
    for (const char *const *known = g_vfs_get_supported_uri_schemes(g_vfs_get_default());
         known && *known; ++known) {
        if (wanted == *known)
            return true;
    }
    return false;
}

bool CNetworkMount::NeedsMount(const QString &uri)
{
    // A plain path such as "/home/a" has no scheme, gives null here and so needs no mount.
    const GCharPtr scheme(g_uri_parse_scheme(uri.toUtf8().constData()));
    if (!scheme || !IsRemoteSchemeSupported(QString::fromUtf8(scheme.get())))
        return false;
    // Locations the local daemon serves without a server behind them.
    for (const char *local : {"trash", "recent", "network", "computer", "burn"}) {
        if (g_ascii_strcasecmp(scheme.get(), local) == 0)
            return false;
    }
    for (const Remote &mount : RemoteMounts()) {
        QString root = mount.rootUri;
        if (!root.endsWith(u'/'))
            root += u'/';
        if (uri.startsWith(root) || uri + u'/' == root)
            return false;
    }
    return true;
}

GObjectPtr<GMountOperation> CNetworkMount::NewOperation(std::shared_ptr<IMountAsker> asker)
{
    GObjectPtr<GMountOperation> operation(g_mount_operation_new());
    // The operation owns a heap copy of the shared_ptr, and the destroy function deletes it with
    // the operation. The handlers therefore need no user data of their own.
    g_object_set_data_full(G_OBJECT(operation.get()), kAskerKey,
        new std::shared_ptr<IMountAsker>(std::move(asker)),
        [](gpointer held) { delete static_cast<std::shared_ptr<IMountAsker> *>(held); });
    g_signal_connect(operation.get(), "ask-password", G_CALLBACK(onAskPassword), nullptr);
    g_signal_connect(operation.get(), "ask-question", G_CALLBACK(onAskQuestion), nullptr);
    return operation;
}

CNetworkMount::Result CNetworkMount::ResultOf(bool ok, const GError *error)
{
    // An address already mounted is reported by GIO as an error, yet the caller has what it
    // wanted.
    if (ok || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED))
        return {Result::Done, {}};
    // An answer the user cancelled ends the call as "handled".
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED))
        return {Result::Cancelled, {}};
    return {Result::Failed, error ? QString::fromUtf8(error->message) : QString()};
}

void CNetworkMount::Mount(const QString &uri, std::shared_ptr<IMountAsker> asker, Finished done)
{
    // Released to GIO as user data; onMounted deletes it. The local file reference may go at the
    // end of this method because GIO holds its own during the call.
    auto *request = new MountRequest{NewOperation(std::move(asker)), std::move(done)};
    const GObjectPtr<GFile> file(g_file_new_for_uri(uri.toUtf8().constData()));
    g_file_mount_enclosing_volume(
        file.get(), G_MOUNT_MOUNT_NONE, request->operation.get(), nullptr, onMounted, request);
}

QList<CNetworkMount::Remote> CNetworkMount::RemoteMounts()
{
    const GObjectPtr<GVolumeMonitor> monitor(g_volume_monitor_get());
    const GObjectListPtr mounts(g_volume_monitor_get_mounts(monitor.get()));
    QList<Remote> remote;
    for (GList *it = mounts.get(); it; it = it->next) {
        GMount *mount = G_MOUNT(it->data);
        const GObjectPtr<GFile> root(g_mount_get_root(mount));
        // Native roots are local file systems such as disks and sticks; only the others count as
        // remote.
        if (!g_file_is_native(root.get())) {
            const GCharPtr name(g_mount_get_name(mount));
            const GCharPtr uri(g_file_get_uri(root.get()));
            remote.append({QString::fromUtf8(name.get()), QString::fromUtf8(uri.get())});
        }
    }
    return remote;
}

void CNetworkMount::Unmount(const QString &rootUri, Finished done)
{
    const GObjectPtr<GFile> root(g_file_new_for_uri(rootUri.toUtf8().constData()));
    GErrorPtr error;
    const GObjectPtr<GMount> mount(g_file_find_enclosing_mount(root.get(), nullptr, error.out()));
    // Nothing was started, so done runs here, before Unmount returns, and not later from the main
    // loop.
    if (!mount) {
        if (done)
            done(ResultOf(false, error.get()));
        return;
    }
    // No asker is given: a password request or question during the unmount is answered with an
    // abort.
    auto *request = new MountRequest{NewOperation(nullptr), std::move(done)};
    g_mount_unmount_with_operation(
        mount.get(), G_MOUNT_UNMOUNT_NONE, request->operation.get(), nullptr, onUnmounted, request);
}
