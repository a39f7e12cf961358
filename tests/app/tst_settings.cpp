/*
 * Exercises the life of the user's settings, from choosing and filling the settings folder to
 * loading and saving through the main frame. A CTestProgramFolder stands in for the program folder
 * in each test, with shipped files written into it as needed. The first tests call
 * CSettingsLocation directly; the later ones mostly go through CMainFrame::Create(), which
 * prepares the folder and loads the settings, and then SaveFrameSettings(). Hooks and overrides
 * are set through static functions and this class has no cleanup slot, so the tests that set them
 * also take them back.
 */
#include "app/CMainFrame.h"
#include "platform/CIniFile.h"
#include "platform/CSettingsLocation.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void settingsPathRule();
    void firstStartCopiesShippedFiles();
    void secondStartCopiesNothing();
    void fileInPlaceOfFolderFails();
    void noUserNameFails();
    void creationFailureShowsMessage();
    void saveWithoutFileWritesDefaults();
    void loadKeepsIntegersAndOtherSections();
    void sectionAddedDuringRunSurvives();
    void failedSaveIsReported();
    void unwritableProgramFolderFallsBack();
    void failedCopyIsTakenUpAgain();
    void staleTemporaryFilesRemoved();
    void signalCloseReportsOnStderr();
};

void TestSettings::settingsPathRule()
{
    CTestProgramFolder program;
    const QString user = CSettingsLocation::UserName();
    QVERIFY(!user.isEmpty());
    QCOMPARE(CSettingsLocation::ProgramFolder(), program.Path());
    QCOMPARE(CSettingsLocation::SettingsFolder(), program.Path() + user + "/");
    QCOMPARE(CSettingsLocation::SettingsPath("KRView.ini"), program.Path() + user + "/KRView.ini");
    // With the flag set, the empty name counts as having no user name: there is no settings folder
    // then, and SettingsPath() falls back to the program folder itself.
    CSettingsLocation::SetUserNameOverride(QString(), true);
    QCOMPARE(CSettingsLocation::SettingsFolder(), QString());
    QCOMPARE(CSettingsLocation::SettingsPath("KRView.ini"), program.Path() + "KRView.ini");
    // Later tests build their paths from UserName(), so the override is taken back here.
    CSettingsLocation::SetUserNameOverride(QString());
}

void TestSettings::firstStartCopiesShippedFiles()
{
    CTestProgramFolder program;
    program.WriteFile("a.ini", "[A]\nk=1\n");
    // The capital extension must be matched too, while d.txt and the folder c.ini below must both
    // be passed over.
    program.WriteFile("B.INI", "[B]\n");
    program.WriteFile("d.txt", "x");
    QVERIFY(QDir(program.Path()).mkdir("c.ini"));
    QFile::setPermissions(program.Path() + "a.ini", QFile::ReadOwner | QFile::ReadOther);

    QCOMPARE(CSettingsLocation::PrepareSettingsFolder(), CSettingsLocation::PrepareResult::Created);
    // Folders are listed as well as files, so a wrongly copied c.ini would show up.
    QStringList copied
        = QDir(program.SettingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Sorting makes the comparison independent of the listing order; capitals come before small
    // letters, hence B.INI first.
    copied.sort();
    QCOMPARE(copied, (QStringList{"B.INI", "a.ini"}));
    QCOMPARE(program.ReadSettingsFile("a.ini"), QByteArray("[A]\nk=1\n"));
    // A read-only shipped file still gives the user a file they can save.
    QVERIFY(QFileInfo(program.SettingsFolder() + "a.ini").permissions() & QFile::WriteOwner);
}

void TestSettings::secondStartCopiesNothing()
{
    CTestProgramFolder program;
    program.WriteFile("a.ini", "[A]\nk=1\n");
    QCOMPARE(CSettingsLocation::PrepareSettingsFolder(), CSettingsLocation::PrepareResult::Created);
    // The shipped files change after the first start. Neither the new value nor the new file may
    // reach a settings folder that was already filled.
    program.WriteFile("a.ini", "[A]\nk=2\n");
    program.WriteFile("new.ini", "[N]\n");
    QCOMPARE(CSettingsLocation::PrepareSettingsFolder(), CSettingsLocation::PrepareResult::Existed);
    QCOMPARE(program.ReadSettingsFile("a.ini"), QByteArray("[A]\nk=1\n"));
    QVERIFY(!QFile::exists(program.SettingsFolder() + "new.ini"));
}

void TestSettings::fileInPlaceOfFolderFails()
{
    CTestProgramFolder program;
    // A plain file now has the name that the settings folder needs, so the folder cannot be
    // created.
    program.WriteFile(CSettingsLocation::UserName(), "not a folder");
    QCOMPARE(CSettingsLocation::PrepareSettingsFolder(), CSettingsLocation::PrepareResult::Failed);
}

void TestSettings::noUserNameFails()
{
    CTestProgramFolder program;
    CSettingsLocation::SetUserNameOverride(QString(), true);
    // The result is kept and compared only after the override is gone, because a failing QCOMPARE
    // returns at once and would leave later tests without a user name.
    const auto result = CSettingsLocation::PrepareSettingsFolder();
    CSettingsLocation::SetUserNameOverride(QString());
    QCOMPARE(result, CSettingsLocation::PrepareResult::Failed);
}

void TestSettings::creationFailureShowsMessage()
{
    CTestProgramFolder program;
    program.WriteFile(CSettingsLocation::UserName(), "not a folder");
    CMessageRecorder messages;
    CMainFrame frame;
    QVERIFY(!frame.Create());
    // Exactly one message is expected, so the failure may not be reported a second time on the way
    // out of Create().
    QCOMPARE(messages.Texts().size(), 1);
    QCOMPARE(messages.Texts()[0],
        QString::fromUtf8(
            "ユーザー設定を初期化することができませんでした。\n\nUAC（ユーザーアカウント制御）"
            "の問題の可能性があります。\n「インストールフォルダーを変更して実行する」\n「UAC（"
            "ユーザーアカウント制御）を無効にして実行する」\nなどが処置が必要です。"));
    // The frame object still exists here, yet after a failed creation it must not be available as
    // the instance.
    QVERIFY(!CMainFrame::Instance());
}

void TestSettings::saveWithoutFileWritesDefaults()
{
    CTestProgramFolder program;
    CMessageRecorder messages; // no plug-ins here: the start-up message is recorded
    CMainFrame frame;
    QVERIFY(frame.Create());
    // Create() alone writes no settings file; the explicit save below is what produces it.
    QVERIFY(!QFile::exists(program.SettingsFolder() + "Kestrune.ini"));
    QVERIFY(frame.SaveFrameSettings());
    // The comparison is byte for byte, so the order of sections, the blank lines between them, the
    // zero-padded colors and key spellings such as GruopTab and LauncheBar are all part of the
    // format.
    QCOMPARE(program.ReadSettingsFile("Kestrune.ini"),
        QByteArray("[MouseGesture]\nUseMouseGesture=1\nJudgeDistance=75\nUseSameDirection=1\n"
                   "BandDraw=1\nBandDesktop=0\nBandColor=000,000,000\n"
                   "BandTextColor=255,255,255\nBandPos=1\nTrackDraw=0\n"
                   "TrackColor=000,000,000\nTrackWidth=4\n\n"
                   "[Singleton]\nSingleton=1\n\n"
                   "[Tab]\nUseDefaultColor=1\nActiveTabTextColor=000,000,000\n"
                   "ActiveTabBkColor=180,158,083\nTabTextColor=255,255,255\n"
                   "TabBkColor=158,158,158\nAutoNameChange=1\nWidth=0\n\n"
                   "[GruopTab]\nAutoColor=0\nUseDefaultColor=1\nTabBkColor=166,202,240\n"
                   "TabTextColor=000,000,000\n\n"
                   "[Location]\nDockingWindow=1\nGroupTab=1\nTab=1\n\n"
                   "[FolderWindow]\nDriveBar=3\nShowButton=1\n\n"
                   "[FavoriteWindow]\nLauncheBar=0\n\n"
                   "[Shell]\nShowAllObjects=0\nShowInfoTip=1\n\n"
                   "[Search Bar]\nSearchMethod=2\nUseDefaultFilter=1\nFilter=\n"));
}

void TestSettings::loadKeepsIntegersAndOtherSections()
{
    CTestProgramFolder program;
    // Create() copies this shipped file to the settings folder and loads it from there. The values
    // are an integer above 1, a text where a number belongs, a color that is too short, a color
    // part above 255 and an empty value.
    program.WriteFile("Kestrune.ini",
        "; user notes\n[Tab]\nAutoNameChange=2\nWidth=abc\nTabBkColor=12,34,56\n"
        "ActiveTabBkColor=300,000,000\n[Extra]\nButton1=View:Copy\n"
        "[FolderWindow]\nDriveBar=\n");
    CMessageRecorder messages; // no plug-ins here: the start-up message is recorded
    CMainFrame frame;
    QVERIFY(frame.Create());
    const CFrameSettings &s = frame.FrameSettings();
    // The value stays 2 and is not reduced to a yes or no of 1.
    QCOMPARE(s.m_autoNameChange, 2);
    QCOMPARE(s.m_tabWidth, 0);
    QCOMPARE(s.m_tabBkColor, QColor(158, 158, 158)); // wrong length: default stays
    // Color parts wrap at 256 instead of being rejected: 300 - 256 = 44.
    QCOMPARE(s.m_activeTabBkColor, QColor(44, 0, 0));
    // An empty value counts as not given, so the default 3 stays and is written out by the save.
    QCOMPARE(s.m_folderDriveBar, 3);
    QVERIFY(frame.SaveFrameSettings());
    // A fresh CIniFile reads from the disk, so the checks see what was saved and not what the
    // frame holds in memory.
    CIniFile ini(program.SettingsFolder() + "Kestrune.ini");
    QCOMPARE(ini.Value("Tab", "AutoNameChange"), QString("2"));
    QCOMPARE(ini.Value("Tab", "Width"), QString("0"));
    QCOMPARE(ini.Value("Extra", "Button1"), QString("View:Copy"));
    QCOMPARE(ini.Value("FolderWindow", "DriveBar"), QString("3"));
    // The user's comment and the place of the first section survive the save.
    QVERIFY(program.ReadSettingsFile("Kestrune.ini").startsWith("; user notes\n[Tab]\n"));
}

void TestSettings::sectionAddedDuringRunSurvives()
{
    CTestProgramFolder program;
    CMessageRecorder messages; // no plug-ins here: the start-up message is recorded
    CMainFrame frame;
    QVERIFY(frame.Create());
    // A second writer adds a key while the frame is running. The frame writes other keys of this
    // same section, so its save must merge key by key and may not replace the section with what it
    // knew at start.
    CIniFile other(program.SettingsFolder() + "Kestrune.ini");
    QVERIFY(other.SetValue("Search Bar", "History", "a,b"));
    QVERIFY(other.Save());
    QVERIFY(frame.SaveFrameSettings());
    QCOMPARE(CIniFile(program.SettingsFolder() + "Kestrune.ini").Value("Search Bar", "History"),
        QString("a,b"));
}

void TestSettings::failedSaveIsReported()
{
    CTestProgramFolder program;
    CMessageRecorder messages; // no plug-ins here: the start-up message is recorded
    CMainFrame frame;
    QVERIFY(frame.Create());
    QVERIFY(frame.SaveFrameSettings());
    const QByteArray before = program.ReadSettingsFile("Kestrune.ini");
    // Without a changed value, a save that went through by mistake would leave the same bytes and
    // pass unnoticed.
    frame.FrameSettings().m_tabWidth = 120;
    CIniFile::SetWriteHook([](const QString &) { return false; });
    const bool saved = frame.SaveFrameSettings();
    // The hook is cleared before the checks, since a failing one would return and leave saving
    // broken for later tests.
    CIniFile::SetWriteHook({});
    QVERIFY(!saved);
    QCOMPARE(program.ReadSettingsFile("Kestrune.ini"), before);
}

void TestSettings::unwritableProgramFolderFallsBack()
{
    // Root ignores file modes: the preparation runs in a child that has
    // given up root, against a program folder it cannot write.
    CTestProgramFolder program;
    program.WriteFile("Kestrune.ini", "[Singleton]\nSingleton=1\n");
    QTemporaryDir config;
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // A QTemporaryDir is open to its owner only, but the child may run under another user and has
    // to create the fallback folder in it.
    QFile::setPermissions(config.path(), all);
    // Readable and searchable, but writable for nobody, so the test also holds when it is not
    // started as root.
    QFile::setPermissions(
        program.Path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(program.Path() + "Kestrune.ini", QFile::ReadOwner | QFile::ReadOther);
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before the fork, so that the child inherits it and finds the fallback place.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const pid_t child = ::fork();
    // The child leaves only through _exit(), which runs no destructors. Otherwise its copies of
    // the temporary folder objects could delete folders that the parent still uses.
    if (child == 0) {
        // The group has to change first, because a process that has given up root may no longer
        // change it. Exit code 3 tells this failure apart from a wrong result, which gives 1.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const auto result = CSettingsLocation::PrepareSettingsFolder();
        const QString folder = CSettingsLocation::SettingsFolder();
        const bool fallback
            = folder == config.path() + "/Kestrune/" + CSettingsLocation::UserName() + "/";
        const bool copied = QFile::exists(folder + "Kestrune.ini");
        ::_exit(result == CSettingsLocation::PrepareResult::Created && fallback && copied ? 0 : 1);
    }
    int status = -1;
    // A failed fork() returns -1, which waitpid() would take to mean any child, so this is checked
    // first.
    QVERIFY(child > 0);
    QCOMPARE(::waitpid(child, &status, 0), child);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // Write access comes back before the status checks, which may leave the function early;
    // without it an ordinary user cannot delete the files in the folder.
    QFile::setPermissions(program.Path(), all);
    // The exit code has a meaning only if the child ended by itself and not by a signal.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestSettings::failedCopyIsTakenUpAgain()
{
    CTestProgramFolder program;
    program.WriteFile("a.ini", "[A]\n");
    program.WriteFile("b.ini", "[B]\n");
    // Returning false for b.ini makes that one copy fail, while a.ini still gets through.
    CSettingsLocation::SetCopyHook([](const QString &name) { return name != "b.ini"; });
    const auto first = CSettingsLocation::PrepareSettingsFolder();
    CSettingsLocation::SetCopyHook({});
    QCOMPARE(first, CSettingsLocation::PrepareResult::Failed);
    QVERIFY(!QFile::exists(program.SettingsFolder() + "b.ini"));

    // The next start copies what is missing and keeps what the user has.
    QFile user(program.SettingsFolder() + "a.ini");
    QVERIFY(user.open(QIODevice::WriteOnly | QIODevice::Truncate));
    user.write("[mine]\n");
    user.close();
    // The result is Existed although b.ini is copied during this call: it tells whether the folder
    // was there, not whether files were added.
    QCOMPARE(CSettingsLocation::PrepareSettingsFolder(), CSettingsLocation::PrepareResult::Existed);
    QCOMPARE(program.ReadSettingsFile("b.ini"), QByteArray("[B]\n"));
    QCOMPARE(program.ReadSettingsFile("a.ini"), QByteArray("[mine]\n"));

    // Once complete, later starts copy nothing again.
    QVERIFY(QFile::remove(program.SettingsFolder() + "b.ini"));
    // b.ini is missing just as before the second start, but the copying has been completed since,
    // so the file stays deleted.
    QCOMPARE(CSettingsLocation::PrepareSettingsFolder(), CSettingsLocation::PrepareResult::Existed);
    QVERIFY(!QFile::exists(program.SettingsFolder() + "b.ini"));
}

void TestSettings::staleTemporaryFilesRemoved()
{
    CTestProgramFolder program;
    QVERIFY(QDir().mkpath(program.SettingsFolder()));
    const QString folder = program.SettingsFolder();
    // Seconds since 1970, the same scale as time(), which allows the range check and the file
    // times below.
    const qint64 start = CSettingsLocation::ProcessStartTime();
    QVERIFY(start > 0 && start <= ::time(nullptr));
    struct Case
    {
        const char *name;
        bool old;
        bool removed;
    };
    // A file is removed only if it has both the name of an .ini file followed by a dot and six
    // characters, and a time before the process start. The suffix "short" has five characters, and
    // notes.txt is no .ini file.
    const Case cases[] = {
        {"Kestrune.ini.a1B2c3", true, true},
        {"KRView_ViewSetting.ini.XyZ789", true, true},
        {"Kestrune.ini.Fresh1", false, false}, // a save of a running process
        {"Kestrune.ini.short", true, false},
        {"notes.txt.a1B2c3", true, false},
        {"Kestrune.ini", true, false},
    };
    for (const Case &c : cases) {
        QFile file(folder + c.name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[S]\n");
        file.close();
        // One minute to either side of the start keeps clear of the limit itself. The time is set
        // after closing, as a later write would renew it.
        const time_t when = c.old ? start - 60 : start + 60;
        const utimbuf times{when, when};
        QCOMPARE(::utime(QFile::encodeName(folder + c.name).constData(), &times), 0);
    }
    QCOMPARE(CSettingsLocation::PrepareSettingsFolder(), CSettingsLocation::PrepareResult::Existed);
    // Existence must be the opposite of the removed flag; the name is printed if a row fails.
    for (const Case &c : cases)
        QVERIFY2(QFile::exists(folder + c.name) != c.removed, c.name);
}

void TestSettings::signalCloseReportsOnStderr()
{
    CTestProgramFolder program;
    CMessageRecorder messages;
    CMainFrame frame;
    QVERIFY(frame.Create());
    // Counted after Create(), which may already have recorded the start-up message about plug-ins.
    const qsizetype before = messages.Texts().size();
    frame.show();
    CIniFile::SetWriteHook([](const QString &) { return false; });
    // The warning has to be announced before it comes, and the test fails if it never does.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("settings could not be saved"));
    frame.CloseFromSignal();
    CIniFile::SetWriteHook({});
    // No further message may appear, as nobody may be there to answer it, and the failed save must
    // not keep the window open.
    QCOMPARE(messages.Texts().size(), before);
    QVERIFY(!frame.isVisible());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
