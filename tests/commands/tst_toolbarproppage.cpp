/*
 * Checks the page that edits the user's toolbar buttons. Input goes into the name field, the
 * command editor and the icon, a button carries it into the frame's command store, and the tests
 * read both the store and the page's list. The toolbar itself is a separate step: it follows the
 * store only when its own update button is pressed. The icon dialog is replaced by a callback that
 * answers from three members of the test object, so no dialog has to be operated. Buttons are
 * looked up by their label, which makes the label texts part of what is tested.
 */
#include "app/CMainFrame.h"
#include "bars/CCommandToolBar.h"
#include "commands/CCommandListEditor.h"
#include "commands/CToolBarPropPage.h"
#include "commands/CToolCommandListCtrl.h"
#include "commands/CToolCommandManager.h"
#include "shellkit/CZEdit.h"
#include "support/CFakeViewFactory.h"
#include "support/CIconFixtures.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestToolBarPropPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void separatorRow();
    void iconDialog();
    void addNeedsNameAndCommands_data();
    void addNeedsNameAndCommands();
    void addAndUpdateCarryTheIcon();
    void selectingShowsTheEntry();
    void rebuildsTheToolBar();

private:
    // The store belongs to the frame, so the reference is valid only between init() and cleanup().
    CToolCommandManager &Store() const { return m_frame->ToolCommands(); }
    QString IconPath() const { return m_icons.filePath(QStringLiteral("icon.png")); }

    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
    // Unlike the members above, this folder lives as long as the test object; init() writes the
    // icon into it again before each test.
    QTemporaryDir m_icons;
    // What the icon dialog answers: ok, file, index.
    bool m_iconOk = false;
    QString m_iconFile;
    QString m_iconIndex;
};

void TestToolBarPropPage::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
    // Starts from an empty store, so the sizes and positions in the tests count only what they
    // add.
    Store().RemoveAll();
    QFile png(IconPath());
    QVERIFY(png.open(QIODevice::WriteOnly));
    // A real image is needed, because the tests check that the icon button shows a non-null icon.
    png.write(CIconFixtures::Png(16));
    png.close();
    // The callback reads the members when it is called, not when it is installed, so a test can
    // change the answer between two clicks.
    CToolBarPropPage::SetIconChooser([this](QWidget *, QString &file, QString &index) {
        file = m_iconFile;
        index = m_iconIndex;
        return m_iconOk;
    });
}

void TestToolBarPropPage::cleanup()
{
    // The chooser is static and captures this object, so it is removed here and does not outlast
    // the test.
    CToolBarPropPage::SetIconChooser({});
    m_frame.reset();
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

void TestToolBarPropPage::separatorRow()
{
    CToolBarPropPage page;
    page.Button(QStringLiteral("|"))->click();
    // A separator needs neither a name nor a command: the fields are still empty and one entry is
    // stored all the same.
    QCOMPARE(Store().GetSize(), 1);
    QVERIFY(Store().GetAt(0)->IsSeparator());
    QCOMPARE(page.ToolCommandList()->topLevelItemCount(), 1);
    QCOMPARE(page.ToolCommandList()->topLevelItem(0)->text(0), QStringLiteral("|"));
}

void TestToolBarPropPage::iconDialog()
{
    CToolBarPropPage page;
    m_iconOk = true;
    m_iconFile = IconPath();
    m_iconIndex = QStringLiteral("0");
    page.IconButton()->click();
    QCOMPARE(page.IconFile(), IconPath());
    QCOMPARE(page.IconIndex(), QStringLiteral("0"));
    QVERIFY(!page.IconButton()->icon().isNull());
    // Cancelled: no icon at all, whatever the dialog held.
    m_iconOk = false;
    page.IconButton()->click();
    QVERIFY(page.IconFile().isEmpty());
    QVERIFY(page.IconIndex().isEmpty());
    QVERIFY(page.IconButton()->icon().isNull());
}

void TestToolBarPropPage::addNeedsNameAndCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("commands");
    // Each row meets one condition and breaks the other: a command without a name here, a name
    // without a usable command below.
    QTest::newRow("no name") << "" << QStringList{QStringLiteral("View:Copy")};
    // One space is not an empty string, so this row shows that blank text does not count as a
    // command.
    QTest::newRow("blank commands") << "n" << QStringList{QStringLiteral(" ")};
}

void TestToolBarPropPage::addNeedsNameAndCommands()
{
    QFETCH(QString, name);
    QFETCH(QStringList, commands);
    CToolBarPropPage page;
    page.NameField()->setText(name);
    page.CommandEditor()->SetCommands(commands);
    page.Button(QStringLiteral("追加"))->click();
    QCOMPARE(Store().GetSize(), 0);
}

void TestToolBarPropPage::addAndUpdateCarryTheIcon()
{
    CToolBarPropPage page;
    page.SetIcon(IconPath(), QStringLiteral("0"));
    page.NameField()->setText(QStringLiteral("コピー"));
    // The leading empty line is dropped on adding: two lines go in, and the stored list holds only
    // View:Copy.
    page.CommandEditor()->SetCommands({QString(), QStringLiteral("View:Copy")});
    page.Button(QStringLiteral("追加"))->click();
    // A second entry, so that the update below can be seen to change row 0 and leave its neighbour
    // alone.
    page.Button(QStringLiteral("|"))->click();
    QCOMPARE(Store().GetSize(), 2);
    QCOMPARE(Store().GetAt(0)->m_name, QStringLiteral("コピー"));
    QCOMPARE(Store().GetAt(0)->m_commands, QStringList{QStringLiteral("View:Copy")});
    QCOMPARE(Store().GetAt(0)->m_iconFile, IconPath());

    // The current row is the one that the update button will overwrite. Selecting also loads that
    // entry into the fields, so the new values are set afterwards.
    page.ToolCommandList()->setCurrentItem(page.ToolCommandList()->topLevelItem(0));
    // An empty file and index take the icon off the entry; the old one is not kept.
    page.SetIcon(QString(), QString());
    page.NameField()->setText(QStringLiteral("貼り付け"));
    page.CommandEditor()->SetCommands({QStringLiteral("View:Paste")});
    page.Button(QStringLiteral("更新"))->click();
    // Still two entries: updating replaces in place and does not append.
    QCOMPARE(Store().GetSize(), 2);
    QCOMPARE(Store().GetAt(0)->m_name, QStringLiteral("貼り付け"));
    QVERIFY(Store().GetAt(0)->m_iconFile.isEmpty());
    QVERIFY(Store().GetAt(1)->IsSeparator());
}

void TestToolBarPropPage::selectingShowsTheEntry()
{
    // Added before the page is constructed, so the page's list has a row for it from the start.
    Store().Add({QStringLiteral("上へ"), {QStringLiteral("View:UpOneLevel")}, IconPath(),
        QStringLiteral("0")});
    CToolBarPropPage page;
    page.ToolCommandList()->setCurrentItem(page.ToolCommandList()->topLevelItem(0));
    QCOMPARE(page.NameField()->text(), QStringLiteral("上へ"));
    QCOMPARE(page.CommandEditor()->Commands(), QStringList{QStringLiteral("View:UpOneLevel")});
    QCOMPARE(page.IconFile(), IconPath());
    QVERIFY(!page.IconButton()->icon().isNull());
}

void TestToolBarPropPage::rebuildsTheToolBar()
{
    CToolBarPropPage page;
    page.NameField()->setText(QStringLiteral("コピー"));
    page.CommandEditor()->SetCommands({QStringLiteral("View:Copy")});
    page.Button(QStringLiteral("追加"))->click();
    // Adding changes the store alone, so the toolbar has no button until it is told to rebuild.
    QCOMPARE(m_frame->CommandToolBar()->Buttons().size(), 0);
    page.Button(QStringLiteral("ツールバー更新"))->click();
    QCOMPARE(m_frame->CommandToolBar()->Buttons().size(), 1);
}

QTEST_MAIN(TestToolBarPropPage)
#include "tst_toolbarproppage.moc"
