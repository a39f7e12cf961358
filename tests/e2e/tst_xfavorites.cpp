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
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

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
    bool WaitForTitle(const QString &title, int timeoutMs = 20000);
    void Keys(const QStringList &keys);

    QTemporaryDir m_temp;
    QString m_home;
    CXDisplay m_display;
    QProcessEnvironment m_env;
    std::unique_ptr<CProgramRun> m_run;
    QString m_window;
};

void TestXFavorites::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("Xvfb").isEmpty(), "Xvfb is missing");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    QVERIFY(m_temp.isValid());
    QVERIFY2(m_display.Start(), qPrintable(m_display.Error()));
    m_home = m_temp.filePath("home");
    QVERIFY(QDir().mkpath(m_home + "/Alpha"));
    const QString runtime = m_temp.filePath("run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    m_env = QProcessEnvironment::systemEnvironment();
    m_display.AddTo(m_env);
    m_env.insert("HOME", m_home);
    m_env.insert("XDG_RUNTIME_DIR", runtime);
    m_env.insert("XDG_CONFIG_HOME", m_temp.filePath("xdg/config"));
    m_env.insert("XDG_CACHE_HOME", m_temp.filePath("xdg/cache"));
    m_env.insert("XDG_DATA_HOME", m_temp.filePath("xdg/data"));
    m_env.insert("QT_LOGGING_RULES", "kr.frame.openfolder.info=true;kr.favorites.info=true");
    m_run = std::make_unique<CProgramRun>(true);
    QVERIFY(m_run->IsValid());
    QVERIFY(QFile::exists(m_run->ProgramFolder() + "KR_Favorite.ini"));
    QVERIFY(!QFile::exists(m_run->SettingsFolder()));
    Start({m_home + "/Alpha"});
}

void TestXFavorites::Start(const QStringList &arguments)
{
    m_run->Process().setProcessEnvironment(m_env);
    m_run->Process().setProcessChannelMode(QProcess::MergedChannels);
    m_run->Start(arguments);
    m_window.clear();
    QDeadlineTimer deadline(30000);
    while (m_window.isEmpty() && !deadline.hasExpired()
        && m_run->Process().state() == QProcess::Running) {
        m_window = m_display.XDoTool({"search", "--onlyvisible", "--name", " - Kestrune$"})
                       .section(u'\n', 0, 0);
        if (m_window.isEmpty())
            QThread::msleep(50);
    }
    QVERIFY2(!m_window.isEmpty(), qPrintable(m_run->Output()));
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
    QVERIFY(!m_display.XDoTool({"windowfocus", "--sync", m_window}).isNull());
    // Shift first: the splash, which may still be up, takes the first key.
    // Then お気に入り(&A) > お気に入りに追加(&A), which runs "FolderTab:Favorite".
    Keys({"shift", "alt+a"});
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
    const QByteArray saved = ReadFile(m_run->SettingsFolder() + "KR_Favorite.ini");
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

bool TestXFavorites::WaitForTitle(const QString &title, int timeoutMs)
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

void TestXFavorites::Keys(const QStringList &keys)
{
    QVERIFY(!m_display.XDoTool(QStringList{"key", "--delay", "80"} + keys).isNull());
}

QTEST_GUILESS_MAIN(TestXFavorites)
#include "tst_xfavorites.moc"
