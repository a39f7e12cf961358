#include "CSingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long a later start waits for its turn and for the receiver to take the
// folders; a hung instance must not hang every later start forever.
constexpr int kForwardWaitMs = 10000;
constexpr int kReceiveWaitMs = 5000;

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool socketAddress(const QString &path, struct sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    return true;
}

bool peerIsUser(int fd)
{
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0
        && cred.uid == ::geteuid();
}

bool waitForClose(int fd, int milliseconds)
{
    char buffer[64];
    for (;;) {
        struct pollfd p = {fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, milliseconds);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

CSingleInstance::CSingleInstance(const QString &baseName, const QString &runtimeFolder)
    : m_baseName(baseName), m_folder(withSlash(runtimeFolder))
{ }

CSingleInstance::~CSingleInstance()
{
    Release();
}

QString CSingleInstance::LockPath() const
{
    return m_folder + m_baseName + QStringLiteral(".lock");
}

QString CSingleInstance::MappingLockPath() const
{
    return m_folder + QStringLiteral("KestruneMappingMutex");
}

QString CSingleInstance::AreaPath() const
{
    return m_folder + QStringLiteral("KestruneMapping");
}

QString CSingleInstance::SocketPath() const
{
    return m_folder + m_baseName + QStringLiteral(".socket");
}

QString CSingleInstance::ForwardLockPath() const
{
    return m_folder + m_baseName + QStringLiteral(".forward.lock");
}

bool CSingleInstance::IsPrivateFolder(const QString &folder)
{
    // A trailing "/" would make lstat follow a link.
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    struct stat st;
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0
        && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString CSingleInstance::DefaultRuntimeFolder()
{
    const QString xdg = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (xdg.startsWith(u'/') && IsPrivateFolder(xdg))
        return withSlash(xdg);
    const QString fallback = QStringLiteral("/tmp/Kestrune-%1").arg(::geteuid());
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return IsPrivateFolder(fallback) ? withSlash(fallback) : QString();
}

QString CSingleInstance::ProgramBaseName()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    QString name = n > 0 ? QFile::decodeName(QByteArray(buffer, n)) : QStringLiteral("Kestrune");
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

CSingleInstance::StartResult CSingleInstance::Start()
{
    if (m_folder.isEmpty())
        m_folder = DefaultRuntimeFolder();
    if (m_folder.isEmpty() || !IsPrivateFolder(m_folder)) {
        std::fprintf(stderr, "Kestrune: no private runtime folder; running as its own instance\n");
        return StartResult::Unavailable;
    }
    switch (m_instanceLock.Lock(LockPath(), false)) {
    case CFileLock::Result::Locked:
        return StartResult::First;
    case CFileLock::Result::Busy:
        return StartResult::Running;
    case CFileLock::Result::Failed:
        break;
    }
    std::fprintf(stderr, "Kestrune: cannot use the instance lock; running as its own instance\n");
    return StartResult::Unavailable;
}

CSingleInstance::StartResult CSingleInstance::StartWaiting(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    StartResult result = Start();
    while (result == StartResult::Running && timer.elapsed() < timeoutMs) {
        struct stat st;
        if (::lstat(QFile::encodeName(SocketPath()).constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            break;
        ::usleep(50 * 1000);
        result = Start();
    }
    return result;
}

bool CSingleInstance::Forward(const QStringList &paths)
{
    // One hand-over at a time: a second writer would overwrite the area
    // before the receiver read the first one's folders.
    CFileLock turn;
    turn.LockWithin(ForwardLockPath(), kForwardWaitMs);

    struct sockaddr_un address;
    if (!socketAddress(SocketPath(), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A missing or stale socket both mean that no instance takes folders.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || !peerIsUser(fd)) {
        ::close(fd);
        return false;
    }

    QStringList skipped;
    {
        CFileLock mapping;
        CHandOverArea area;
        if (mapping.Lock(MappingLockPath(), true) == CFileLock::Result::Locked
            && area.Open(AreaPath()))
            CHandOverArea::Encode(area.Data(), paths, &skipped);
    }
    for (const QString &path : skipped)
        std::fprintf(stderr, "Kestrune: not handed over (too long or too many): %s\n",
            path.toLocal8Bit().constData());

    const QByteArray message = QByteArray(kAddViewMessage) + '\n';
    bool sent = ::send(fd, message.constData(), message.size(), MSG_NOSIGNAL) == message.size();
    // The receiver closes the connection once it has copied the slots.
    sent = sent && waitForClose(fd, kReceiveWaitMs);
    ::close(fd);
    return sent;
}

struct CSingleInstance::Connection
{
    int fd = -1;
    QByteArray received;
    std::unique_ptr<QSocketNotifier> notifier;
    QElapsedTimer age;
    bool announced = false; // its message arrived; waits for the slots to be copied
};

bool CSingleInstance::Publish(bool singleInstance, std::function<void()> onAddView)
{
    if (!singleInstance) {
        m_instanceLock.Unlock();
        return true;
    }
    if (!m_instanceLock.IsLocked())
        return false;
    {
        CFileLock mapping;
        bool created = false;
        if (mapping.Lock(MappingLockPath(), true) != CFileLock::Result::Locked
            || !m_area.Open(AreaPath(), &created))
            return false;
        if (created)
            CHandOverArea::SetCount(m_area.Data(), 0);
    }
    m_onAddView = std::move(onAddView);

    struct sockaddr_un address;
    if (!socketAddress(SocketPath(), address))
        return false;
    const char *socketPath = address.sun_path;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A killed instance leaves its socket behind; only the holder of the
    // instance lock may take it away.
    ::unlink(socketPath);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(socketPath, 0600) != 0 || ::listen(fd, 16) != 0) {
        std::fprintf(
            stderr, "Kestrune: cannot listen for later starts: %s\n", std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_listenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &CSingleInstance::OnNewConnection);
    return true;
}

void CSingleInstance::OnNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        // Only the user's own starts may open folders here.
        if (!peerIsUser(fd)) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        Connection *raw = connection.get();
        raw->fd = fd;
        raw->age.start();
        raw->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(raw->notifier.get(), &QSocketNotifier::activated, this,
            [this, raw] { OnReadable(raw); });
        m_connections.push_back(std::move(connection));
        // A peer that never speaks must not hold a descriptor for long.
        QTimer::singleShot(kReceiveWaitMs, this, [this, fd] {
            for (const auto &c : m_connections) {
                if (c->fd == fd && c->age.elapsed() >= kReceiveWaitMs - 100) {
                    CloseConnection(c.get());
                    return;
                }
            }
        });
    }
}

void CSingleInstance::OnReadable(Connection *connection)
{
    char buffer[256];
    const ssize_t n = ::read(connection->fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        CloseConnection(connection);
        return;
    }
    connection->received.append(buffer, n);
    const qsizetype end = connection->received.indexOf('\n');
    if (end < 0) {
        if (connection->received.size() > 256)
            CloseConnection(connection);
        return;
    }
    connection->announced = connection->received.left(end) == kAddViewMessage;
    // The connection closes once the slots were copied (ReadHandOver): the
    // sender waits for that before the next start may write the area.
    if (connection->announced && m_onAddView)
        m_onAddView();
    CloseConnection(connection);
}

void CSingleInstance::CloseConnection(Connection *connection)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->get() != connection)
            continue;
        connection->notifier->setEnabled(false);
        ::close(connection->fd);
        // The notifier may be the sender of the signal being handled.
        connection->notifier.release()->deleteLater();
        m_connections.erase(it);
        return;
    }
}

QStringList CSingleInstance::ReadHandOver()
{
    QStringList paths;
    {
        CFileLock mapping;
        if (m_area.IsOpen() && mapping.Lock(MappingLockPath(), true) == CFileLock::Result::Locked)
            paths = CHandOverArea::Decode(m_area.Data(), CHandOverArea::kSize);
    }
    // The senders may go now, before the folders are opened.
    for (std::size_t i = m_connections.size(); i-- > 0;) {
        if (m_connections[i]->announced)
            CloseConnection(m_connections[i].get());
    }
    return paths;
}

void CSingleInstance::Release()
{
    while (!m_connections.empty())
        CloseConnection(m_connections.front().get());
    if (m_listenFd >= 0) {
        delete m_listenNotifier;
        m_listenNotifier = nullptr;
        ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(QFile::encodeName(SocketPath()).constData());
    }
    if (m_area.IsOpen()) {
        CFileLock mapping;
        mapping.Lock(MappingLockPath(), true);
        m_area.Close();
        ::unlink(QFile::encodeName(AreaPath()).constData());
    }
    m_instanceLock.Unlock();
}
