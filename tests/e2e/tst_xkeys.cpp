// KR_NEEDS_PROGRAM
#include "support/CProgramRun.h"
#include "support/CXDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {
void WriteFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The real program with the shipped key bindings on a private X server,
// driven by real key presses in the file list.
class TestXKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void ctrlTabMovesToTheNextFolderTab();
    void ctrlCInTheListCopiesTheFile();
    void ctrlWClosesTheActiveFolderTab();
    void keyBoundTwiceOffersTheChoice();
    void ctrlNMakesAGroupTab();
    void cleanupTestCase();

private:
    bool WaitForTitle(const QString &title, int timeoutMs = 20000);
    bool WaitForOutput(const QString &text, int timeoutMs = 20000);
    void Keys(const QStringList &keys);

    QTemporaryDir m_temp;
    QString m_home;
    CXDisplay m_display;
    std::unique_ptr<CProgramRun> m_run;
    QString m_window;
};

void TestXKeys::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("Xvfb").isEmpty(), "Xvfb is missing");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    QVERIFY(m_temp.isValid());
    QVERIFY2(m_display.Start(), qPrintable(m_display.Error()));
    m_home = m_temp.filePath("home");
    for (const char *folder : {"Alpha", "Beta"})
        QVERIFY(QDir().mkpath(m_home + u'/' + QLatin1String(folder)));
    WriteFile(m_home + "/Alpha/memo.txt", "memo");
    const QString runtime = m_temp.filePath("run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);

    m_run = std::make_unique<CProgramRun>();
    QVERIFY(m_run->IsValid());
    // The shipped bindings, and F12 bound twice.
    const QByteArray shipped = ReadFile(m_run->ProgramFolder() + "KR_KEY.ini");
    QVERIFY(shipped.contains("[Ctrl+W]"));
    QVERIFY(QDir().mkpath(m_run->SettingsFolder()));
    WriteFile(m_run->SettingsFolder() + "KR_KEY.ini",
        shipped
            + "[F12]\nName_0=タブを閉じる\nCommand_0=FolderTab:Close\nName_1=上のフォルダへ\n"
              "Command_1=View:UpOneLevel\n");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    m_display.AddTo(env);
    env.insert("HOME", m_home);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", m_temp.filePath("xdg/config"));
    env.insert("XDG_CACHE_HOME", m_temp.filePath("xdg/cache"));
    env.insert("XDG_DATA_HOME", m_temp.filePath("xdg/data"));
    env.insert("QT_LOGGING_RULES", "kr.host.info=true;kr.keys.info=true");
    m_run->Process().setProcessEnvironment(env);
    m_run->Process().setProcessChannelMode(QProcess::MergedChannels);
    m_run->Start({m_home + "/Alpha", m_home + "/Beta"});

    QDeadlineTimer deadline(30000);
    while (m_window.isEmpty() && !deadline.hasExpired()
        && m_run->Process().state() == QProcess::Running) {
        m_window = m_display.XDoTool({"search", "--onlyvisible", "--name", " - Kestrune$"})
                       .section(u'\n', 0, 0);
        if (m_window.isEmpty())
            QThread::msleep(50);
    }
    QVERIFY2(!m_window.isEmpty(), qPrintable(m_run->Output()));
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Alpha ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
    // The list has been filled (and shown its counts) before keys come.
    QVERIFY2(WaitForOutput("host SetStatusPaneText 2 \"0 / 1\""), qPrintable(m_run->Output()));
    // The file selected and copied: the list's Ctrl+C, which the frame leaves
    // to it.
    // Shift first: the splash, which may still be up on a busy machine, takes
    // the first key.
    Keys({"shift", "Home"});
    QVERIFY2(WaitForOutput("host SetStatusPaneText 2 \"1 / 1\""), qPrintable(m_run->Output()));
    Keys({"ctrl+c"});
    QVERIFY(!m_display.XDoTool({"windowfocus", "--sync", m_window}).isNull());
}

void TestXKeys::ctrlTabMovesToTheNextFolderTab()
{
    Keys({"ctrl+Tab"});
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Beta ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
}

void TestXKeys::ctrlCInTheListCopiesTheFile()
{
    // What Ctrl+C put on the clipboard is the file, not its name as text.
    Keys({"ctrl+v"});
    const QString pasted = m_home + "/Beta/memo.txt";
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(pasted) && !deadline.hasExpired())
        QThread::msleep(50);
    QVERIFY2(QFile::exists(pasted), qPrintable(m_run->Output()));
    QCOMPARE(ReadFile(pasted), QByteArray("memo"));
}

void TestXKeys::ctrlWClosesTheActiveFolderTab()
{
    Keys({"ctrl+w"});
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Alpha ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
    // The closed view went, and told the host so.
    QVERIFY2(WaitForOutput("host CloseView"), qPrintable(m_run->Output()));
}

void TestXKeys::keyBoundTwiceOffersTheChoice()
{
    Keys({"F12"});
    QVERIFY2(WaitForOutput("choice menu F12 2"), qPrintable(m_run->Output()));
    // The second binding: up one level.
    Keys({"Down", "Down", "Return"});
    QVERIFY2(
        WaitForTitle(QStringLiteral("[ %1 ] - Kestrune").arg(m_home)), qPrintable(m_run->Output()));
}

void TestXKeys::ctrlNMakesAGroupTab()
{
    Keys({"ctrl+n"});
    // A new, empty group tab shows no folder.
    QVERIFY2(WaitForTitle(QStringLiteral("Kestrune")), qPrintable(m_run->Output()));
}

void TestXKeys::cleanupTestCase()
{
    if (!m_run)
        return;
    const int code = m_run->Terminate(SIGTERM);
    QVERIFY2(code == 0, qPrintable(m_run->Output().right(3000)));
    // The bindings went back to the file whole.
    const QByteArray saved = ReadFile(m_run->SettingsFolder() + "KR_KEY.ini");
    QVERIFY2(saved.contains("[F12]") && saved.contains("Command_1=View:UpOneLevel")
            && saved.contains("[Ctrl+W]"),
        saved.constData());
}

bool TestXKeys::WaitForTitle(const QString &title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QString last;
    while ((last = m_display.XDoTool({"getwindowname", m_window})) != title) {
        if (deadline.hasExpired() || m_run->Process().state() != QProcess::Running) {
            qWarning().noquote() << "title" << last << "wanted" << title;
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool TestXKeys::WaitForOutput(const QString &text, int timeoutMs)
{
    return m_run->WaitForOutput(text, timeoutMs);
}

void TestXKeys::Keys(const QStringList &keys)
{
    QVERIFY(!m_display.XDoTool(QStringList{"key", "--delay", "50"} + keys).isNull());
}

QTEST_GUILESS_MAIN(TestXKeys)
#include "tst_xkeys.moc"
