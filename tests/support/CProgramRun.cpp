/*
 * Copies the built program into a temporary folder and runs it there as a child process, so that a
 * run leaves the build folder's own files alone. The constructor fills the folder and IsValid
 * tells whether that worked; after a start, the waiting methods poll for a file or for output, and
 * Terminate ends the run by signal.
 */
#include "CProgramRun.h"

#include "platform/CSettingsLocation.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

CProgramRun::CProgramRun(bool shippedFavorites)
{
    const QDir bin(QStringLiteral(KR_PROGRAM_DIR));
    m_valid = m_dir.isValid();
    const QStringList files = bin.entryList({"Kestrune", "*.krpi", "*.ini"}, QDir::Files);
    for (const QString &name : files) {
        // The copy stands left of &&, so the remaining files are still copied after one has
        // failed.
        if (name != u"KR_Favorite.ini" || shippedFavorites)
            m_valid = QFile::copy(bin.filePath(name), m_dir.filePath(name)) && m_valid;
    }
    // An empty folder would pass the loop without a failed copy, so the program itself is checked
    // for.
    m_valid = m_valid && files.contains("Kestrune");
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

CProgramRun::~CProgramRun()
{
    // The process must be gone before the members are destroyed, as m_dir removes the folder it
    // runs from.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString CProgramRun::SettingsFolder() const
{
    return ProgramFolder() + CSettingsLocation::UserName() + u'/';
}

void CProgramRun::Start(const QStringList &arguments)
{
    // A new run of the same program folder: its output starts afresh.
    m_output.clear();
    m_process.setProgram(m_dir.filePath("Kestrune"));
    m_process.setArguments(arguments);
    m_process.start();
    m_process.waitForStarted(10000);
}

void CProgramRun::StartThrough(const QStringList &launcher, const QStringList &arguments)
{
    m_process.setProgram(launcher.value(0));
    // With the launcher "unshare --mount --", unshare receives "--mount", "--", the program's path
    // and then the arguments.
    m_process.setArguments(launcher.mid(1) + QStringList{m_dir.filePath("Kestrune")} + arguments);
    m_process.start();
    m_process.waitForStarted(10000);
}

bool CProgramRun::WaitForFile(const QString &path, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool CProgramRun::WaitForOutput(const QString &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!Output().contains(text)) {
        // Reads once more, since the text may have arrived between the last check and the end of
        // the process.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return Output().contains(text);
        m_process.waitForReadyRead(100);
    }
    return true;
}

QString CProgramRun::Output()
{
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

int CProgramRun::Terminate(int signal, int timeoutMs)
{
    // Without a process the id is 0, and kill with 0 would signal the test's own process group.
    if (m_process.state() == QProcess::NotRunning)
        return -1;
    ::kill(pid_t(m_process.processId()), signal);
    if (!m_process.waitForFinished(timeoutMs))
        return -1;
    // Death by the signal itself counts as a crash and gives -1; an exit code comes back only if
    // the program handles the signal and exits.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}
