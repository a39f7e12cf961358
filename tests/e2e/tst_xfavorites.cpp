// KR_NEEDS_PROGRAM
#include "support/CXSession.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>

// The real program from a fresh program folder with the shipped favourites,
// on a private X server: the first start opens the home folder, a folder tab
// added through the favourites menu shows in the pane and the menu, and it
// is still there after a restart.
class TestXFavorites : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstStartOpensTheHomeFolderFirst();
    void addedFolderTabShowsInPaneAndMenu();
    void restartKeepsTheFavorite();
    void cleanupTestCase();

private:
    void Start(const QStringList &arguments);
    bool WaitForTitle(const QString &title) { return m_session.WaitForTitle(title); }
    void Keys(const QStringList &keys) { m_session.Keys(keys, 80); }

    CXSession m_session{true};
    CProgramRun *m_run = nullptr;
    QString m_home;
    QString m_window;
};

void TestXFavorites::initTestCase()
{
    QVERIFY(m_session.Prepare());
    m_home = m_session.Home();
    QVERIFY(QDir().mkpath(m_home + "/Alpha"));
    m_run = &m_session.Run();
    QVERIFY(QFile::exists(m_run->ProgramFolder() + "KR_Favorite.ini"));
    QVERIFY(!QFile::exists(m_run->SettingsFolder()));
    Start({m_home + "/Alpha"});
}

void TestXFavorites::Start(const QStringList &arguments)
{
    QVERIFY(m_session.Start(arguments, "kr.frame.openfolder.info=true;kr.favorites.info=true"));
    m_window = m_session.MainWindow();
}

void TestXFavorites::firstStartOpensTheHomeFolderFirst()
{
    // The command-line folder comes last, in a new active group tab.
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Alpha ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
    QVERIFY(m_run->WaitForOutput("favorites pane ホーム"));
    const QString log = m_run->Output();
    const qsizetype home
        = log.indexOf(QStringLiteral("open-folder %1 activate=0 newGroup=0 opened=1").arg(m_home));
    const qsizetype alpha = log.indexOf(
        QStringLiteral("open-folder %1/Alpha activate=1 newGroup=1 opened=1").arg(m_home));
    QVERIFY2(home >= 0 && alpha > home, qPrintable(log));
    // Only the home folder: the user folders of the shipped list are not here.
    QVERIFY2(log.contains("favorites pane ホーム\n"), qPrintable(log));
}

void TestXFavorites::addedFolderTabShowsInPaneAndMenu()
{
    m_session.XDo({"windowfocus", "--sync", m_window});
    // お気に入り(&A) > お気に入りに追加(&A), which runs "FolderTab:Favorite".
    m_session.DismissSplash();
    Keys({"alt+a"});
    QVERIFY2(m_run->WaitForOutput("favorites menu ホーム\n"), qPrintable(m_run->Output()));
    Keys({"a"});
    QVERIFY2(m_run->WaitForOutput("favorites pane ホーム|Alpha"), qPrintable(m_run->Output()));
    Keys({"alt+a"});
    QVERIFY2(m_run->WaitForOutput("favorites menu ホーム|Alpha"), qPrintable(m_run->Output()));
    Keys({"Escape", "Escape"});
}

void TestXFavorites::restartKeepsTheFavorite()
{
    QCOMPARE(m_run->Terminate(SIGTERM), 0);
    const QByteArray saved = CXSession::ReadFile(m_run->SettingsFolder() + "KR_Favorite.ini");
    QVERIFY2(
        saved.contains(
            QStringLiteral("[Alpha]\nName=Alpha\nType=1\nPath=%1/Alpha\n").arg(m_home).toUtf8()),
        saved.constData());
    // The home folder as the store writes it, still opening at start-up.
    QVERIFY2(saved.contains(QStringLiteral("Path=%1\nComment=\nDefault=1\n").arg(m_home).toUtf8()),
        saved.constData());
    Start({});
    QVERIFY2(
        WaitForTitle(QStringLiteral("[ %1 ] - Kestrune").arg(m_home)), qPrintable(m_run->Output()));
    QVERIFY2(m_run->WaitForOutput("favorites pane ホーム|Alpha"), qPrintable(m_run->Output()));
}

void TestXFavorites::cleanupTestCase()
{
    if (m_run && m_run->Process().state() == QProcess::Running)
        QCOMPARE(m_run->Terminate(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(TestXFavorites)
#include "tst_xfavorites.moc"
