// The folder options command: its dialog, and the program's own shell
// settings kept in "Kestrune.ini" (no desktop schema here).
#include "app/CFolderOptionsDlg.h"
#include "app/CMainFrame.h"
#include "app/CMainMenu.h"
#include "shellkit/core/CShellSettings.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QTimer>
#include <QtTest>

// Every test row gets its own program folder and message recorder and starts from the same two
// shell settings, so no test depends on what an earlier one left behind.
class TestFolderOptions : public QObject
{
    Q_OBJECT
    QTemporaryDir m_noData;
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;

    // Aborts on failure with qFatal because QVERIFY returns without a value and cannot be used in
    // a function that returns the frame.
    std::unique_ptr<CMainFrame> NewFrame()
    {
        auto frame = std::make_unique<CMainFrame>();
        if (!frame->Create())
            qFatal("frame creation failed");
        return frame;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An empty data folder leaves no schemas to be found, and the memory backend keeps the
        // tests off the user's real settings. This runs before init, which makes the first
        // CShellSettings calls of the tests.
        qputenv("XDG_DATA_DIRS", m_noData.path().toLocal8Bit());
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        qputenv("GSETTINGS_BACKEND", "memory");
    }
    void init()
    {
        m_program = std::make_unique<CTestProgramFolder>();
        m_messages = std::make_unique<CMessageRecorder>();
        // These settings are static and outlive a test, so they are put back here. The tests below
        // rely on the pair being false and true at their start.
        CShellSettings::SetShowAllObjects(false);
        CShellSettings::SetShowInfoTip(true);
    }
    void cleanup()
    {
        m_messages.reset();
        m_program.reset();
    }

    void dialogAppliesOnlyOnOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("cancel") << false;
    }
    void dialogAppliesOnlyOnOk()
    {
        QFETCH(bool, ok);
        CFolderOptionsDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("フォルダ オプション"));
        QCOMPARE(dialog.ShowHiddenBox()->text(), QString::fromUtf8("隠しファイルを表示する"));
        QCOMPARE(
            dialog.ShowInfoTipBox()->text(), QString::fromUtf8("ポップアップで説明を表示する"));
        // The boxes must first show the values from init; both are then flipped, so that applying
        // and discarding give different results.
        QVERIFY(!dialog.ShowHiddenBox()->isChecked());
        QVERIFY(dialog.ShowInfoTipBox()->isChecked());
        dialog.ShowHiddenBox()->setChecked(true);
        dialog.ShowInfoTipBox()->setChecked(false);
        ok ? dialog.accept() : dialog.reject();
        // OK stores the flipped pair, true and false; cancel leaves false and true. Both cases are
        // therefore covered by ok and its negation.
        QCOMPARE(CShellSettings::ShowAllObjects(), ok);
        QCOMPARE(CShellSettings::ShowInfoTip(), !ok);
    }

    void commandOpensTheDialog()
    {
        auto frame = NewFrame();
        QVERIFY(frame->MainMenu()->Action(40400)->isEnabled());
        bool shown = false;
        // Queued before the trigger, because a modal dialog holds up the trigger until it is
        // closed. The lambda then runs from the dialog's own event loop and accepts it.
        QTimer::singleShot(0, this, [&shown] {
            auto *dialog = qobject_cast<CFolderOptionsDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            dialog->ShowHiddenBox()->setChecked(true);
            dialog->accept();
        });
        frame->MainMenu()->Action(40400)->trigger();
        // Stays false when no modal dialog of the expected class was active, so a command that
        // opens nothing fails here.
        QVERIFY(shown);
        QVERIFY(CShellSettings::ShowAllObjects());
    }

    void ownSettingsAreKeptInTheIniFile()
    {
        QVERIFY(QDir().mkpath(m_program->SettingsFolder()));
        QFile file(m_program->SettingsFolder() + "Kestrune.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Both values are the opposite of what init set, so the checks below can pass only if
        // creating the frame has read the file.
        file.write("[Shell]\nShowAllObjects=1\nShowInfoTip=0\n");
        file.close();
        auto frame = NewFrame();
        QVERIFY(CShellSettings::ShowAllObjects());
        QVERIFY(!CShellSettings::ShowInfoTip());
        // Flipped once more, so the saved text must differ from what was written above: 1 becomes
        // 0 and 0 becomes 1.
        CShellSettings::SetShowAllObjects(false);
        CShellSettings::SetShowInfoTip(true);
        // The file is read back straight after this, so the command must have finished writing by
        // the time the trigger returns.
        frame->MainMenu()->Action(41034)->trigger();
        const QByteArray saved = m_program->ReadSettingsFile("Kestrune.ini");
        QVERIFY2(saved.contains("ShowAllObjects=0"), saved.constData());
        QVERIFY2(saved.contains("ShowInfoTip=1"), saved.constData());
    }
};

QTEST_MAIN(TestFolderOptions)
#include "tst_folderoptions.moc"
