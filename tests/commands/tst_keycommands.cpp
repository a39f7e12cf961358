/*
 * Tests the store that maps key strings such as "Ctrl+W" to named bindings, where a binding holds
 * a list of commands. Data flows through an ini file and back: a test fills a store by hand or
 * from bytes on disk, saves it, loads the result into a fresh store and compares the two as text.
 * Running a key or a command list goes through a recording dispatcher, so the tests see what was
 * sent and in which order. The popup menu and the file write are replaced by static hooks, which
 * outlive a single test and are therefore cleared in cleanup().
 */
#include "commands/CKeyCommandManager.h"
#include "commands/ICommandDispatcher.h"
#include "platform/CIniFile.h"
#include "platform/CPopupMenu.h"
#include "shellkit/CMenuCommand.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// Records each command and answers 1 for those listed as handled.
class CRecordingDispatcher : public ICommandDispatcher
{
public:
    QStringList handled;
    // Holds unhandled and empty commands too, in call order, so a test can tell "was sent" from
    // "was accepted".
    QStringList ran;
    int DispatchCommand(const QString &command) override
    {
        ran.append(command);
        return handled.contains(command) ? 1 : 0;
    }
};

// The store as text: "key|name|cmd;cmd" per binding, keys in code order.
QStringList Dump(const CKeyCommandManager &store)
{
    // A key whose array is empty adds no line, so this text cannot tell such a key from one that
    // was never added. Tests that care about the difference ask FindKeyArray() or IsBound().
    QStringList lines;
    for (const QString &key : store.Keys()) {
        const CKeyCommandArray *array = store.FindKeyArray(key);
        for (int i = 0; i < array->GetSize(); ++i)
            lines.append(key + u'|' + array->GetAt(i)->Name() + u'|'
                + array->GetAt(i)->Commands().join(u';'));
    }
    return lines;
}

QByteArray ReadFile(const QString &path)
{
    // A file that cannot be opened reads as empty, so a comparison with non-empty bytes also fails
    // when the file has gone.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper only. On failure the test is marked as failed, but its
    // caller carries on without the file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestKeyCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadThenSave_data();
    void loadThenSave();
    void saveJoinsCommands_data();
    void saveJoinsCommands();
    void sectionsAreWrittenInCodeOrder();
    void emptyArrayLeavesNoSectionAndEmptyStoreNoFile();
    void failedSaveKeepsTheOldFile();
    void textsThatWouldInjectAreRefused();
    void unloadableBindingDoesNotHideTheNextOnes();
    void longTextsRoundTripWhole();
    void loadAddsToTheStore();
    void runKeyString_data();
    void runKeyString();
    void choiceMenuListsBindingsInOrder();
    void runCommandListRunsEveryCommand();
    void bindingLabel();
    void removingTheLastBindingUnbinds();
    void menuCommandTable();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only a path: init() creates the directory but not the file, so a test that writes nothing
    // starts with a missing file.
    QString m_path;
};

void TestKeyCommands::init()
{
    // Qt Test runs init() before each data row as well, so rows never see each other's files.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("KR_KEY.ini"));
}

void TestKeyCommands::cleanup()
{
    // Runs after a failed test too, where an early return skips the rest of the body. Some hooks
    // capture locals of the test by reference, so leaving one installed would let a later test
    // call into dead variables.
    CPopupMenu::SetHook({});
    CIniFile::SetWriteHook({});
    m_dir.reset();
}

void TestKeyCommands::loadThenSave_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QStringList>("reloaded"); // after a save and a fresh load

    // Because an empty list is the marker, a row cannot say "loads something, but reloads as
    // nothing".
    const QStringList same; // marker: the reload equals the load
    QTest::newRow("inner empty item kept") << QByteArray("[Ctrl+W]\nName_0=n\nCommand_0=a,,b\n")
                                           << QStringList{"Ctrl+W|n|a;;b"} << same;
    QTest::newRow("trailing empty item dropped")
        << QByteArray("[Ctrl+W]\nName_0=n\nCommand_0=a,\n") << QStringList{"Ctrl+W|n|a"} << same;
    // The load keeps the empty first item, giving "" and "a". Saving writes that list as "a"
    // without a leading comma, so the second load finds one command.
    QTest::newRow("leading empty item vanishes on save")
        << QByteArray("[Ctrl+W]\nName_0=n\nCommand_0=,a\n") << QStringList{"Ctrl+W|n|;a"}
        << QStringList{"Ctrl+W|n|a"};
    QTest::newRow("gap at index 1 ends the section")
        << QByteArray("[F5]\nName_0=x\nCommand_0=a\nName_2=y\nCommand_2=b\n")
        << QStringList{"F5|x|a"} << same;
    // Loading stops at the first index without a usable name and command. Here that is index 0, so
    // the complete pair at index 1 is not read either.
    QTest::newRow("empty Command_0 ends the section")
        << QByteArray("[F5]\nName_0=x\nCommand_0=\nName_1=y\nCommand_1=b\n") << QStringList()
        << same;
    QTest::newRow("empty Name_1 ends the section")
        << QByteArray("[F5]\nName_0=x\nCommand_0=a\nName_1=\nCommand_1=b\nName_2=z\nCommand_2=c\n")
        << QStringList{"F5|x|a"} << same;
    // The expected order is by character code, not file order: 'A' (65) sorts before 'a' (97),
    // although the lower-case section comes first in the file.
    QTest::newRow("sections differing in case are two keys")
        << QByteArray("[Ctrl+a]\nName_0=lower\nCommand_0=l\n[Ctrl+A]\nName_0=upper\nCommand_0=u\n")
        << QStringList{"Ctrl+A|upper|u", "Ctrl+a|lower|l"} << same;
    QTest::newRow("slash, comma and arrows as section names")
        << QByteArray("[Ctrl+/]\nName_0=s\nCommand_0=View:Copy\n[Ctrl+,]\nName_0=c\nCommand_0="
                      "View:Cut\n[\xe2\x86\x91\xe2\x86\x93]\nName_0=\xe4\xb8\x8a\xe3\x81\xb8\n"
                      "Command_0=View:UpOneLevel,FolderTab:Close\n")
        << QStringList{"Ctrl+,|c|View:Cut", "Ctrl+/|s|View:Copy",
               QString::fromUtf8("↑↓|上へ|View:UpOneLevel;FolderTab:Close")}
        << same;
    QTest::newRow("two bindings of one key")
        << QByteArray("[Ctrl+W]\nName_0=one\nCommand_0=a\nName_1=two\nCommand_1=b,c\n")
        << QStringList{"Ctrl+W|one|a", "Ctrl+W|two|b;c"} << same;
    // A null byte array means that no file is written at all. Loading must still succeed and leave
    // the store empty.
    QTest::newRow("missing file") << QByteArray() << QStringList() << same;
}

void TestKeyCommands::loadThenSave()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, reloaded);
    // isNull(), not isEmpty(): an empty but non-null array would still create a file of zero
    // length.
    if (!file.isNull())
        WriteFile(m_path, file);
    CKeyCommandManager store;
    QVERIFY(store.LoadKeyCommands(m_path));
    QCOMPARE(Dump(store), loaded);

    // Saving to a second path keeps the reload from reading the input file again and passing by
    // accident.
    const QString saved = m_dir->filePath(QStringLiteral("saved.ini"));
    QVERIFY(store.SaveKeyCommands(saved));
    CKeyCommandManager again;
    QVERIFY(again.LoadKeyCommands(saved));
    QCOMPARE(Dump(again), reloaded.isEmpty() && !loaded.isEmpty() ? loaded : reloaded);
}

void TestKeyCommands::saveJoinsCommands_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("value");
    // Only the leading empty item loses its comma; inner and trailing ones keep theirs. The
    // trailing one is still lost later, since "a," loads as the single command "a".
    QTest::newRow("empty first") << QStringList{"", "a"} << "a";
    QTest::newRow("empty inner") << QStringList{"a", "", "b"} << "a,,b";
    QTest::newRow("empty last") << QStringList{"a", ""} << "a,";
    QTest::newRow("one") << QStringList{"FolderTab:Close"} << "FolderTab:Close";
}

void TestKeyCommands::saveJoinsCommands()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, value);
    CKeyCommandManager store;
    // Commands() gives access to the list inside the stored binding, so the assignment changes the
    // store itself. The tests use this form throughout to fill bindings.
    store.AddKeyCommand(store.FindOrAddKeyArray("Ctrl+W"), "n")->Commands() = commands;
    QVERIFY(store.SaveKeyCommands(m_path));
    CIniFile ini;
    QVERIFY(ini.Load(m_path));
    QCOMPARE(ini.Value("Ctrl+W", "Command_0"), value);
    QCOMPARE(CKeyCommandManager::JoinCommands(commands), value);
}

void TestKeyCommands::sectionsAreWrittenInCodeOrder()
{
    CKeyCommandManager store;
    // Added in an order unlike the expected one, so keeping insertion order would fail. "Ctrl+W"
    // must come before "Ctrl+a" because 'W' is 87 and 'a' is 97; an order that ignores case would
    // swap them.
    for (const char *key : {"↑↓", "Shift+Ctrl+C", "F5", "Ctrl+W", "Ctrl+a", "Alt+Z"})
        store.AddKeyCommand(store.FindOrAddKeyArray(QString::fromUtf8(key)), "n")->Commands()
            = QStringList{"View:Copy"};
    QVERIFY(store.SaveKeyCommands(m_path));
    CIniFile ini;
    QVERIFY(ini.Load(m_path));
    QCOMPARE(ini.SectionNames(),
        (QStringList{"Alt+Z", "Ctrl+W", "Ctrl+a", "F5", "Shift+Ctrl+C", QString::fromUtf8("↑↓")}));
}

void TestKeyCommands::emptyArrayLeavesNoSectionAndEmptyStoreNoFile()
{
    CKeyCommandManager store;
    store.AddKeyCommand(store.FindOrAddKeyArray("F5"), "n")->Commands() = QStringList{"a"};
    // Creates the array without a binding. It stays in the store but must not become a section.
    store.FindOrAddKeyArray("F6");
    QVERIFY(store.SaveKeyCommands(m_path));
    CIniFile ini;
    QVERIFY(ini.Load(m_path));
    QCOMPARE(ini.SectionNames(), QStringList{"F5"});

    CKeyCommandArray *array = store.FindKeyArray("F5");
    // The store now holds only empty arrays. The file from the first save still exists, so the
    // next save has to remove it, not merely skip writing.
    QVERIFY(store.RemoveKeyCommand(array, array->GetAt(0)));
    QVERIFY(store.SaveKeyCommands(m_path));
    QVERIFY(!QFile::exists(m_path));
}

void TestKeyCommands::failedSaveKeepsTheOldFile()
{
    const QByteArray old("[F5]\nName_0=old\nCommand_0=View:Refresh\n");
    WriteFile(m_path, old);
    CKeyCommandManager store;
    store.AddKeyCommand(store.FindOrAddKeyArray("F6"), "new")->Commands() = QStringList{"b"};
    // A hook that returns false makes the write fail. It is removed before the second attempt,
    // which shows that a failed save leaves the store usable for a retry.
    CIniFile::SetWriteHook([](const QString &) { return false; });
    QVERIFY(!store.SaveKeyCommands(m_path));
    CIniFile::SetWriteHook({});
    QCOMPARE(ReadFile(m_path), old);
    QVERIFY(store.SaveKeyCommands(m_path));
    CKeyCommandManager again;
    QVERIFY(again.LoadKeyCommands(m_path));
    // The old F5 section is gone: a save replaces the whole file and does not merge with what was
    // there.
    QCOMPARE(Dump(again), QStringList{"F6|new|b"});
}

void TestKeyCommands::textsThatWouldInjectAreRefused()
{
    CKeyCommandManager store;
    // A "]" would close the section header early and a line break would start a new line in the
    // file, so such keys get a null array. An empty key is refused as well.
    QVERIFY(!store.FindOrAddKeyArray("Ctrl+]"));
    QVERIFY(!store.FindOrAddKeyArray("F5\n[F6"));
    QVERIFY(!store.FindOrAddKeyArray(QString()));
    CKeyCommandArray *array = store.FindOrAddKeyArray("F5");
    QVERIFY(array);
    // A refused name returns null and adds nothing, as the size check below confirms.
    QVERIFY(!store.AddKeyCommand(array, "a\nCommand_1=x"));
    QCOMPARE(array->GetSize(), 0);

    // A command list edited in place is checked when saving.
    const QByteArray old("[F5]\nName_0=old\nCommand_0=a\n");
    WriteFile(m_path, old);
    store.AddKeyCommand(array, "n")->Commands() = QStringList{"View:Copy\r\n[Evil]"};
    QVERIFY(!store.SaveKeyCommands(m_path));
    QCOMPARE(ReadFile(m_path), old);
}

void TestKeyCommands::unloadableBindingDoesNotHideTheNextOnes()
{
    CKeyCommandManager store;
    CKeyCommandArray *array = store.FindOrAddKeyArray("F5");
    store.AddKeyCommand(array, "first")->Commands() = QStringList{"a"};
    // Loading stops at an empty or missing Command_n, so writing this binding as index 1 would
    // hide "third". The save has to leave it out and number "third" as 1.
    store.AddKeyCommand(array, "no commands yet");
    store.AddKeyCommand(array, "third")->Commands() = QStringList{"c"};
    QVERIFY(store.SaveKeyCommands(m_path));
    CKeyCommandManager again;
    QVERIFY(again.LoadKeyCommands(m_path));
    QCOMPARE(Dump(again), (QStringList{"F5|first|a", "F5|third|c"}));
}

void TestKeyCommands::longTextsRoundTripWhole()
{
    // 1500 characters take 4500 bytes in UTF-8. The 400 joined commands come to 6289 characters:
    // 4800 for the fixed text, 1090 digits and 399 commas. A buffer of 4096 would cut either of
    // them.
    const QString name(1500, u'名');
    QStringList commands;
    for (int i = 0; i < 400; ++i)
        commands.append(QStringLiteral("View:Command%1").arg(i));
    QVERIFY(CKeyCommandManager::JoinCommands(commands).size() > 4095);
    CKeyCommandManager store;
    store.AddKeyCommand(store.FindOrAddKeyArray("F5"), name)->Commands() = commands;
    QVERIFY(store.SaveKeyCommands(m_path));
    CKeyCommandManager again;
    QVERIFY(again.LoadKeyCommands(m_path));
    const CKeyCommand *binding = again.FindKeyArray("F5")->GetAt(0);
    QCOMPARE(binding->Name(), name);
    QCOMPARE(binding->Commands(), commands);
}

void TestKeyCommands::loadAddsToTheStore()
{
    WriteFile(m_path, "[F5]\nName_0=file\nCommand_0=b\n");
    CKeyCommandManager store;
    store.AddKeyCommand(store.FindOrAddKeyArray("F5"), "mine")->Commands() = QStringList{"a"};
    QVERIFY(store.LoadKeyCommands(m_path));
    // Loading appends behind the bindings already held for the key and does not clear the store.
    // Loading the same file twice would therefore be expected to double its bindings, so reloads
    // in these tests use a fresh store.
    QCOMPARE(Dump(store), (QStringList{"F5|mine|a", "F5|file|b"}));
}

void TestKeyCommands::runKeyString_data()
{
    QTest::addColumn<int>("bindings");
    QTest::addColumn<int>("choice"); // menu item to choose, 0 dismisses
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<bool>("menuShown");
    QTest::newRow("unbound") << 0 << 0 << false << QStringList() << false;
    // Choice 0 would dismiss a menu if one opened, so the true result also shows that a single
    // binding runs directly.
    QTest::newRow("one binding, no menu") << 1 << 0 << true << QStringList{"c0"} << false;
    QTest::newRow("two, second chosen") << 2 << 2 << true << QStringList{"c1"} << true;
    QTest::newRow("two, dismissed") << 2 << 0 << false << QStringList() << true;
}

void TestKeyCommands::runKeyString()
{
    QFETCH(int, bindings);
    QFETCH(int, choice);
    QFETCH(bool, result);
    QFETCH(QStringList, ran);
    QFETCH(bool, menuShown);
    CRecordingDispatcher dispatcher;
    dispatcher.handled = QStringList{"c0", "c1"};
    CKeyCommandManager store;
    store.SetDispatcher(&dispatcher);
    if (bindings > 0) {
        CKeyCommandArray *array = store.FindOrAddKeyArray("Ctrl+W");
        for (int i = 0; i < bindings; ++i)
            store.AddKeyCommand(array, QStringLiteral("b%1").arg(i))->Commands()
                = QStringList{QStringLiteral("c%1").arg(i)};
    }
    bool shown = false;
    // Stands in for showing the menu: the returned action counts as the user's choice and null as
    // a dismissal. Choice 2 picks actions()[1], which is binding b1 with command c1.
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        shown = true;
        return choice > 0 ? menu.actions().value(choice - 1) : nullptr;
    });
    QCOMPARE(store.RunKeyString("Ctrl+W"), result);
    QCOMPARE(dispatcher.ran, ran);
    QCOMPARE(shown, menuShown);
    // Exact match only.
    QVERIFY(!store.RunKeyString("ctrl+w"));
}

void TestKeyCommands::choiceMenuListsBindingsInOrder()
{
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    CKeyCommandManager store;
    store.SetMenuOwner(&owner);
    CKeyCommandArray *array = store.FindOrAddKeyArray("F5");
    store.AddKeyCommand(array, "Tom & Jerry")->Commands() = QStringList{"a"};
    store.AddKeyCommand(array, "second")->Commands() = QStringList{"b"};
    QStringList texts;
    QList<int> ids;
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        for (QAction *action : menu.actions()) {
            texts.append(action->text());
            ids.append(action->data().toInt());
        }
        return nullptr;
    });
    QVERIFY(!store.RunKeyString("F5"));
    // A single "&" in menu text marks a mnemonic and would vanish from the display, so binding
    // names get it doubled. The ids count from 1 in binding order.
    QCOMPARE(texts, (QStringList{"Tom && Jerry", "second"}));
    QCOMPARE(ids, (QList<int>{1, 2}));
}

void TestKeyCommands::runCommandListRunsEveryCommand()
{
    CRecordingDispatcher dispatcher;
    dispatcher.handled = QStringList{"FolderTab:Close"};
    CKeyCommandManager store;
    store.SetDispatcher(&dispatcher);
    // One handled command is enough for true, even when a later one is refused, and a refusal does
    // not stop the list. An empty string is dispatched like any other command, while an empty list
    // gives false.
    QVERIFY(store.RunCommandList({"FolderTab:Close", "Favorite:Open"}));
    QCOMPARE(dispatcher.ran, (QStringList{"FolderTab:Close", "Favorite:Open"}));
    dispatcher.ran.clear();
    QVERIFY(!store.RunCommandList({"Favorite:Open", ""}));
    QCOMPARE(dispatcher.ran, (QStringList{"Favorite:Open", ""}));
    QVERIFY(!store.RunCommandList({}));
}

void TestKeyCommands::bindingLabel()
{
    CKeyCommandManager store;
    QCOMPARE(store.BindingLabel(QString::fromUtf8("↑")), QString());
    CKeyCommandArray *array = store.FindOrAddKeyArray(QString::fromUtf8("↑"));
    // An array without bindings has the same empty label as an unknown key. One binding shows its
    // name, and two show "..." because no single name would fit.
    QCOMPARE(store.BindingLabel(QString::fromUtf8("↑")), QString());
    store.AddKeyCommand(array, "上へ")->Commands() = QStringList{"View:UpOneLevel"};
    QCOMPARE(store.BindingLabel(QString::fromUtf8("↑")), QString::fromUtf8("上へ"));
    store.AddKeyCommand(array, "other")->Commands() = QStringList{"View:Back"};
    QCOMPARE(store.BindingLabel(QString::fromUtf8("↑")), QStringLiteral("..."));
}

void TestKeyCommands::removingTheLastBindingUnbinds()
{
    CRecordingDispatcher dispatcher;
    dispatcher.handled = QStringList{"a"};
    CKeyCommandManager store;
    store.SetDispatcher(&dispatcher);
    CKeyCommandArray *array = store.FindOrAddKeyArray("F5");
    CKeyCommand *binding = store.AddKeyCommand(array, "n");
    binding->Commands() = QStringList{"a"};
    QVERIFY(store.IsBound("F5"));
    // This binding belongs to no array, so the removal must fail and leave the array alone.
    CKeyCommand other("not in the array");
    QVERIFY(!store.RemoveKeyCommand(array, &other));
    QVERIFY(store.RemoveKeyCommand(array, binding));
    QVERIFY(!store.IsBound("F5"));
    // Removing the last binding keeps the array at the same address, so a caller may hold on to
    // the pointer. Whether a key is bound depends on its bindings, not on the array being there.
    QCOMPARE(store.FindKeyArray("F5"), array);
    QVERIFY(!store.RunKeyString("F5"));
    QVERIFY(dispatcher.ran.isEmpty());
}

void TestKeyCommands::menuCommandTable()
{
    CMenuCommand table;
    // Added with id 2 before id 1, yet the filled menu starts with id 1: the entries are ordered
    // by id. The label keeps its "&C" mnemonic, unlike the binding names in the choice menu.
    table.Add(2, "閉じる(&C)", "FolderTab:Close");
    table.Add(1, "複数", QString());
    QCOMPARE(table.Command(2), QStringLiteral("FolderTab:Close"));
    QCOMPARE(table.Command(1), QString());
    // An unknown id gives an empty label instead of failing.
    QCOMPARE(table.Label(7), QString());
    QMenu menu;
    table.FillMenu(menu);
    QCOMPARE(menu.actions().size(), 2);
    QCOMPARE(menu.actions()[0]->data().toUInt(), 1u);
    QCOMPARE(menu.actions()[1]->text(), QString::fromUtf8("閉じる(&C)"));
}

QTEST_MAIN(TestKeyCommands)
#include "tst_keycommands.moc"
