/*
 * Checks how toolbar commands are stored, filtered and edited, from the ini file up to the two
 * list widgets. The manager loads numbered keys from the ToolBar section and writes the whole
 * section back; these tests compare exact bytes, because the neighbouring sections must survive.
 * The candidate list offers command names with descriptions and needs a live main frame, which
 * FrameFixture supplies to the tests that want one. The command list edits a manager passed to it,
 * so its tests compare rows and manager side by side. Dump() and Rows() flatten both into string
 * lists for that.
 */
#include "app/CMainFrame.h"
#include "commands/CCommandCandidateListCtrl.h"
#include "commands/CToolCommandListCtrl.h"
#include "commands/CToolCommandManager.h"
#include "platform/CIniFile.h"
#include "support/CFakeViewFactory.h"
#include "support/CIconFixtures.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>

class TestToolCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void load_data();
    void load();
    void saveWritesInOrderAndRenumbers();
    void saveAfterDeletingAllRemovesOnlyTheSection();
    void unchangedSaveLeavesTheFile();
    void failedSaveKeepsTheFile();
    void matcher_data();
    void matcher();
    void candidatesFilterAndDescribe();
    void candidateSortSurvivesRefills();
    void candidatesNeedTheFrame();
    void listEdits();
    void moveAtTheEndsChangesNothing();

private:
    // Returns the raw bytes, so that line endings and spacing are compared as well.
    QByteArray ReadFile() const;
    void WriteFile(const QByteArray &bytes) const;
    static QStringList Dump(const CToolCommandManager &manager);
    static QStringList Rows(const QTreeWidget &list, int column);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestToolCommands::init()
{
    // A new folder for each test; the ini file does not exist until a test or a save creates it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath("Kestrune.ini");
}

void TestToolCommands::cleanup()
{
    // The hook is static. A failed check leaves a test early, before it can remove its own hook,
    // and the next test's saves would then be affected.
    CIniFile::SetWriteHook({});
    m_dir.reset();
}

QByteArray TestToolCommands::ReadFile() const
{
    QFile f(m_path);
    // The marker tells a file that is absent from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestToolCommands::WriteFile(const QByteArray &bytes) const
{
    QFile f(m_path);
    // On failure this returns from the helper only: the test is marked as failed but its remaining
    // steps still run.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One string per command: name, icon file, icon index and commands, joined by "|", with "+"
// between the commands. A separator has "|" as both its name and its only command, with two empty
// fields between them, so it comes out as five bars.
QStringList TestToolCommands::Dump(const CToolCommandManager &manager)
{
    QStringList out;
    for (int i = 0; i < manager.GetSize(); ++i) {
        const CToolCommand *c = manager.GetAt(i);
        out.append(
            QStringList{c->m_name, c->m_iconFile, c->m_iconIndex, c->m_commands.join(u'+')}.join(
                u'|'));
    }
    return out;
}

QStringList TestToolCommands::Rows(const QTreeWidget &list, int column)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out.append(list.topLevelItem(i)->text(column));
    return out;
}

void TestToolCommands::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("loaded");
    // Missing icon keys load as empty strings, as the third entry shows: "Up|||View:Up".
    QTest::newRow("separator with its list survives")
        << QByteArray("[ToolBar]\nName_0=Copy\nIconFile_0=/i.ico\nIconIndex_0=2\n"
                      "Command_0=View:Copy,View:Paste\nName_1=|\nCommand_1=|\nName_2=Up\n"
                      "Command_2=View:Up\n")
        << QStringList{"Copy|/i.ico|2|View:Copy+View:Paste", "|||||", "Up|||View:Up"};
    // An entry without commands ends the list, even a separator: Name_1 has no Command_1, so B at
    // number 2 is not reached.
    QTest::newRow("separator without a list stops the load")
        << QByteArray("[ToolBar]\nName_0=A\nCommand_0=a\nName_1=|\nName_2=B\nCommand_2=b\n")
        << QStringList{"A|||a"};
    // Numbers must run on without a break. Name_1 is missing, so loading ends after A although
    // Name_2 is there.
    QTest::newRow("a gap stops the load")
        << QByteArray("[ToolBar]\nName_0=A\nCommand_0=a\nName_2=B\nCommand_2=b\n")
        << QStringList{"A|||a"};
    // A file without the section is no error: loading succeeds with no commands, and keys of the
    // same name in another section are ignored.
    QTest::newRow("no section") << QByteArray("[Other]\nName_0=A\nCommand_0=a\n") << QStringList{};
}

void TestToolCommands::load()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, loaded);
    WriteFile(file);
    CToolCommandManager manager;
    QVERIFY(manager.LoadToolCommands(m_path));
    QCOMPARE(Dump(manager), loaded);
    // What was loaded comes back from a save unchanged.
    QVERIFY(manager.SaveToolCommands(m_path));
    // A second manager, so the comparison rests on the file and not on what the first one still
    // holds in memory.
    CToolCommandManager again;
    QVERIFY(again.LoadToolCommands(m_path));
    QCOMPARE(Dump(again), loaded);
}

void TestToolCommands::saveWritesInOrderAndRenumbers()
{
    // The old section stands between two others, to show what happens to both sides when it is
    // replaced.
    WriteFile("[Before]\nk=1\n[ToolBar]\nName_0=old\nCommand_0=x\n[After]\nk=2\n");
    CToolCommandManager manager;
    manager.Add(CToolCommand("A", {"View:Copy", "View:Paste"}, "/p/a.png", "abc"));
    manager.Add(CToolCommand::Separator());
    QVERIFY(manager.SaveToolCommands(m_path));
    // The new section goes to the end after a blank line, and the other two close up. Numbering
    // starts at 0 again, the old entry is gone, and all four keys are written even where the value
    // is empty.
    QCOMPARE(ReadFile(),
        QByteArray("[Before]\nk=1\n[After]\nk=2\n\n[ToolBar]\nName_0=A\nIconFile_0=/p/a.png\n"
                   "IconIndex_0=abc\nCommand_0=View:Copy,View:Paste\nName_1=|\nIconFile_1=\n"
                   "IconIndex_1=\nCommand_1=|\n"));
    // The index is stored as text, so "abc" reaches the file unchanged; only its numeric reading
    // falls back to 0.
    QCOMPARE(manager.GetAt(0)->IconIndexNumber(), 0);
}

void TestToolCommands::saveAfterDeletingAllRemovesOnlyTheSection()
{
    // The comment, the CRLF endings, the spaces around "=" and the quotes would all be lost if the
    // file were parsed and written anew, so comparing the bytes shows that the rest is left as it
    // was.
    const QByteArray before = "; kept\r\n[Before]\r\nk = 1\r\n";
    const QByteArray after = "[After]\r\nk=\"2\"\r\n";
    WriteFile(before + "[ToolBar]\r\nName_0=A\r\nCommand_0=a\r\n" + after);
    CToolCommandManager manager;
    QVERIFY(manager.LoadToolCommands(m_path));
    QCOMPARE(manager.GetSize(), 1);
    // Emptied by deleting, after a load: saving an empty manager removes the section, heading
    // included.
    QVERIFY(manager.RemoveAt(0));
    QVERIFY(manager.SaveToolCommands(m_path));
    QCOMPARE(ReadFile(), before + after);
    // Nothing to write and nothing there: the file is not created.
    QFile::remove(m_path);
    QVERIFY(manager.SaveToolCommands(m_path));
    QVERIFY(!QFile::exists(m_path));
}

void TestToolCommands::unchangedSaveLeavesTheFile()
{
    // Holds all four keys in the order in which a save writes them, so a save would produce the
    // same section. Its place before [After] shows whether it was rewritten, since rewriting moves
    // it to the end.
    const QByteArray file = "[ToolBar]\nName_0=A\nIconFile_0=\nIconIndex_0=1\nCommand_0=a,b\n"
                            "[After]\nk=2\n";
    WriteFile(file);
    CToolCommandManager manager;
    QVERIFY(manager.LoadToolCommands(m_path));
    // This hook makes a write fail. A save that still succeeds has therefore not tried to write.
    CIniFile::SetWriteHook([](const QString &) { return false; });
    QVERIFY(manager.SaveToolCommands(m_path));
    CIniFile::SetWriteHook({});
    QCOMPARE(ReadFile(), file);
    // A change rewrites the section.
    manager.GetAt(0)->m_iconIndex = "2";
    QVERIFY(manager.SaveToolCommands(m_path));
    // The section now ends the file, where [After] stood before.
    QVERIFY(ReadFile().endsWith("IconIndex_0=2\nCommand_0=a,b\n"));
}

void TestToolCommands::failedSaveKeepsTheFile()
{
    const QByteArray old = "[ToolBar]\nName_0=A\nCommand_0=a\n";
    WriteFile(old);
    CToolCommandManager manager;
    manager.Add(CToolCommand("B", {"b"}, {}, {}));
    // The refused write must be reported as false and must leave the old file whole, not cut
    // short.
    CIniFile::SetWriteHook([](const QString &) { return false; });
    QVERIFY(!manager.SaveToolCommands(m_path));
    CIniFile::SetWriteHook({});
    QCOMPARE(ReadFile(), old);
    // A name with a line break cannot be stored: nothing is written.
    manager.Add(CToolCommand("C\nName_9=x", {"c"}, {}, {}));
    QVERIFY(!manager.SaveToolCommands(m_path));
    QCOMPARE(ReadFile(), old);
}

void TestToolCommands::matcher_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    // A filter needs no wildcards to match in the middle of a name.
    QTest::newRow("inside, case ignored") << "copy"
                                          << "View:Copy" << true;
    QTest::newRow("upper filter") << "VIEW:C"
                                  << "View:Copy" << true;
    QTest::newRow("absent") << "paste"
                            << "View:Copy" << false;
    QTest::newRow("empty matches all") << ""
                                       << "GroupTab:Close" << true;
    QTest::newRow("empty matches empty") << ""
                                         << "" << true;
    // "?" stands for the i. The pattern covers only "View", so wildcard filters too match a part
    // of the name.
    QTest::newRow("? one character") << "V?ew"
                                     << "View:Copy" << true;
    // "?" takes exactly one character, so it cannot match an empty name, while an empty filter
    // can.
    QTest::newRow("? needs a character") << "?"
                                         << "" << false;
    // The brackets must appear in the name themselves, as they do in "Tab[a]".
    QTest::newRow("[ is literal") << "[a]"
                                  << "Tab[a]" << true;
    // Read as a character class, "[a]" would match "a"; taken literally, it does not.
    QTest::newRow("[ is no class") << "[a]"
                                   << "a" << false;
    // "*" spans "iew:Cop" here, colon included.
    QTest::newRow("* inside") << "v*y"
                              << "View:Copy" << true;
}

void TestToolCommands::matcher()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(CCommandCandidateListCtrl::MatchesFilter(filter, name), matches);
}

namespace {

// Builds a frame and a description file for the tests that need them; the others run without a
// frame. The frame is declared last and so destroyed first, while the factory it points to still
// exists.
struct FrameFixture
{
    CTestProgramFolder program;
    CMessageRecorder messages;
    CFakeViewFactory factory;
    std::unique_ptr<CMainFrame> frame;
    FrameFixture()
    {
        frame = std::make_unique<CMainFrame>(&factory);
        // qFatal() ends the program. QVERIFY would merely return from the constructor and let the
        // test go on with a half-built fixture.
        if (!frame->Create())
            qFatal("frame creation failed");
        // Written after the frame is created and still seen by the lists, so the descriptions are
        // read later than Create(). The file closes when the constructor ends, which puts the text
        // on disk before a list asks for it.
        QFile f(program.SettingsFolder() + "KR_Command.ini");
        if (!f.open(QIODevice::WriteOnly))
            qFatal("no KR_Command.ini");
        f.write("[Description]\nView:Copy=コピー\nb=Bee\n");
    }
};

} // namespace

void TestToolCommands::candidatesFilterAndDescribe()
{
    FrameFixture fixture;
    CCommandCandidateListCtrl list;
    // By default the frame's catalogue is offered.
    QVERIFY(list.FillCandidates());
    QVERIFY(list.Candidates().contains("GroupTab:Close"));
    QCOMPARE(list.topLevelItemCount(), list.Candidates().size());
    // Replaces the frame's catalogue with names of the test's own. They are given out of order,
    // and View:Paste has no description in the file.
    list.SetCandidates({"View:Paste", "View:Copy", "b"});
    // Upper case on purpose: the filter ignores case here as it does in the matcher.
    list.SetFilter("COPY");
    QVERIFY(list.FillCandidates());
    QCOMPARE(Rows(list, 0), QStringList{"View:Copy"});
    QCOMPARE(Rows(list, 1), QStringList{"コピー"});
    QCOMPARE(list.headerItem()->text(0), QStringLiteral("コマンド"));
    QCOMPARE(list.headerItem()->text(1), QStringLiteral("説明"));
    list.topLevelItem(0)->setSelected(true);
    QCOMPARE(list.SelectedCommand(), QStringLiteral("View:Copy"));
    QCOMPARE(list.SelectedDescription(), QStringLiteral("コピー"));
    list.SetFilter("");
    QVERIFY(list.FillCandidates());
    // Rows are in name order, View:Copy, View:Paste, b, so the empty text in the middle belongs to
    // View:Paste.
    QCOMPARE(Rows(list, 1), (QStringList{"コピー", "", "Bee"}));
}

void TestToolCommands::candidateSortSurvivesRefills()
{
    FrameFixture fixture;
    CCommandCandidateListCtrl list;
    list.SetCandidates({"b", "View:Copy", "a", "C"});
    QVERIFY(list.FillCandidates());
    // Character codes: upper case before lower case.
    QCOMPARE(Rows(list, 0), (QStringList{"C", "View:Copy", "a", "b"}));
    // Column 0 is already the sort column, ascending, so asking for it again reverses the order.
    list.SortBy(0);
    QCOMPARE(Rows(list, 0), (QStringList{"b", "a", "View:Copy", "C"}));
    QCOMPARE(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Filling builds the rows anew and must keep the reversed order instead of going back to
    // ascending.
    QVERIFY(list.FillCandidates());
    QCOMPARE(Rows(list, 0), (QStringList{"b", "a", "View:Copy", "C"}));
    // Another column starts ascending; empty descriptions first.
    list.SortBy(1);
    QCOMPARE(Rows(list, 1), (QStringList{"", "", "Bee", "コピー"}));
    QCOMPARE(list.header()->sortIndicatorSection(), 1);
    QCOMPARE(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // C has no description and View:Copy has one, so C comes first. Sorting by name would give the
    // same two rows in the same order, which is why the column and direction are checked
    // separately.
    list.SetFilter("c");
    QVERIFY(list.FillCandidates());
    QCOMPARE(Rows(list, 0), (QStringList{"C", "View:Copy"}));
    QCOMPARE(list.SortColumn(), 1);
    QVERIFY(list.SortAscending());
}

// Without a frame the list cannot be filled, even with its own candidates set: the call returns
// false, reports one message and adds no rows.
void TestToolCommands::candidatesNeedTheFrame()
{
    CMessageRecorder messages;
    CCommandCandidateListCtrl list;
    list.SetCandidates({"a"});
    QVERIFY(!list.FillCandidates());
    QCOMPARE(messages.Texts(), QStringList{"MainFrame is not created"});
    QCOMPARE(list.topLevelItemCount(), 0);
}

void TestToolCommands::listEdits()
{
    const QString icon = m_dir->filePath("i.png");
    QFile f(icon);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(CIconFixtures::Png(16));
    f.close();
    CToolCommandManager manager;
    CToolCommandListCtrl list(manager);
    // The empty command in the middle is left out, and the other two are shown in one cell with
    // two spaces between them.
    list.AddToolCommand("A", {"View:Copy", "", "View:Paste"}, icon, "0");
    // A newly added row becomes the selected one; the separator below does the same.
    QCOMPARE(list.SelectedPosition(), 0);
    QCOMPARE(list.topLevelItem(0)->text(1), QStringLiteral("View:Copy  View:Paste"));
    QVERIFY(!list.topLevelItem(0)->icon(0).isNull());
    list.AddSeparator();
    QCOMPARE(list.SelectedPosition(), 1);
    QCOMPARE(Dump(manager)[1], QStringLiteral("|||||"));
    // An icon file that does not exist is accepted: the row just shows no icon, and the path stays
    // in the entry.
    const QString missing = m_dir->filePath("missing.ico");
    list.AddToolCommand("C", {"c"}, missing, "");
    QVERIFY(list.topLevelItem(2)->icon(0).isNull());
    QCOMPARE(Rows(list, 0), (QStringList{"A", "|", "C"}));

    QVERIFY(list.UpdateToolCommand(0, "A2", {"x"}, QString(), QString()));
    QCOMPARE(list.SelectedPosition(), 0);
    QCOMPARE(Dump(manager), (QStringList{"A2|||x", "|||||", "C|" + missing + "||c"}));
    QCOMPARE(Rows(list, 0), (QStringList{"A2", "|", "C"}));
    // With three entries the valid positions are 0 to 2, so 3 is refused.
    QVERIFY(!list.UpdateToolCommand(3, "D", {"d"}, QString(), QString()));

    // The selection follows the moved entry: A2 goes from 0 to 1 and so does the selected
    // position.
    QVERIFY(list.MoveDown(0));
    QCOMPARE(list.SelectedPosition(), 1);
    QCOMPARE(Rows(list, 0), (QStringList{"|", "A2", "C"}));
    // C moves from 2 to 1 and passes A2, which drops to the last row.
    QVERIFY(list.MoveUp(2));
    QCOMPARE(list.SelectedPosition(), 1);
    QCOMPARE(Rows(list, 0), (QStringList{"|", "C", "A2"}));

    // The last row goes: the one before it is selected; a middle row: the next.
    QVERIFY(list.DeleteToolCommand(2));
    // Row 2 was the last of three, so the selection falls back to row 1.
    QCOMPARE(list.SelectedPosition(), 1);
    QVERIFY(list.DeleteToolCommand(0));
    // The row after the deleted one has moved up into its place, so the position stays 0 but now
    // means C.
    QCOMPARE(list.SelectedPosition(), 0);
    QCOMPARE(Dump(manager), QStringList{"C|" + missing + "||c"});
    QVERIFY(list.DeleteToolCommand(0));
    // With no rows left the position is -1, and a further delete is refused.
    QCOMPARE(list.SelectedPosition(), -1);
    QVERIFY(!list.DeleteToolCommand(0));
}

void TestToolCommands::moveAtTheEndsChangesNothing()
{
    CToolCommandManager manager;
    manager.Add(CToolCommand("A", {"a"}, {}, {}));
    manager.Add(CToolCommand("B", {"b"}, {}, {}));
    CToolCommandListCtrl list(manager);
    // The entries went into the manager directly and not through the list, so the rows are filled
    // from it here.
    list.FillToolCommands();
    // Row 0 has nothing above it and row 1, the last, nothing below. Both moves return false and
    // do not wrap round.
    QVERIFY(!list.MoveUp(0));
    QVERIFY(!list.MoveDown(1));
    QCOMPARE(Dump(manager), (QStringList{"A|||a", "B|||b"}));
    QCOMPARE(Rows(list, 0), (QStringList{"A", "B"}));
}

QTEST_MAIN(TestToolCommands)
#include "tst_toolcommands.moc"
