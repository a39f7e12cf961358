// KR_NEEDS_PROGRAM
#include "platform/CIniFile.h"
#include "support/CProgramRun.h"

#include <QFile>
#include <QtTest>

#include <csignal>

class TestStartClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void terminationSavesLikeAUserClose_data();
    void terminationSavesLikeAUserClose();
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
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
    const QStringList sections = saved.SectionNames();
    QCOMPARE(sections,
        (QStringList{"Singleton", "Tab", "GruopTab", "Location", "FolderWindow", "FavoriteWindow",
            "Shell"}));
    QCOMPARE(saved.KeyNames("Tab").size(), 7);
    QCOMPARE(saved.Value("Tab", "ActiveTabBkColor"), QString("180,158,083"));
    QCOMPARE(saved.Value("FavoriteWindow", "LauncheBar"), QString("0"));
    QCOMPARE(saved.Value("Singleton", "Singleton"), QString("1"));
}

QTEST_GUILESS_MAIN(TestStartClose)
#include "tst_startclose.moc"
