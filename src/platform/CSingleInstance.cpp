#include "CSingleInstance.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {

// How long the mapping lock is waited for: its holders only read or write
// 52004 bytes, so a longer wait means a stuck holder.
constexpr int kLockWaitMs = 2000;
// A peer that connects and never speaks must not hold a descriptor for long.
constexpr int kSilentPeerMs = 5000;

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

void pause50ms()
{
    const struct timespec pause = {0, 50 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
}

// Connects without blocking on a listener whose queue is full (a stopped
// instance): retried until the deadline.
int connectWithin(const struct sockaddr_un &address, QDeadlineTimer deadline, int *error)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return fd;
        *error = errno;
        if ((errno != EAGAIN && errno != EINTR) || deadline.hasExpired())
            break;
        pause50ms();
    }
    ::close(fd);
    return -1;
}

// The first line the peer sends, or "" when it closes or the time is up.
QByteArray readLineWithin(int fd, QDeadlineTimer deadline)
{
    QByteArray line;
    char buffer[64];
    while (line.size() <= 256) {
        struct pollfd p = {fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        line.append(buffer, n);
        const qsizetype end = line.indexOf('\n');
        if (end >= 0)
            return line.left(end);
    }
    return {};
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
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

CSingleInstance::ForwardResult CSingleInstance::Forward(const QStringList &paths)
{
    ForwardResult result;
    // One hand-over at a time: the turn is held until the receiver has
    // answered or the folders were taken back, so no start ever writes over
    // another's folders.
    CFileLock turn;
    if (turn.LockWithin(ForwardLockPath(), 2 * m_answerWaitMs + 2 * kLockWaitMs)
        != CFileLock::Result::Locked) {
        result.problem = QStringLiteral("another start does not finish its hand-over");
        return result;
    }
    struct sockaddr_un address;
    if (!socketAddress(SocketPath(), address)) {
        result.problem = QStringLiteral("the socket path is too long");
        return result;
    }
    int error = 0;
    // A missing or stale socket both mean that no instance takes folders.
    const int fd = connectWithin(address, QDeadlineTimer(m_answerWaitMs), &error);
    if (fd < 0) {
        result.problem = QStringLiteral("no instance listens (%1)").arg(errorText(error));
        return result;
    }
    if (!peerIsUser(fd)) {
        ::close(fd);
        result.problem = QStringLiteral("the socket belongs to another user");
        return result;
    }

    // Slots that are not yet taken belong to a start that ended before its
    // answer came: the new folders go after them.
    int first = 0;
    int last = 0;
    QStringList skipped;
    const bool written = EditArea([&](uchar *data) {
        first = qBound(0, CHandOverArea::Count(data), CHandOverArea::kSlotCount);
        last = CHandOverArea::Encode(data, paths, &skipped, first);
        return true;
    });
    if (!written) {
        ::close(fd);
        result.problem = QStringLiteral("the hand-over area cannot be written");
        return result;
    }

    const QByteArray message = QByteArray(kAddViewMessage) + '\n';
    const QDeadlineTimer deadline(m_answerWaitMs);
    const bool answered
        = ::send(fd, message.constData(), message.size(), MSG_NOSIGNAL) == message.size()
        && readLineWithin(fd, deadline) == kTakenReply;
    ::close(fd);
    if (answered) {
        result.delivered = true;
        result.notHandedOver = skipped;
        return result;
    }

    // No answer: take the folders back, unless the receiver has taken them
    // meanwhile (it resets the count; no other start writes in this turn).
    bool taken = false;
    EditArea([&](uchar *data) {
        if (last <= first)
            return false;
        taken = CHandOverArea::Count(data) != last;
        if (!taken)
            CHandOverArea::SetCount(data, first);
        return !taken;
    });
    if (taken) {
        result.delivered = true;
        result.notHandedOver = skipped;
        return result;
    }
    result.problem = QStringLiteral("the running instance does not answer");
    return result;
}

bool CSingleInstance::EditArea(const std::function<bool(uchar *data)> &edit) const
{
    CFileLock mapping;
    CHandOverArea area;
    QByteArray bytes;
    if (mapping.LockWithin(MappingLockPath(), kLockWaitMs) != CFileLock::Result::Locked
        || !area.Open(AreaPath()) || !area.Read(&bytes))
        return false;
    return !edit(reinterpret_cast<uchar *>(bytes.data())) || area.Write(bytes);
}

struct CSingleInstance::Connection
{
    quint64 id = 0;
    int fd = -1;
    QByteArray received;
    std::unique_ptr<QSocketNotifier> notifier;
    bool announced = false; // its message arrived; waits for the slots to be taken
};

bool CSingleInstance::Fail(const char *what, int error)
{
    std::fprintf(stderr,
        "Kestrune: cannot take folders from later starts: %s%s%s; they run as their own "
        "instances\n",
        what, error ? ": " : "", error ? std::strerror(error) : "");
    Release();
    return false;
}

bool CSingleInstance::Publish(bool singleInstance, std::function<void()> onAddView)
{
    if (!m_instanceLock.IsLocked())
        return false;
    if (!singleInstance) {
        m_instanceLock.Unlock();
        return true;
    }
    {
        CFileLock mapping;
        bool created = false;
        if (mapping.LockWithin(MappingLockPath(), kLockWaitMs) != CFileLock::Result::Locked)
            return Fail("the mapping lock cannot be taken", errno);
        if (!m_area.Open(AreaPath(), &created))
            return Fail("the hand-over area cannot be opened", errno);
        // What an instance that was killed left in the area is no one's now.
        QByteArray bytes;
        if (!m_area.Read(&bytes))
            return Fail("the hand-over area cannot be read", errno);
        CHandOverArea::SetCount(reinterpret_cast<uchar *>(bytes.data()), 0);
        if (!m_area.Write(bytes))
            return Fail("the hand-over area cannot be written", errno);
    }
    m_onAddView = std::move(onAddView);

    struct sockaddr_un address;
    if (!socketAddress(SocketPath(), address))
        return Fail("the socket path is too long");
    const char *socketPath = address.sun_path;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Fail("no socket", errno);
    // A killed instance leaves its socket behind; only the holder of the
    // instance lock may take it away.
    ::unlink(socketPath);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(socketPath, 0600) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail("the socket cannot listen", error);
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
        const quint64 id = ++m_lastConnection;
        connection->id = id;
        connection->fd = fd;
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(connection->notifier.get(), &QSocketNotifier::activated, this,
            [this, id] { OnReadable(id); });
        m_connections.push_back(std::move(connection));
        QTimer::singleShot(kSilentPeerMs, this, [this, id] { CloseConnection(id); });
    }
}

std::vector<std::unique_ptr<CSingleInstance::Connection>>::iterator CSingleInstance::Find(
    quint64 id)
{
    return std::find_if(
        m_connections.begin(), m_connections.end(), [id](const auto &c) { return c->id == id; });
}

void CSingleInstance::OnReadable(quint64 id)
{
    const auto it = Find(id);
    if (it == m_connections.end())
        return;
    Connection &connection = **it;
    char buffer[256];
    const ssize_t n = ::read(connection.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        CloseConnection(id);
        return;
    }
    connection.received.append(buffer, n);
    const qsizetype end = connection.received.indexOf('\n');
    if (end < 0) {
        if (connection.received.size() > 256)
            CloseConnection(id);
        return;
    }
    connection.announced = connection.received.left(end) == kAddViewMessage;
    // ReadHandOver answers and closes the connection once the slots were
    // taken; the handler may run event loops that close or accept others.
    if (connection.announced && m_onAddView)
        m_onAddView();
    // Still open: nothing was taken for it, and closing without an answer
    // tells the sender so.
    CloseConnection(id);
}

void CSingleInstance::CloseConnection(quint64 id)
{
    const auto it = Find(id);
    if (it == m_connections.end())
        return;
    Connection &connection = **it;
    connection.notifier->setEnabled(false);
    ::close(connection.fd);
    // The notifier may be the sender of the signal being handled.
    connection.notifier.release()->deleteLater();
    m_connections.erase(it);
}

QStringList CSingleInstance::ReadHandOver()
{
    QStringList paths;
    bool taken = false;
    {
        CFileLock mapping;
        if (mapping.LockWithin(MappingLockPath(), kLockWaitMs) != CFileLock::Result::Locked)
            return {};
        // A cleaner of the runtime folder may have removed or replaced the
        // file: later starts write to the one the path names now.
        if (m_listenFd >= 0 && !m_area.IsAt(AreaPath()))
            m_area.Open(AreaPath());
        QByteArray bytes;
        if (m_area.IsOpen() && m_area.Read(&bytes)) {
            uchar *data = reinterpret_cast<uchar *>(bytes.data());
            paths = CHandOverArea::Decode(data, bytes.size());
            CHandOverArea::SetCount(data, 0);
            taken = m_area.Write(bytes);
        } else if (m_area.IsOpen()) {
            std::fprintf(stderr, "Kestrune: the hand-over area was cut short; ignored\n");
            m_area.Open(AreaPath());
        }
    }
    if (!taken)
        return {};
    // The senders may go now, before the folders are opened.
    const QByteArray reply = QByteArray(kTakenReply) + '\n';
    std::vector<quint64> answered;
    for (const auto &c : m_connections) {
        if (c->announced) {
            ::send(c->fd, reply.constData(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            answered.push_back(c->id);
        }
    }
    for (const quint64 id : answered)
        CloseConnection(id);
    return paths;
}

void CSingleInstance::Release()
{
    while (!m_connections.empty())
        CloseConnection(m_connections.front()->id);
    if (m_listenFd >= 0) {
        delete m_listenNotifier;
        m_listenNotifier = nullptr;
        ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(QFile::encodeName(SocketPath()).constData());
    }
    if (m_area.IsOpen()) {
        CFileLock mapping;
        mapping.LockWithin(MappingLockPath(), kLockWaitMs);
        if (m_area.IsAt(AreaPath()))
            ::unlink(QFile::encodeName(AreaPath()).constData());
        m_area.Close();
    }
    m_instanceLock.Unlock();
}
