// KR_NEEDS_PROGRAM
#include "support/CXSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <csignal>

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
    bool WaitForTitle(const QString &title) { return m_session.WaitForTitle(title); }
    bool WaitForOutput(const QString &text) { return m_session.WaitForOutput(text); }
    void Keys(const QStringList &keys) { m_session.Keys(keys); }

    CXSession m_session;
    CProgramRun *m_run = nullptr;
    QString m_home;
    QString m_window;
};

void TestXKeys::initTestCase()
{
    QVERIFY(m_session.Prepare());
    m_home = m_session.Home();
    for (const char *folder : {"Alpha", "Beta"})
        QVERIFY(QDir().mkpath(m_home + u'/' + QLatin1String(folder)));
    CXSession::WriteFile(m_home + "/Alpha/memo.txt", "memo");

    m_run = &m_session.Run();
    // The shipped bindings, and F12 bound twice.
    const QByteArray shipped = CXSession::ReadFile(m_run->ProgramFolder() + "KR_KEY.ini");
    QVERIFY(shipped.contains("[Ctrl+W]"));
    QVERIFY(QDir().mkpath(m_run->SettingsFolder()));
    CXSession::WriteFile(m_run->SettingsFolder() + "KR_KEY.ini",
        shipped
            + "[F12]\nName_0=タブを閉じる\nCommand_0=FolderTab:Close\nName_1=上のフォルダへ\n"
              "Command_1=View:UpOneLevel\n");

    QVERIFY(m_session.Start(
        {m_home + "/Alpha", m_home + "/Beta"}, "kr.host.info=true;kr.keys.info=true"));
    m_window = m_session.MainWindow();
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Alpha ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
    // The list has been filled (and shown its counts) before keys come.
    QVERIFY2(WaitForOutput("host SetStatusPaneText 2 \"0 / 1\""), qPrintable(m_run->Output()));
    // The file selected and copied: the list's Ctrl+C, which the frame leaves
    // to it.
    m_session.DismissSplash();
    Keys({"Home"});
    QVERIFY2(WaitForOutput("host SetStatusPaneText 2 \"1 / 1\""), qPrintable(m_run->Output()));
    Keys({"ctrl+c"});
    m_session.XDo({"windowfocus", "--sync", m_window});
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
    QCOMPARE(CXSession::ReadFile(pasted), QByteArray("memo"));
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
    const QByteArray saved = CXSession::ReadFile(m_run->SettingsFolder() + "KR_KEY.ini");
    QVERIFY2(saved.contains("[F12]") && saved.contains("Command_1=View:UpOneLevel")
            && saved.contains("[Ctrl+W]"),
        saved.constData());
}

QTEST_GUILESS_MAIN(TestXKeys)
#include "tst_xkeys.moc"
