/*
 * Finds the per-user settings folder and gets it ready for use. The folder lies beside the program
 * or, failing that, under the user's configuration directory; SettingsFolder only chooses, while
 * PrepareSettingsFolder creates it, clears out old temporary files and copies the shipped ini
 * files. A marker file in the folder records an unfinished copy so that a later call resumes it.
 * The overrides are process-wide, unlocked state that the lookups consult on each call, so they
 * should be set before the folder is asked for.
 */
#include "CSettingsLocation.h"

#include "CWildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty string or hook means no override. userUnavailable is a separate flag because an empty
// userName already has that meaning.
struct Overrides
{
    QString programFolder;
    QString userName;
    bool userUnavailable = false;
    std::function<bool(const QString &)> copyHook;
};

// Left in the settings folder while shipped defaults are missing from it.
const char kCopyMarker[] = ".defaults-incomplete";

Overrides &overrides()
{
    static Overrides o;
    return o;
}

QString withSlash(QString folder)
{
    // An empty folder stays empty: it signals failure to callers, and a slash would turn it into
    // the root directory.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool isDirectory(const QString &path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a directory counts as one.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir for every missing component; the errno of the last one tells whether
// the folder was made now, was there already, or could not be made.
int makePath(const QString &folder, bool &created)
{
    created = false;
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    // Starting at 1 skips the root slash. "/a/b" is tried as "/a" at i = 2 and as "/a/b" at i = 4;
    // cleanPath has removed any trailing slash, so the last part ends at path.size().
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray part = path.left(i);
        if (::mkdir(part.constData(), 0755) == 0) {
            created = i == path.size();
            continue;
        }
        // Saved at once, since the stat in isDirectory can overwrite errno.
        const int error = errno;
        if (error == EEXIST) {
            // A file in the folder's place cannot hold the settings.
            if (!isDirectory(QFile::decodeName(part)))
                return ENOTDIR;
            continue;
        }
        return error;
    }
    return 0;
}

// The errors for which another location may help. Others, such as a full disk, do not lead to the
// fallback folder.
bool isPermissionError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

void CSettingsLocation::SetProgramFolderOverride(const QString &folder)
{
    overrides().programFolder = withSlash(folder);
}

void CSettingsLocation::SetCopyHook(std::function<bool(const QString &)> hook)
{
    overrides().copyHook = std::move(hook);
}

void CSettingsLocation::SetUserNameOverride(const QString &name, bool unavailable)
{
    overrides().userName = name;
    overrides().userUnavailable = unavailable;
}

QString CSettingsLocation::ProgramFolder()
{
    if (!overrides().programFolder.isEmpty())
        return overrides().programFolder;
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the length n bounds the name. "/opt/app/prog" gives
    // "/opt/app/".
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return QString();
    const QString exe = QFile::decodeName(QByteArray(buffer, n));
    return withSlash(exe.left(exe.lastIndexOf(u'/')));
}

QString CSettingsLocation::UserName()
{
    if (overrides().userUnavailable)
        return QString();
    if (!overrides().userName.isEmpty())
        return overrides().userName;
    // The name comes from the user database by real user id, not from the environment.
    const passwd *pw = ::getpwuid(::getuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name).left(256) : QString();
}

QString CSettingsLocation::FallbackFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as it would depend on the current directory.
    if (base.isEmpty() || !base.startsWith(u'/'))
        base = QDir::homePath() + QStringLiteral("/.config");
    return withSlash(base) + QStringLiteral("Kestrune/") + UserName() + u'/';
}

QString CSettingsLocation::SettingsFolder()
{
    const QString user = UserName();
    const QString program = ProgramFolder();
    if (user.isEmpty() || program.isEmpty())
        return QString();
    const QString beside = program + user + u'/';
    // An existing folder beside the program wins, then an existing fallback. If neither exists,
    // the one beside the program is returned as the place to create, so the result need not exist
    // yet.
    if (isDirectory(beside))
        return beside;
    const QString fallback = FallbackFolder();
    if (isDirectory(fallback))
        return fallback;
    return beside;
}

QString CSettingsLocation::SettingsPath(const QString &fileName)
{
    const QString folder = SettingsFolder();
    // Without a settings folder the file is looked for directly in the program folder.
    return (folder.isEmpty() ? ProgramFolder() : folder) + fileName;
}

CSettingsLocation::PrepareResult CSettingsLocation::PrepareSettingsFolder()
{
    QString folder = SettingsFolder();
    if (folder.isEmpty())
        return PrepareResult::Failed;
    bool created = false;
    int error = makePath(folder, created);
    // The second try is made only for a permission error, and not when the fallback was the folder
    // that just failed.
    if (isPermissionError(error) && folder != FallbackFolder()) {
        folder = FallbackFolder();
        error = makePath(folder, created);
    }
    if (error != 0)
        return PrepareResult::Failed;
    // The process start is the cutoff, so temporary files written during this run are spared.
    RemoveStaleTemporaryFiles(folder, ProcessStartTime());
    const QString marker = folder + QLatin1String(kCopyMarker);
    // A folder that was there and has no marker is complete; shipped files the user has deleted
    // from it are not brought back.
    if (!created && !QFileInfo::exists(marker))
        return PrepareResult::Existed;
    // The marker goes first, so a copy cut short is also taken up again.
    if (created)
        QFile(marker).open(QIODevice::WriteOnly);
    // On failure the marker stays behind, which makes the next call try the missing files again.
    if (!CopyShippedDefaults(folder))
        return PrepareResult::Failed;
    QFile::remove(marker);
    return created ? PrepareResult::Created : PrepareResult::Existed;
}

bool CSettingsLocation::CopyShippedDefaults(const QString &target)
{
    const QString program = ProgramFolder();
    const QDir dir(program);
    bool ok = true;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() || !CWildcard::Match(QStringLiteral("*.ini"), entry.fileName()))
            continue;
        const QString destination = target + entry.fileName();
        struct stat st;
        // lstat also sees a dangling link, so whatever the user has under that name is left alone.
        // This also lets a resumed copy skip the files already done.
        if (::lstat(QFile::encodeName(destination).constData(), &st) == 0)
            continue;
        // A hook that returns false makes this file count as failed. The loop goes on, so one
        // failure does not keep the other files from being copied.
        if ((overrides().copyHook && !overrides().copyHook(entry.fileName()))
            || !QFile::copy(entry.absoluteFilePath(), destination)) {
            ok = false;
            continue;
        }
        // A read-only shipped file must not make the user's copy unsavable.
        QFile::setPermissions(destination,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return ok;
}

qint64 CSettingsLocation::ProcessStartTime()
{
    // Field 22 of /proc/self/stat: clock ticks from boot; "btime": the boot.
    static const qint64 start = [] {
        // The current time is the answer whenever /proc cannot be read or understood.
        const qint64 now = ::time(nullptr);
        QFile stat(QStringLiteral("/proc/self/stat"));
        QFile system(QStringLiteral("/proc/stat"));
        if (!stat.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly))
            return now;
        const QByteArray self = stat.readAll();
        // The process name stands in parentheses and may itself contain spaces or ")", so fields
        // are counted from the last one.
        const qsizetype close = self.lastIndexOf(')');
        if (close < 0)
            return now;
        const QList<QByteArray> fields = self.mid(close + 2).split(' ');
        // The fields after the name start with field 3.
        if (fields.size() < 20)
            return now;
        // Index 0 is field 3, so field 22 is index 19.
        const qint64 ticks = fields[19].toLongLong();
        qint64 boot = -1;
        for (const QByteArray &line : system.readAll().split('\n')) {
            if (line.startsWith("btime "))
                boot = line.mid(6).trimmed().toLongLong();
        }
        const long hz = ::sysconf(_SC_CLK_TCK);
        if (boot < 0 || hz <= 0)
            return now;
        // With a boot time of 1000000, 12345 ticks at 100 per second give 1000123; the division
        // drops the fraction.
        return boot + ticks / hz;
    }();
    return start;
}

void CSettingsLocation::RemoveStaleTemporaryFiles(const QString &folder, qint64 before)
{
    // Our saves name their temporary file "<file>.XXXXXX" (mkstemp).
    static const QRegularExpression pattern(QStringLiteral("^.+\\.[Ii][Nn][Ii]\\.[A-Za-z0-9]{6}$"));
    // Paths are joined from the raw directory bytes, so a name that does not decode cleanly still
    // refers to the right file.
    const QByteArray base = QFile::encodeName(withSlash(folder));
    DIR *dir = ::opendir(base.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // "app.ini.a1B2c3" matches; "app.ini.bak" does not, as its suffix has only three
        // characters.
        if (!pattern.match(QFile::decodeName(name)).hasMatch())
            continue;
        const QByteArray path = base + name;
        struct stat st;
        // Only regular files of this user, last changed before the cutoff, are deleted; lstat
        // keeps a link from being judged by its target.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()
            || st.st_mtime >= before)
            continue;
        ::unlink(path.constData());
    }
    ::closedir(dir);
}
