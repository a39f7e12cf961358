#include "CXDisplay.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <csignal>
#include <sys/prctl.h>

CXDisplay::~CXDisplay()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

bool CXDisplay::RunXAuth(const QString &display, const QString &cookie)
{
    QProcess xauth;
    xauth.start(QStringLiteral("xauth"),
        {"-q", "-f", m_dir.filePath("auth"), "add", display, "MIT-MAGIC-COOKIE-1", cookie});
    if (!xauth.waitForFinished(10000) || xauth.exitStatus() != QProcess::NormalExit
        || xauth.exitCode() != 0) {
        m_error = QStringLiteral("xauth failed: ") + xauth.errorString()
            + QString::fromLocal8Bit(xauth.readAllStandardError());
        return false;
    }
    return true;
}

bool CXDisplay::Start(const QString &screen, int timeoutMs)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    QByteArray bytes(16, '\0');
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / int(sizeof(quint32)));
    const QString cookie = QString::fromLatin1(bytes.toHex());
    // The server takes every cookie of its file whatever display it names;
    // the display is known only once the server has picked one.
    if (!RunXAuth(QStringLiteral(":0"), cookie))
        return false;
    m_server.setProgram(QStringLiteral("Xvfb"));
    m_server.setArguments({"-displayfd", "1", "-auth", m_dir.filePath("auth"), "-screen", "0",
        screen, "-dpi", "96", "-nolisten", "tcp", "-noreset"});
    // A test that dies (a sanitizer abort, a time-out) takes its server along.
    m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_server.start();
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return false;
    }
    // The server writes its display number once it accepts clients.
    QDeadlineTimer deadline(timeoutMs);
    QByteArray out;
    while (!out.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        out += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb gave no display: ")
            + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    m_name = u':' + QString::number(number);
    if (!RunXAuth(m_name, cookie))
        return false;
    if (XDoTool({"getdisplaygeometry"}).isNull()) {
        m_error = QStringLiteral("display %1 cannot be reached").arg(m_name);
        return false;
    }
    return true;
}

void CXDisplay::AddTo(QProcessEnvironment &env) const
{
    env.insert(QStringLiteral("DISPLAY"), m_name);
    env.insert(QStringLiteral("XAUTHORITY"), m_dir.filePath("auth"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The xcb platform's keyboard library trips the sanitizer's strict
    // string checks; its reports are left out, everything else stays checked.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty() && !asan.contains(QStringLiteral("suppressions=")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
            asan + QStringLiteral(":suppressions=" KR_SOURCE_DIR "/tests/asan-xcb.supp"));
}

QString CXDisplay::XDoTool(const QStringList &arguments, int timeoutMs) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    AddTo(env);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(1000);
        return QString();
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString();
    const QString text = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    // Never null on success, so that empty output still means success.
    return text.isNull() ? QStringLiteral("") : text;
}
