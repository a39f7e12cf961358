// KR_NEEDS_PROGRAM
#include "platform/CIniFile.h"
#include "support/CProgramRun.h"
#include "support/CXDisplay.h"
#include "support/CXSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

bool WaitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}
} // namespace

// The real program with the real view plug-in on a private X server: two
// group tabs made by two starts survive a termination signal and come back
// from the File menu in a later run, in place of what that run opened.
class TestRestore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void groupsComeBackAfterTermination();
    void statusBarButtonRestores();

private:
    QString FindWindow();

    QTemporaryDir m_temp;
    CXDisplay m_display;
    QProcessEnvironment m_env;
    QString m_folders;
};

void TestRestore::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("Xvfb").isEmpty(), "Xvfb is missing");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    QVERIFY(m_temp.isValid());
    QVERIFY2(m_display.Start(), qPrintable(m_display.Error()));
    const QString runtime = m_temp.filePath("run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    m_folders = QDir(m_temp.path()).canonicalPath() + "/folders/";
    for (const char *name : {"a1", "a2", "b1", "b2", "c1"})
        QVERIFY(QDir().mkpath(m_folders + QLatin1String(name)));

    m_env = QProcessEnvironment::systemEnvironment();
    m_display.AddTo(m_env);
    m_env.insert("HOME", m_temp.filePath("home"));
    m_env.insert("XDG_RUNTIME_DIR", runtime);
    m_env.insert("XDG_CONFIG_HOME", m_temp.filePath("xdg/config"));
    m_env.insert("XDG_CACHE_HOME", m_temp.filePath("xdg/cache"));
    m_env.insert("XDG_DATA_HOME", m_temp.filePath("xdg/data"));
    m_env.insert(
        "QT_LOGGING_RULES", "kr.tabs.info=true;kr.restore.info=true;kr.statusbar.info=true");
}

QString TestRestore::FindWindow()
{
    // The main window by its title, which names its folder: the splash is
    // titled "Kestrune" alone, and goes. Searching by process as well would
    // also list windows that carry no process at all.
    QString window;
    WaitFor([&] {
        window = m_display.XDoTool({"search", "--onlyvisible", "--name", " - Kestrune$"})
                     .section(u'\n', 0, 0);
        return !window.isEmpty();
    });
    return window;
}

void TestRestore::groupsComeBackAfterTermination()
{
    CProgramRun run;
    QVERIFY(run.IsValid());
    QVERIFY(QDir().mkpath(run.SettingsFolder()));
    CXSession::WriteFile(run.SettingsFolder() + "Kestrune.ini", "[Singleton]\nSingleton=1\n");
    run.Process().setProcessEnvironment(m_env);
    run.Process().setProcessChannelMode(QProcess::MergedChannels);

    // The first start opens two folders, a later one hands two over.
    run.Start({m_folders + "a1", m_folders + "a2"});
    QVERIFY2(WaitFor([&] { return QFile::exists(m_temp.filePath("run/Kestrune.socket")); }),
        qPrintable(run.Output()));
    QProcess later;
    later.setProcessEnvironment(m_env);
    later.setProcessChannelMode(QProcess::MergedChannels);
    later.start(run.ProgramFolder() + "Kestrune", {m_folders + "b1", m_folders + "b2"});
    QVERIFY(later.waitForFinished(20000));
    QCOMPARE(later.exitCode(), 0);
    QVERIFY2(run.WaitForOutput("tabs groups=2 group=b1 tabs=b1|b2"), qPrintable(run.Output()));

    // A logout: the restore file is written as at a user's close.
    QCOMPARE(run.Terminate(SIGTERM), 0);
    const QString restoreFile = run.SettingsFolder() + "KR_RESTORE.ini";
    const QByteArray saved = CXSession::ReadFile(restoreFile);
    QCOMPARE(QString::fromUtf8(saved),
        QStringLiteral("[GroupTab01]\nGroupTabName=a1\nTab01=%1a1\nTab02=%1a2\n\n"
                       "[GroupTab02]\nGroupTabName=b1\nTab01=%1b1\nTab02=%1b2\n")
            .arg(m_folders));

    // A third start shows another folder; restoring closes it.
    run.Start({m_folders + "c1"});
    QVERIFY2(run.WaitForOutput("tabs groups=1 group=c1"), qPrintable(run.Output()));
    const QString window = FindWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(run.Output()));
    // File → 前回終了時のタブを復元 - 現在のタブは閉じる(&A). Shift first: a
    // splash still up takes the first key and, closing, the focus. The
    // item's key waits for the menu's window: on a busy machine it opens late.
    QVERIFY(!m_display.XDoTool({"key", "shift"}).isNull());
    QVERIFY(!m_display.XDoTool({"windowfocus", "--sync", window}).isNull());
    QVERIFY(!m_display.XDoTool({"key", "alt+f"}).isNull());
    const QString pid = QString::number(run.Process().processId());
    QVERIFY(WaitFor([&] {
        return m_display.XDoTool({"search", "--onlyvisible", "--pid", pid}).split(u'\n').size() > 1;
    }));
    QVERIFY(!m_display.XDoTool({"key", "a"}).isNull());
    QVERIFY2(run.WaitForOutput("restore group b1 tabs=2"), qPrintable(run.Output()));
    QVERIFY(run.Output().contains("restore group a1 tabs=2"));
    QCOMPARE(m_display.XDoTool({"getwindowname", window}),
        QStringLiteral("[ %1b1 ] - Kestrune").arg(m_folders));

    // What is open now is what the first run had, in the same order.
    QCOMPARE(run.Terminate(SIGTERM), 0);
    QCOMPARE(QString::fromUtf8(CXSession::ReadFile(restoreFile)), QString::fromUtf8(saved));
}

void TestRestore::statusBarButtonRestores()
{
    CProgramRun run;
    QVERIFY(run.IsValid());
    QVERIFY(QDir().mkpath(run.SettingsFolder()));
    CXSession::WriteFile(run.SettingsFolder() + "KR_RESTORE.ini",
        QStringLiteral("[GroupTab01]\nGroupTabName=a1\nTab01=%1a1\nTab02=%1a2\n\n"
                       "[GroupTab02]\nGroupTabName=b1\nTab01=%1b1\nTab02=%1b2\n")
            .arg(m_folders)
            .toUtf8());
    run.Process().setProcessEnvironment(m_env);
    run.Process().setProcessChannelMode(QProcess::MergedChannels);
    run.Start({m_folders + "c1"});
    QVERIFY2(run.WaitForOutput("tabs groups=1 group=c1"), qPrintable(run.Output()));
    const QString window = FindWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(run.Output()));
    // The restore button (106), where the status bar last laid it out, once
    // that place holds for a moment.
    QVERIFY2(run.WaitForOutput("statusbar pane 106 at "), qPrintable(run.Output()));
    const auto place = [&] {
        const qsizetype at = run.Output().lastIndexOf("statusbar pane 106 at ");
        return run.Output().mid(at + 22).section(u'\n', 0, 0).trimmed();
    };
    QString last;
    QVERIFY(WaitFor([&] {
        const QString now = place();
        const bool settled = now == last;
        last = now;
        run.Process().waitForReadyRead(300);
        return settled;
    }));
    const QStringList xy = last.split(u',');
    QCOMPARE(xy.size(), 2);
    QVERIFY2(xy[0].toInt() > 0 && xy[1].toInt() > 0, qPrintable(last));
    // Shift first: a splash still up takes the first key or click.
    QVERIFY(!m_display.XDoTool({"key", "shift"}).isNull());
    QVERIFY(!m_display.XDoTool({"mousemove", "--window", window, xy[0], xy[1]}).isNull());
    QVERIFY(!m_display.XDoTool({"click", "1"}).isNull());
    // The last run's two groups join the one open now.
    QVERIFY2(run.WaitForOutput("restore group b1 tabs=2"), qPrintable(run.Output()));
    QVERIFY(run.Output().contains("restore group a1 tabs=2"));
    QCOMPARE(run.Terminate(SIGTERM), 0);
    // Nothing was closed: the folder of this run is saved beside the others.
    const QByteArray saved = CXSession::ReadFile(run.SettingsFolder() + "KR_RESTORE.ini");
    QVERIFY2(saved.contains(QString(m_folders + "c1\n").toUtf8()) && saved.contains("[GroupTab03]"),
        qPrintable(QString::fromUtf8(saved) + run.Output().right(1500)));
}

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"
