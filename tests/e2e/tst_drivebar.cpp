// KR_NEEDS_PROGRAM
// The real program's drive bar over the real drive provider: a file system
// mounted in the program's own mount namespace appears as a drive, and the
// bar's menu unmounts it. Nothing is mounted outside that namespace.
#include "support/CXSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {
// Gives the exit code, or -1 when the program does not start, takes longer than 20 seconds or
// crashes. Error output is merged in, so a caller can show it when a check fails; if the wait
// fails, *output is left untouched.
int Run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool MountTableHas(const QString &table, const QString &mountPoint)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The kernel writes the mount point as a field between spaces, so the spaces here keep
    // /home/stick from matching /home/stick2. The path itself must hold no space, because the
    // table writes one as \040.
    return QString::fromLocal8Bit(file.readAll()).contains(u' ' + mountPoint + u' ');
}
} // namespace

class TestDriveBarE2e : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mountAppearsAndUnmounts();
    void cleanupTestCase();

private:
    QString ProgramMountTable() const
    {
        return QStringLiteral("/proc/%1/mountinfo").arg(m_run->Process().processId());
    }
    // The next log line of the bar's buttons after the given output offset.
    QString NextButtonsLine(qsizetype *from, int timeoutMs);

    CXSession m_session;
    CXDisplay &m_display = m_session.Display();
    // Stays null until initTestCase is about to start the program; cleanupTestCase takes null to
    // mean that there is nothing to stop.
    CProgramRun *m_run = nullptr;
    QString m_home;
    QString m_mountPoint;
    QString m_image;
    QString m_window;
};

void TestDriveBarE2e::initTestCase()
{
    for (const char *tool : {"Xvfb", "xdotool", "unshare", "nsenter", "mount", "mkfs.ext2"})
        QVERIFY2(!QStandardPaths::findExecutable(tool, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"})
                      .isEmpty(),
            tool);
    QString why;
    // A trial run finds out whether this user may make a mount namespace, before anything has been
    // prepared.
    if (Run("unshare", {"--mount", "--propagation", "private", "--", "true"}, &why) != 0)
        QSKIP(qPrintable("mount namespaces are unavailable here: " + why.trimmed()));
    QVERIFY(m_session.Prepare());

    // The mount point lies in the home folder, where mounts are user-visible.
    m_home = m_session.Home();
    m_mountPoint = m_home + "/stick";
    QVERIFY(QDir().mkpath(m_mountPoint));
    m_image = m_session.TempPath("stick.img");
    QFile image(m_image);
    // 4 << 20 is 4194304 bytes, 4 MiB; mkfs.ext2 takes its size from the file, and -F lets it
    // format a regular file without asking.
    QVERIFY(image.open(QIODevice::WriteOnly) && image.resize(4 << 20));
    image.close();
    QString made;
    QVERIFY2(Run("mkfs.ext2", {"-q", "-F", m_image}, &made) == 0, qPrintable(made));

    m_run = &m_session.Run();
    // unshare replaces itself with the command after "--" instead of forking, so the process id
    // stays the program's own and serves later for /proc and nsenter.
    QVERIFY(m_session.Start({m_home}, "kr.drivebar.info=true",
        {"unshare", "--mount", "--propagation", "private", "--"}));
    m_window = m_session.MainWindow();
    QVERIFY2(m_run->WaitForOutput("drive bar 59402 buttons: \"/\""), qPrintable(m_run->Output()));
    QVERIFY(!m_display.XDoTool({"windowfocus", m_window}).isNull());
    // The start-up splash swallows the first key or press while it is up: a
    // Shift closes it (and does nothing once it has gone).
    m_session.DismissSplash();
}

// Returns the next complete line and moves the offset past it, so repeated calls walk the log
// without seeing a line twice. The pattern ends in a newline, so a line that has half arrived is
// not taken. Output already there is searched before the deadline and the process state are looked
// at; on timeout or exit the result is empty and the offset stays.
QString TestDriveBarE2e::NextButtonsLine(qsizetype *from, int timeoutMs)
{
    static const QRegularExpression line("drive bar 59402 buttons: [^\n]*\n");
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        const QRegularExpressionMatch match = line.match(m_run->Output(), *from);
        if (match.hasMatch()) {
            *from = match.capturedEnd();
            return match.captured();
        }
        if (deadline.hasExpired() || m_run->Process().state() != QProcess::Running)
            return {};
        m_run->Process().waitForReadyRead(20);
    }
}

void TestDriveBarE2e::mountAppearsAndUnmounts()
{
    const QString pid = QString::number(m_run->Process().processId());
    // Taken before the mount, so the button lines from start-up are left out and a quick reaction
    // to the mount is not missed.
    qsizetype from = m_run->Output().size();
    QString said;
    QVERIFY2(
        Run("nsenter",
            {"--target", pid, "--mount", "--", "mount", "-o", "loop", m_image, m_mountPoint}, &said)
            == 0,
        qPrintable(said));
    QElapsedTimer sinceMount;
    sinceMount.start();
    QVERIFY(MountTableHas(ProgramMountTable(), m_mountPoint));
    QVERIFY(!MountTableHas("/proc/self/mountinfo", m_mountPoint));

    // Within a second the bar shows the drive after "/".
    const QString stick = QLatin1Char('"') + m_mountPoint + QLatin1Char('"');
    QString buttons;
    // After 400 ms a call may wait 600 more. The clock can pass 1000 between the test and the
    // argument; at 1001 the rest would be -1, which QDeadlineTimer takes as forever, so the wait
    // is held to at least 1 ms.
    while (!buttons.contains(stick) && sinceMount.elapsed() <= 1000)
        buttons = NextButtonsLine(&from, int(qMax<qint64>(1, 1000 - sinceMount.elapsed())));
    QVERIFY2(buttons.contains(stick),
        qPrintable(
            QStringLiteral("after %1 ms: %2").arg(sinceMount.elapsed()).arg(m_run->Output())));
    QVERIFY(buttons.indexOf("\"/\"") < buttons.indexOf(stick));
    // A mount without a removable drive gets no removal button.
    QVERIFY(!buttons.contains(stick + " removal"));

    const QRegularExpressionMatch at
        = QRegularExpression(QRegularExpression::escape(stick) + " (\\d+),(\\d+)").match(buttons);
    QVERIFY(at.hasMatch());
    const QString geometry = m_display.XDoTool({"getwindowgeometry", "--shell", m_window});
    const QRegularExpressionMatch x = QRegularExpression("X=(-?\\d+)").match(geometry);
    const QRegularExpressionMatch y = QRegularExpression("Y=(-?\\d+)").match(geometry);
    QVERIFY2(x.hasMatch() && y.hasMatch(), qPrintable(geometry));
    // The log gives the button's place within the window and xdotool the window's place on the
    // screen: X=100 and a button at 120,14 make 220 across.
    const QString pointX = QString::number(x.captured(1).toInt() + at.captured(1).toInt());
    const QString pointY = QString::number(y.captured(1).toInt() + at.captured(2).toInt());

    // The button's menu, then its unmount entry by its mnemonic.
    const QString menu = "drive bar 59402 menu for " + m_mountPoint;
    QVERIFY(!m_display.XDoTool({"mousemove", "--sync", pointX, pointY, "click", "3"}).isNull());
    QVERIFY2(m_run->WaitForOutput(menu, 10000), qPrintable(m_run->Output()));
    QVERIFY(!m_display.XDoTool({"key", "u"}).isNull());
    QDeadlineTimer unmounted(20000);
    while (MountTableHas(ProgramMountTable(), m_mountPoint) && !unmounted.hasExpired())
        m_run->Process().waitForReadyRead(50);
    QVERIFY2(!MountTableHas(ProgramMountTable(), m_mountPoint), qPrintable(m_run->Output()));
    QString after;
    // Lines logged before the bar noticed the unmount may still name the drive and are passed
    // over. A timeout gives an empty string, which also ends the loop and then fails the check for
    // "/".
    do
        after = NextButtonsLine(&from, 10000);
    while (after.contains(stick));
    QVERIFY2(after.contains("\"/\""), qPrintable(m_run->Output()));
    QVERIFY(!MountTableHas("/proc/self/mountinfo", m_mountPoint));
}

void TestDriveBarE2e::cleanupTestCase()
{
    if (!m_run)
        return;
    const int code = m_run->Terminate(SIGTERM);
    QVERIFY2(code == 0, qPrintable(m_run->Output().right(3000)));
}

QTEST_GUILESS_MAIN(TestDriveBarE2e)
#include "tst_drivebar.moc"
