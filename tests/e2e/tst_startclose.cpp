// KR_NEEDS_PROGRAM
#include "platform/CIniFile.h"
#include "support/CProgramRun.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>

namespace {
QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}
} // namespace

class TestStartClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void terminationSavesLikeAUserClose_data();
    void terminationSavesLikeAUserClose();
    void failedSaveDoesNotHoldUpTermination();
};

void TestStartClose::terminationSavesLikeAUserClose_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestStartClose::terminationSavesLikeAUserClose()
{
    QFETCH(int, signal);
    CProgramRun run;
    QVERIFY(run.IsValid());
    run.Process().setProcessEnvironment([] {
        QProcessEnvironment env = offscreen();
        env.insert("QT_LOGGING_RULES", "kr.tabs.info=true");
        return env;
    }());
    run.Process().setProcessChannelMode(QProcess::MergedChannels);
    // Without a shipped default every saved value is the frame's own.
    QVERIFY(QFile::remove(run.ProgramFolder() + "Kestrune.ini"));
    QVERIFY(!QFile::exists(run.SettingsFolder()));
    run.Start({QDir::homePath()});

    // The tabs are logged once the frame is created and opens the folder.
    QVERIFY2(run.WaitForOutput(QStringLiteral("tabs groups=")), qPrintable(run.Output()));
    QCOMPARE(run.Terminate(signal), 0);

    // The close saved every frame key.
    const QString ini = run.SettingsFolder() + "Kestrune.ini";
    CIniFile saved(ini);
    QStringList sections = saved.SectionNames();
    QCOMPARE(sections.removeAll(QStringLiteral("MouseGesture")), 1);
    QCOMPARE(sections,
        (QStringList{"Singleton", "Tab", "GruopTab", "Location", "FolderWindow", "FavoriteWindow",
            "Shell", "Search Bar"}));
    QCOMPARE(saved.KeyNames("Tab").size(), 7);
    QCOMPARE(saved.Value("Tab", "ActiveTabBkColor"), QString("180,158,083"));
    QCOMPARE(saved.Value("FavoriteWindow", "LauncheBar"), QString("0"));
    QCOMPARE(saved.Value("Singleton", "Singleton"), QString("1"));
}

void TestStartClose::failedSaveDoesNotHoldUpTermination()
{
    CProgramRun run;
    QVERIFY(run.IsValid());
    run.Process().setProcessEnvironment(offscreen());
    run.Process().setProcessChannelMode(QProcess::MergedChannels);
    // A folder where "Kestrune.ini" should be: read as missing, never saved.
    QVERIFY(QDir().mkpath(run.SettingsFolder() + "Kestrune.ini"));
    run.Start({QDir::homePath()});
    QVERIFY(run.WaitForOutput("is not a regular file"));
    QThread::msleep(1000);
    // A logout must end the program, not leave it waiting on a message box.
    QCOMPARE(run.Terminate(SIGTERM, 15000), 0);
    QVERIFY2(run.Output().contains("settings could not be saved"), qPrintable(run.Output()));
}

QTEST_GUILESS_MAIN(TestStartClose)
#include "tst_startclose.moc"
