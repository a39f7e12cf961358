/*
 * Decides how an item is opened and starts the program that opens it, through GIO and GLib.
 * Opening has two steps: RequestFor inspects the item and describes the launch as a Request, and
 * Launch carries it out according to its kind. OpenFolder and OpenWith build their requests
 * directly and join at Launch, so a hook set there sees every start. The remaining functions list
 * applications, set the default one and follow shortcuts; they launch nothing.
 */
#include "CShellExecute.h"

#include "CShellDetails.h"
#include "CShellError.h"
#include "CShellItem.h"
#include "CShellName.h"
#include "CShellNamespace.h"
#include "platform/GLibPtr.h"

#include <QFile>
#include <QMutex>

#include <algorithm>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards g_hook. Launch keeps it locked while the hook runs, so a hook must not call SetLaunchHook
// or launch anything itself: the mutex is not recursive and the thread would wait for itself.
QMutex g_hookMutex;
CShellExecute::LaunchHook g_hook;

// The execute bit alone is not enough, as some file systems set it on every file; the content must
// also start like an ELF binary or a script. stat follows symbolic links, so a link to a program
// counts. A file that cannot be read counts as no program.
bool IsExecutableFile(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & 0111))
        return false;
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    // The literal is split because E is a hex digit: written in one piece, the escape would run on
    // into it.
    return head.startsWith("\x7f"
                           "ELF")
        || head.startsWith("#!");
}

// Reads a .desktop file's "Type" and "URL" (Desktop Entry group only).
bool ReadDesktopFile(const QByteArray &path, QString *type, QString *url)
{
    GKeyFile *kf = g_key_file_new();
    const bool ok = g_key_file_load_from_file(kf, path.constData(), G_KEY_FILE_NONE, nullptr);
    // A missing key gives a null string and so an empty QString; the result is still true, and
    // callers must check the type. When loading fails, both outputs stay untouched.
    if (ok) {
        *type = QString::fromUtf8(
            GCharPtr(g_key_file_get_string(kf, "Desktop Entry", "Type", nullptr)).get());
        *url = QString::fromUtf8(
            GCharPtr(g_key_file_get_string(kf, "Desktop Entry", "URL", nullptr)).get());
    }
    g_key_file_free(kf);
    return ok;
}

// A hook replaces the launch entirely, including its result and error. Otherwise ok stays false
// unless the branch for the request's kind succeeds.
bool Launch(const CShellExecute::Request &r, CShellError *error)
{
    {
        QMutexLocker lock(&g_hookMutex);
        if (g_hook)
            return g_hook(r, error);
    }
    GErrorPtr err;
    bool ok = false;
    switch (r.kind) {
    case CShellExecute::Request::Document:
        ok = g_app_info_launch_default_for_uri(r.uri.toUtf8().constData(), nullptr, err.out());
        break;
    case CShellExecute::Request::Program: {
        QList<QByteArray> args;
        for (const QString &a : r.argv)
            args.append(CShellName::ToBytes(a));
        // argv only borrows the bytes held by args, which must stay alive and unchanged until the
        // spawn returns. The null pointer ends the vector.
        std::vector<char *> argv;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const QByteArray wd = CShellName::ToBytes(r.workingDir);
        // The default flags do no PATH search, so the first argument has to be a path; GLib reaps
        // the child itself.
        ok = g_spawn_async(wd.constData(), argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr,
            nullptr, err.out());
        break;
    }
    case CShellExecute::Request::DesktopApp: {
        const GObjectPtr<GDesktopAppInfo> app(
            g_desktop_app_info_new_from_filename(CShellName::ToBytes(r.desktopFile).constData()));
        if (app) {
            // GFiles, not a command line: each file stays one argument.
            GObjectListPtr files;
            // Appending to an empty list returns a new head, so the list is released and taken
            // back on each round.
            for (const QString &u : r.uris)
                files.reset(
                    g_list_append(files.release(), g_file_new_for_uri(u.toUtf8().constData())));
            ok = g_app_info_launch(G_APP_INFO(app.get()), files.get(), nullptr, err.out());
        }
        break;
    }
    case CShellExecute::Request::OpenWith: {
        const GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(r.appId.toUtf8().constData()));
        if (app) {
            GList *uris = nullptr;
            // keep owns the UTF-8 bytes that the list points to. They must outlive the launch, and
            // g_list_free below frees only the list nodes.
            QList<QByteArray> keep;
            for (const QString &u : r.uris)
                keep.append(u.toUtf8());
            for (const QByteArray &u : keep)
                uris = g_list_append(uris, const_cast<char *>(u.constData()));
            ok = g_app_info_launch_uris(G_APP_INFO(app.get()), uris, nullptr, err.out());
            g_list_free(uris);
        }
        break;
    }
    }
    // err is still null when the application was not found; the error then carries no system text.
    if (!ok && error)
        *error = {CShellError::LaunchFailed, err ? QString::fromUtf8(err->message) : QString()};
    return ok;
}

} // namespace

// Waits for a hook that is running. An empty hook brings back real launches.
void CShellExecute::SetLaunchHook(LaunchHook hook)
{
    QMutexLocker lock(&g_hookMutex);
    g_hook = std::move(hook);
}

// Tries the kinds in order: desktop application, program, document. Without an execute bit both a
// desktop file and a script end up as documents, opened by the default application for their URI.
std::optional<CShellExecute::Request> CShellExecute::RequestFor(
    const CItemIdList &item, CShellError *error)
{
    CShellItem snap;
    if (!CShellNamespace::Snapshot(item, &snap)) {
        if (error)
            *error = CShellError::NotFound;
        return std::nullopt;
    }
    if (snap.IsFolder()) {
        if (error)
            *error = CShellError::FolderNotExecutable;
        return std::nullopt;
    }
    Request r;
    const QByteArray path = CShellNamespace::LocalPath(item);
    if (!path.isEmpty()) {
        // Tested before IsExecutableFile, because a desktop file may itself begin with "#!" and
        // would then run as a script. One of another type, such as Link, falls through to the
        // tests below.
        if (path.endsWith(".desktop") && (snap.Mode() & 0111)) {
            QString type, url;
            if (ReadDesktopFile(path, &type, &url) && type == QLatin1String("Application")) {
                r.kind = Request::DesktopApp;
                r.desktopFile = CShellName::FromBytes(path);
                return r;
            }
        }
        if (IsExecutableFile(path)) {
            r.kind = Request::Program;
            r.argv = QStringList{CShellName::FromBytes(path)};
            // The folder part of the path, at least one character long: "/usr/bin/foo" has its
            // last slash at 8 and gives "/usr/bin"; "/foo" has it at 0 and gives "/" instead of an
            // empty name.
            r.workingDir
                = CShellName::FromBytes(path.left(qMax<qsizetype>(1, path.lastIndexOf('/'))));
            return r;
        }
    }
    r.kind = Request::Document;
    r.uri = CShellNamespace::Uri(item);
    if (r.uri.isEmpty()) {
        if (error)
            *error = CShellError::CannotOpen;
        return std::nullopt;
    }
    return r;
}

bool CShellExecute::Execute(const CItemIdList &item, CShellError *error)
{
    const std::optional<Request> r = RequestFor(item, error);
    return r && Launch(*r, error);
}

// Arguments follow the program's own path in argv, as local paths where they have one and as URIs
// otherwise; a desktop application gets URIs throughout. A document takes no arguments, so they
// are ignored and it opens alone.
std::optional<CShellExecute::Request> CShellExecute::RequestFor(
    const CItemIdList &item, const QList<CItemIdList> &arguments, CShellError *error)
{
    std::optional<Request> r = RequestFor(item, error);
    if (!r)
        return r;
    for (const CItemIdList &argument : arguments) {
        if (r->kind == Request::Program) {
            const QByteArray path = CShellNamespace::LocalPath(argument);
            r->argv.append(
                path.isEmpty() ? CShellNamespace::Uri(argument) : CShellName::FromBytes(path));
        } else if (r->kind == Request::DesktopApp) {
            r->uris.append(CShellNamespace::Uri(argument));
        }
    }
    return r;
}

bool CShellExecute::Execute(
    const CItemIdList &item, const QList<CItemIdList> &arguments, CShellError *error)
{
    const std::optional<Request> r = RequestFor(item, arguments, error);
    return r && Launch(*r, error);
}

// Does not go through RequestFor, which refuses folders; the folder's URI is opened like a
// document's, by its default application.
bool CShellExecute::OpenFolder(const CItemIdList &folder, CShellError *error)
{
    Request r;
    r.kind = Request::Document;
    r.uri = CShellNamespace::Uri(folder);
    if (r.uri.isEmpty()) {
        if (error)
            *error = CShellError::CannotOpen;
        return false;
    }
    return Launch(r, error);
}

bool CShellExecute::OpenWith(
    const QString &appId, const QList<CItemIdList> &items, CShellError *error)
{
    Request r;
    r.kind = Request::OpenWith;
    r.appId = appId;
    // Items without a URI are left out and do not stop the others from opening.
    for (const CItemIdList &i : items) {
        const QString uri = CShellNamespace::Uri(i);
        if (!uri.isEmpty())
            r.uris.append(uri);
    }
    return Launch(r, error);
}

QList<CShellExecute::Application> CShellExecute::ApplicationsFor(const CItemIdList &item)
{
    QList<Application> out;
    CShellItem snap;
    if (!CShellNamespace::Snapshot(item, &snap))
        return out;
    const QByteArray type = CShellDetails::ContentTypeOf(snap).toUtf8();
    const GObjectPtr<GAppInfo> def(g_app_info_get_default_for_type(type.constData(), FALSE));
    const GObjectListPtr all(g_app_info_get_all_for_type(type.constData()));
    // Adds an application unless its id is already listed or empty. The default goes in first and
    // usually comes again in the full list: default b with a, b, c gives b, a, c.
    auto add = [&out](GAppInfo *app) {
        Application a;
        a.id = QString::fromUtf8(g_app_info_get_id(app));
        for (const Application &e : out) {
            if (e.id == a.id)
                return;
        }
        a.name = QString::fromUtf8(g_app_info_get_name(app));
        if (GIcon *icon = g_app_info_get_icon(app)) {
            a.iconName = QString::fromUtf8(GCharPtr(g_icon_to_string(icon)).get());
        }
        if (!a.id.isEmpty())
            out.append(a);
    };
    if (def)
        add(def.get());
    for (GList *l = all.get(); l; l = l->next)
        add(static_cast<GAppInfo *>(l->data));
    return out;
}

QList<CShellExecute::Application> CShellExecute::AllApplications()
{
    QList<Application> out;
    const GObjectListPtr all(g_app_info_get_all());
    for (GList *l = all.get(); l; l = l->next) {
        auto *app = static_cast<GAppInfo *>(l->data);
        // An application without an id is skipped, since OpenWith and SetDefaultFor find
        // applications by id.
        if (!g_app_info_should_show(app) || !g_app_info_get_id(app))
            continue;
        Application a;
        a.id = QString::fromUtf8(g_app_info_get_id(app));
        a.name = QString::fromUtf8(g_app_info_get_name(app));
        if (GIcon *icon = g_app_info_get_icon(app))
            a.iconName = QString::fromUtf8(GCharPtr(g_icon_to_string(icon)).get());
        out.append(a);
    }
    std::sort(out.begin(), out.end(), [](const Application &a, const Application &b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return out;
}

// The item only supplies the content type: the default changes for all items of that type. An
// unknown application and an item without a snapshot give the same error, with no system text.
bool CShellExecute::SetDefaultFor(const CItemIdList &item, const QString &appId, CShellError *error)
{
    CShellItem snap;
    const GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(appId.toUtf8().constData()));
    if (!app || !CShellNamespace::Snapshot(item, &snap)) {
        if (error)
            *error = {CShellError::LaunchFailed, {}};
        return false;
    }
    const QByteArray type = CShellDetails::ContentTypeOf(snap).toUtf8();
    GErrorPtr err;
    const bool ok
        = g_app_info_set_as_default_for_type(G_APP_INFO(app.get()), type.constData(), err.out());
    if (!ok && error)
        *error = {CShellError::LaunchFailed, err ? QString::fromUtf8(err->message) : QString()};
    return ok;
}

bool CShellExecute::IsShortcut(const CItemIdList &item)
{
    CShellItem snap;
    if (!CShellNamespace::Snapshot(item, &snap))
        return false;
    if (snap.IsLink())
        return true;
    const QByteArray path = CShellNamespace::LocalPath(item);
    QString type, url;
    // Unlike in RequestFor, no execute bit is needed. A non-local item has an empty path and fails
    // the suffix test.
    return path.endsWith(".desktop") && ReadDesktopFile(path, &type, &url)
        && type == QLatin1String("Link");
}

std::optional<CItemIdList> CShellExecute::ResolveLink(const CItemIdList &item)
{
    const QByteArray path = CShellNamespace::LocalPath(item);
    if (path.isEmpty())
        return std::nullopt;
    struct stat st;
    // lstat looks at the link itself; stat would follow it and the branch below would never be
    // taken.
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
        // Resolves the whole chain, so a link to a link gives the final target. The buffer is
        // allocated by realpath and has to be freed here.
        char *real = ::realpath(path.constData(), nullptr);
        if (!real)
            return std::nullopt; // dangling or a loop
        const QByteArray target(real);
        ::free(real);
        return CShellNamespace::PathToItem(CShellName::FromBytes(target));
    }
    QString type, url;
    if (path.endsWith(".desktop") && ReadDesktopFile(path, &type, &url)
        && type == QLatin1String("Link") && !url.isEmpty())
        return CShellNamespace::PathToItem(url);
    return std::nullopt;
}
