/*
 * Tests the address bar from the typed text to the tab that opens. init() builds a chain of a fake
 * view factory, the frame's tabs and the bar on top of them, with folder a open in one tab, and
 * cleanup() takes it down in reverse. Most tests put a text into the edit field, send Enter or
 * click the button, and compare the resulting groups and tabs as one short string. Variable
 * expansion is also tested alone with a made-up environment, and the drop-down list and the layout
 * have tests of their own.
 */
#include "app/CFrameSettings.h"
#include "bars/CAddressDlgBar.h"
#include "bars/CAddressEdit.h"
#include "bars/CPathExpansion.h"
#include "shellkit/CAutoCompleteComboBox.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

class TestAddressBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void expansion_data();
    void expansion();
    void environmentExpansion();
    void enterKeysChooseTheTab_data();
    void enterKeysChooseTheTab();
    void goButtonShowsInTheActiveTab();
    void fileOpensNothing();
    void unparsableTextShowsTheMessage_data();
    void unparsableTextShowsTheMessage();
    void longPathOpensWhole();
    void currentFolderJoinsTheListOnce();
    void enterNeverGrowsTheList();
    void layout();

private:
    CTabFolders m_folders;
    std::unique_ptr<CFakeViewFactory> m_factory;
    CFrameSettings m_settings;
    std::unique_ptr<CFrameTabs> m_tabs;
    std::unique_ptr<CAddressDlgBar> m_bar;

    // "group: tab, tab" of every group, the active ones marked with "*".
    QString Arrangement() const;
    void Type(const QString &text)
    {
        // The old text is cleared first, as insert() would otherwise add to it. Nothing opens
        // until the test sends a key or a click.
        m_bar->Edit()->clear();
        m_bar->Edit()->insert(text);
    }
};

// A star in front marks the active group and a star behind marks the active tab. "a* | *b*" is
// thus two groups with one tab each, the second group being active.
QString TestAddressBar::Arrangement() const
{
    QStringList groups;
    for (CViewTabFrame *group : m_tabs->Groups()) {
        QStringList tabs;
        CViewTabCtrl *strip = group->Strip();
        for (int i = 0; i < strip->GetTabsNum(); ++i) {
            // Only the last part of the path is kept, so the expected strings do not depend on the
            // temporary folder.
            const QString folder
                = QDir(CShellNamespace::ParsingName(strip->GetView(i)->GetFolder())).dirName();
            tabs.append(folder + (i == strip->GetActiveTab() ? "*" : ""));
        }
        groups.append((group == m_tabs->ActiveGroup() ? "*" : "") + tabs.join(','));
    }
    return groups.join(" | ");
}

void TestAddressBar::init()
{
    QVERIFY(m_folders.IsValid());
    m_factory = std::make_unique<CFakeViewFactory>();
    m_tabs = std::make_unique<CFrameTabs>(m_factory.get(), &m_settings);
    m_tabs->Area()->resize(800, 500);
    m_tabs->Area()->show();
    // Each test starts from this one tab, which Arrangement() shows as "*a*".
    QCOMPARE(m_tabs->OpenFolder(m_folders.Item("a"), QString(), true, false), 1);
    m_bar = std::make_unique<CAddressDlgBar>(m_tabs.get());
    QVERIFY(m_bar->Create());
    m_bar->resize(600, 28);
    m_bar->show();
}

void TestAddressBar::cleanup()
{
    // The bar holds a pointer to the tabs and the tabs one to the factory, so the user of each
    // goes before what it uses.
    m_bar.reset();
    m_tabs.reset();
    // Carries out pending deleteLater() calls now, while the factory still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_factory.reset();
}

void TestAddressBar::expansion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("%HOME%") << "%HOME%/x"
                            << "/home/u/x";
    QTest::newRow("$HOME") << "$HOME/x"
                           << "/home/u/x";
    // The braces end the name, so the x after them is plain text; without them the name would run
    // on.
    QTest::newRow("${HOME}") << "${HOME}x"
                             << "/home/ux";
    QTest::newRow("leading ~") << "~/x"
                               << "/home/u/x";
    QTest::newRow("~ alone") << "~"
                             << "/home/u";
    QTest::newRow("~ not leading") << "/a/~/x"
                                   << "/a/~/x";
    QTest::newRow("~user stays") << "~root/x"
                                 << "~root/x";
    QTest::newRow("unknown %NAME%") << "%NOPE%/x"
                                    << "%NOPE%/x";
    QTest::newRow("unknown $NAME") << "$NOPE/x"
                                   << "$NOPE/x";
    QTest::newRow("command text taken literally") << "$(rm -rf x)"
                                                  << "$(rm -rf x)";
    QTest::newRow("backquotes literally") << "/a/`id`"
                                          << "/a/`id`";
    // A name without its closing sign is no variable, even though HOME itself is known.
    QTest::newRow("unclosed") << "%HOME/${HOME"
                              << "%HOME/${HOME";
    QTest::newRow("lone signs") << "100% $ %%"
                                << "100% $ %%";
    // TRICK holds the text $HOME, which is inserted as it is and not looked up in turn.
    QTest::newRow("a value is not expanded again") << "%TRICK%"
                                                   << "$HOME";
    // A variable that is set but empty is replaced by nothing, while an unknown one leaves its
    // text in place.
    QTest::newRow("empty value") << "/a$EMPTY/b"
                                 << "/a/b";
    // Underscore and digit belong to the name and the percent sign ends it, so the three spellings
    // side by side each give 1.
    QTest::newRow("several") << "$A_1%A_1%${A_1}"
                             << "111";
}

void TestAddressBar::expansion()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    // A fixed set of variables keeps the rows independent of the environment in which the test
    // runs.
    const QHash<QString, QString> environment{
        {"HOME", "/home/u"}, {"TRICK", "$HOME"}, {"EMPTY", ""}, {"A_1", "1"}};
    const auto lookup = [&](const QString &name) -> std::optional<QString> {
        // The missing value tells Expand() that the name is unknown; an empty string would mean a
        // variable that is set to nothing.
        if (!environment.contains(name))
            return std::nullopt;
        return environment.value(name);
    };
    QCOMPARE(CPathExpansion::Expand(text, lookup), expanded);
}

void TestAddressBar::environmentExpansion()
{
    qputenv("KR_TEST_FOLDER", m_folders.FilePath("b").toUtf8());
    // Without a lookup argument the variables come from the process environment. The typed text
    // below shows that the bar expands before it opens.
    QCOMPARE(CPathExpansion::Expand("%KR_TEST_FOLDER%/c"), m_folders.FilePath("b") + "/c");
    Type("%KR_TEST_FOLDER%");
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return);
    QCOMPARE(Arrangement(), QString("*b*"));
    qunsetenv("KR_TEST_FOLDER");
}

void TestAddressBar::enterKeysChooseTheTab_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("arrangement");
    QTest::newRow("Enter: the active tab")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "*b*";
    QTest::newRow("Alt+Enter: the same")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << "*b*";
    // The keypad key brings a modifier of its own, which must not be taken for a choice of tab.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "*b*";
    QTest::newRow("Shift+Enter: a new tab")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "*a,b*";
    QTest::newRow("Ctrl+Enter: a new group tab")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << "a* | *b*";
    // With both keys held, Ctrl decides: the folder gets a new group and not a new tab beside a.
    QTest::newRow("Ctrl+Shift+Enter: Ctrl first")
        << int(Qt::Key_Return) << (Qt::ControlModifier | Qt::ShiftModifier) << "a* | *b*";
}

void TestAddressBar::enterKeysChooseTheTab()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, arrangement);
    Type(m_folders.FilePath("b"));
    QTest::keyClick(m_bar->Edit(), Qt::Key(key), modifiers);
    QCOMPARE(Arrangement(), arrangement);
}

void TestAddressBar::goButtonShowsInTheActiveTab()
{
    Type(m_folders.FilePath("c"));
    QTest::mouseClick(m_bar->GoButton(), Qt::LeftButton);
    QCOMPARE(Arrangement(), QString("*c*"));
    // Without a group tab, one is made for the folder.
    m_tabs->CloseGroup(m_tabs->ActiveGroup());
    // Finishes any deletion that closing the group has put off, before the next click is handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Type(m_folders.FilePath("b"));
    QTest::mouseClick(m_bar->GoButton(), Qt::LeftButton);
    QCOMPARE(Arrangement(), QString("*b*"));
}

// An existing file is neither a folder to show nor a wrong path: no tab opens or changes, and no
// message appears, whichever of the three keys is used.
void TestAddressBar::fileOpensNothing()
{
    CMessageRecorder messages;
    Type(m_folders.FilePath("f.txt"));
    for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(),
             Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier)})
        QTest::keyClick(m_bar->Edit(), Qt::Key_Return, keys);
    QCOMPARE(Arrangement(), QString("*a*"));
    QVERIFY(messages.Texts().isEmpty());
}

void TestAddressBar::unparsableTextShowsTheMessage_data()
{
    QTest::addColumn<QString>("text");
    // Equal to the text in each row, because none of these texts is changed by expansion.
    QTest::addColumn<QString>("shown");
    QTest::newRow("relative") << "rel/x"
                              << "rel/x";
    QTest::newRow("unknown variable") << "%NOPE%/x"
                                      << "%NOPE%/x";
    QTest::newRow("command text") << "$(rm -rf x)"
                                  << "$(rm -rf x)";
    QTest::newRow("missing folder") << "/nonexistent-kr/x"
                                    << "/nonexistent-kr/x";
    QTest::newRow("unserved scheme") << "nosuchscheme://host/x"
                                     << "nosuchscheme://host/x";
    // At 5,001 characters the path exceeds the 4,096 that Linux accepts, and the message must
    // still quote it uncut.
    QTest::newRow("longer than the system can name")
        << "/" + QString(5000, 'x') << "/" + QString(5000, 'x');
    QTest::newRow("empty") << ""
                           << "";
}

void TestAddressBar::unparsableTextShowsTheMessage()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    CMessageRecorder messages;
    Type(text);
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return);
    // Comparing the whole list also proves that the message came only once.
    QCOMPARE(messages.Texts(),
        QStringList{
            QString("[%1]を開くことができませんでした。\n\n存在しないパスの可能性があります。")
                .arg(shown)});
    QCOMPARE(Arrangement(), QString("*a*"));
}

void TestAddressBar::longPathOpensWhole()
{
    // Ten levels of 199 characters: 2,000 and more, far past the old cut
    // at 260, which would have named another folder or none.
    QString path = m_folders.FilePath("a");
    for (int level = 0; level < 10; ++level) {
        // Each level adds 200 characters with its slash. A single name of 199 stays below the
        // usual limit of 255, so the long path can really be created.
        path += '/' + QString(199, QChar(u'a' + level));
        QVERIFY(QDir().mkdir(path));
    }
    QVERIFY(path.size() > 2000);
    CMessageRecorder messages;
    Type(path);
    // Shift asks for a new tab, so a stays open and the strip counts two tabs at the end.
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(messages.Texts().isEmpty());
    CPluginView *view = m_tabs->ActiveView();
    QVERIFY(view);
    QCOMPARE(CShellNamespace::ParsingName(view->GetFolder()), path);
    QCOMPARE(m_tabs->ActiveStrip()->GetTabsNum(), 2);
}

void TestAddressBar::currentFolderJoinsTheListOnce()
{
    const QString a = m_folders.FilePath("a");
    m_bar->ShowCurrentFolder(a);
    m_bar->ShowCurrentFolder(m_folders.FilePath("b"));
    m_bar->ShowCurrentFolder(a);
    // Another case is another folder on Linux.
    m_bar->ShowCurrentFolder(m_folders.FilePath("A"));
    // The second visit to a adds nothing and does not move it: the list is a, b, A. The edit field
    // shows the last folder in any case.
    QCOMPARE(m_bar->ComboBox()->count(), 3);
    QCOMPARE(m_bar->ComboBox()->itemText(0), a);
    QCOMPARE(m_bar->ComboBox()->itemText(2), m_folders.FilePath("A"));
    QCOMPARE(m_bar->Edit()->text(), m_folders.FilePath("A"));
}

void TestAddressBar::enterNeverGrowsTheList()
{
    Type(m_folders.FilePath("b"));
    // An editable QComboBox adds the typed text to its list on Enter by default. Both Enter keys,
    // with and without Shift, must leave the list empty here.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(m_bar->Edit(), key);
        QTest::keyClick(m_bar->Edit(), key, Qt::ShiftModifier);
    }
    QCOMPARE(m_bar->ComboBox()->count(), 0);
}

void TestAddressBar::layout()
{
    m_bar->resize(500, 30);
    // The button starts at 451 and ends one pixel before the right edge. The combo box runs from 2
    // to 448, which leaves a gap of three pixels between them.
    QCOMPARE(m_bar->GoButton()->geometry(), QRect(500 - 49, 1, 48, 28));
    QCOMPARE(m_bar->ComboBox()->geometry(), QRect(2, 2, 500 - 52 - 2, 28));
    QVERIFY(m_bar->sizeHint().height() >= 25);
    QCOMPARE(m_bar->sizeHint().width(), 100);
}

QTEST_MAIN(TestAddressBar)
#include "tst_addressbar.moc"
