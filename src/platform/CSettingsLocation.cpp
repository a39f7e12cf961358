#include "CSettingsLocation.h"

#include "CWildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Overrides
{
    QString programFolder;
    QString userName;
    bool userUnavailable = false;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool isDirectory(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir for every missing component; the errno of the last one tells whether
// the folder was made now, was there already, or could not be made.
int makePath(const QString &folder, bool &created)
{
    created = false;
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray part = path.left(i);
        if (::mkdir(part.constData(), 0755) == 0) {
            created = i == path.size();
            continue;
        }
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

bool isPermissionError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

void CSettingsLocation::SetProgramFolderOverride(const QString &folder)
{
    overrides().programFolder = withSlash(folder);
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
    const passwd *pw = ::getpwuid(::getuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name).left(256) : QString();
}

QString CSettingsLocation::FallbackFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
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
    return (folder.isEmpty() ? ProgramFolder() : folder) + fileName;
}

CSettingsLocation::PrepareResult CSettingsLocation::PrepareSettingsFolder()
{
    QString folder = SettingsFolder();
    if (folder.isEmpty())
        return PrepareResult::Failed;
    bool created = false;
    int error = makePath(folder, created);
    if (isPermissionError(error) && folder != FallbackFolder()) {
        folder = FallbackFolder();
        error = makePath(folder, created);
    }
    if (error != 0)
        return PrepareResult::Failed;
    if (!created)
        return PrepareResult::Existed;
    return CopyShippedDefaults(folder) ? PrepareResult::Created : PrepareResult::Failed;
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
        QFile::remove(destination);
        if (!QFile::copy(entry.absoluteFilePath(), destination)) {
            ok = false;
            continue;
        }
        // A read-only shipped file must not make the user's copy unsavable.
        QFile::setPermissions(destination,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return ok;
}
