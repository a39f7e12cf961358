/*
 * Exercises the search bar on top of a tab strip whose views come from a fake factory. Text goes
 * into the edit field, a key or button starts a search, and the fake view logs the request, which
 * the tests read back through Searches(). A log line such as "v1 0 *ab*" holds the view, the mode
 * (0 next match, 1 select, 2 filter) and the patterns. Other tests cover the history list, its way
 * through the INI settings, the menu of match methods and the placing of the controls.
 */
#include "app/CFrameSettings.h"
#include "bars/CSearchDlgBar.h"
#include "bars/CSearchEdit.h"
#include "platform/CIniFile.h"
#include "platform/CPopupMenu.h"
#include "support/CFakeViewFactory.h"
#include "support/CTabFolders.h"
#include "tabs/CFrameTabs.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestSearchBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void patterns_data();
    void patterns();
    void enterKeysChooseTheMode_data();
    void enterKeysChooseTheMode();
    void buttonsChooseTheMode_data();
    void buttonsChooseTheMode();
    void emptyTextOnlyFilters();
    void ctrlDeleteClearsTextAndFilter();
    void historyKeepsOneEntryCaseless_data();
    void historyKeepsOneEntryCaseless();
    void historyHoldsThirtyNewestFirst();
    void enterNeverGrowsTheList();
    void withoutViewNothingIsAsked();
    void methodMenu_data();
    void methodMenu();
    void historyFromSettings_data();
    void historyFromSettings();
    void settingsSheetOperations();
    void layoutFromTheRightEdge();

private:
    // This and m_settings live as long as the test object and are shared by all tests; the three
    // pointers below are renewed by init().
    CTabFolders m_folders;
    std::unique_ptr<CFakeViewFactory> m_factory;
    CFrameSettings m_settings;
    std::unique_ptr<CFrameTabs> m_tabs;
    // Uses the tab strip, which in turn uses the factory. Declared last, it would also be
    // destroyed first.
    std::unique_ptr<CSearchDlgBar> m_bar;

    QStringList Searches() const { return m_factory->Log().Of(QStringLiteral("search")); }
    // Replaces the text without sending key events, so only the key or button that a test uses
    // afterwards can start a search.
    void Type(const QString &text)
    {
        m_bar->Edit()->clear();
        m_bar->Edit()->insert(text);
    }
};

void TestSearchBar::init()
{
    QVERIFY(m_folders.IsValid());
    m_factory = std::make_unique<CFakeViewFactory>();
    m_tabs = std::make_unique<CFrameTabs>(m_factory.get(), &m_settings);
    // The open tab supplies the view that appears as "v1" in the log. Without one, searches reach
    // nobody, as withoutViewNothingIsAsked() shows.
    QCOMPARE(m_tabs->OpenFolder(m_folders.Item("a"), QString(), true, false), 1);
    m_bar = std::make_unique<CSearchDlgBar>(m_tabs.get());
    QVERIFY(m_bar->Create());
    m_bar->resize(600, 28);
    m_bar->show();
}

void TestSearchBar::cleanup()
{
    // The menu hook may refer to locals of the test that has just ended.
    CPopupMenu::SetHook({});
    // Users go before what they use: the bar, then the tab strip. Pending deleteLater() calls are
    // carried out next, while the factory is still there.
    m_bar.reset();
    m_tabs.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_factory.reset();
}

// Methods are 0 prefix, 1 suffix, 2 substring and 3 exact. The text is split at colons and each
// term gets the stars of its method, so "a:b" with method 2 becomes *a* and *b*.
void TestSearchBar::patterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("prefix") << "abc" << 0 << QStringList{"abc*"};
    QTest::newRow("two terms, substring") << "a:b" << 2 << QStringList{"*a*", "*b*"};
    QTest::newRow("exact") << "x" << 3 << QStringList{"x"};
    // An empty term at the front or in the middle is kept and becomes stars alone, while one at
    // the end is dropped: ":a" gives two patterns but "a:" only one.
    QTest::newRow("leading colon") << ":a" << 0 << QStringList{"*", "a*"};
    QTest::newRow("trailing colon") << "a:" << 1 << QStringList{"*a"};
    QTest::newRow("empty term between") << "a::b" << 2 << QStringList{"*a*", "**", "*b*"};
    // The colon makes two empty terms and the last is dropped, which leaves one empty pattern.
    // That is different from empty text, which gives no pattern at all.
    QTest::newRow("colon alone, exact") << ":" << 3 << QStringList{""};
    for (int method = 0; method <= 3; ++method)
        QTest::addRow("empty text, method %d", method) << "" << method << QStringList{};
    QTest::newRow("method out of range counts as substring") << "q" << 9 << QStringList{"*q*"};
}

void TestSearchBar::patterns()
{
    QFETCH(QString, text);
    QFETCH(int, method);
    QFETCH(QStringList, patterns);
    QCOMPARE(CSearchDlgBar::BuildPatterns(text, method), patterns);
}

// The bar hasn't been given a method here, so the patterns show its default, substring. Ctrl
// selects and Shift filters; Alt and the keypad modifier change nothing.
void TestSearchBar::enterKeysChooseTheMode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("search");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "v1 0 *ab*";
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << "v1 1 *ab*";
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << "v1 2 *ab*";
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier)
                               << "v1 0 *ab*";
    QTest::newRow("Ctrl+Shift+Enter: Ctrl first")
        << int(Qt::Key_Return) << (Qt::ControlModifier | Qt::ShiftModifier) << "v1 1 *ab*";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "v1 0 *ab*";
}

void TestSearchBar::enterKeysChooseTheMode()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, search);
    Type("ab");
    QTest::keyClick(m_bar->Edit(), Qt::Key(key), modifiers);
    // Comparing the whole list also shows that one key press makes one search and not two.
    QCOMPARE(Searches(), QStringList{search});
    // The key went no further: the text is as typed.
    QCOMPARE(m_bar->Edit()->text(), QString("ab"));
}

// The numbers are the ids that Button() takes. The last row ignores the typed "ab" and sends a
// filter without a pattern, hence the blank at the end of the line.
void TestSearchBar::buttonsChooseTheMode_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("search");
    QTest::newRow("検索") << 1028 << "v1 0 *ab*";
    QTest::newRow("選択") << 1029 << "v1 1 *ab*";
    QTest::newRow("絞込") << 1031 << "v1 2 *ab*";
    QTest::newRow("ｸﾘｱ") << 1037 << "v1 2 ";
}

void TestSearchBar::buttonsChooseTheMode()
{
    QFETCH(int, button);
    QFETCH(QString, search);
    Type("ab");
    QTest::mouseClick(m_bar->Button(button), Qt::LeftButton);
    QCOMPARE(Searches(), QStringList{search});
}

// With no text, next match and select ask the view for nothing. Filter still goes through, with
// the same empty request that the clear button sends. None of the three leaves an entry in the
// history.
void TestSearchBar::emptyTextOnlyFilters()
{
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return);
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(Searches().isEmpty());
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Searches(), QStringList{"v1 2 "});
    QCOMPARE(m_bar->ComboBox()->count(), 0);
}

void TestSearchBar::ctrlDeleteClearsTextAndFilter()
{
    Type("abc def");
    // From here a line edit's own Ctrl+Delete would remove only the first word. An empty field
    // therefore proves that the bar handles the key itself.
    m_bar->Edit()->setCursorPosition(0);
    QTest::keyClick(m_bar->Edit(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_bar->Edit()->text(), QString());
    QCOMPARE(Searches(), QStringList{"v1 2 "});
}

void TestSearchBar::historyKeepsOneEntryCaseless_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("the same text twice") << "検索"
                                         << "検索";
    QTest::newRow("another case") << "abc"
                                  << "ABC";
}

void TestSearchBar::historyKeepsOneEntryCaseless()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    Type(first);
    QTest::mouseClick(m_bar->Button(1028), Qt::LeftButton);
    Type(second);
    QTest::mouseClick(m_bar->Button(1028), Qt::LeftButton);
    // The entry keeps its first spelling: after "abc" and "ABC" the list holds just "abc".
    QCOMPARE(m_bar->History(), QStringList{first});
    // The second search ran on the text as typed.
    QCOMPARE(Searches().size(), 2);
    // Finding the older entry must not put its spelling into the field.
    QCOMPARE(m_bar->Edit()->text(), second);
}

// The numbers 0 to 34 are searched in turn. The list holds 30, so 0 to 4 fall out and it runs from
// 34 down to 5.
void TestSearchBar::historyHoldsThirtyNewestFirst()
{
    for (int i = 0; i < 35; ++i) {
        Type(QString::number(i));
        QTest::keyClick(m_bar->Edit(), Qt::Key_Return);
        // Changing the list of a combo box can change its edit text, so this is checked after
        // every search.
        QCOMPARE(m_bar->Edit()->text(), QString::number(i));
    }
    QCOMPARE(m_bar->ComboBox()->count(), CSearchDlgBar::MaxHistory);
    QCOMPARE(m_bar->History().first(), QString("34"));
    QCOMPARE(m_bar->History().last(), QString("5"));
}

void TestSearchBar::enterNeverGrowsTheList()
{
    // The history grows by the search only; Return and keypad Enter add
    // nothing of their own.
    Type("x");
    // Six searches on the same text leave one entry. A combo box that inserted on Return by itself
    // could add to that.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(m_bar->Edit(), key);
        QTest::keyClick(m_bar->Edit(), key, Qt::ShiftModifier);
        QTest::keyClick(m_bar->Edit(), key, Qt::AltModifier);
    }
    QCOMPARE(m_bar->History(), QStringList{"x"});
}

void TestSearchBar::withoutViewNothingIsAsked()
{
    // With no tab strip at all the search still goes into the history; it just has no view to ask.
    CSearchDlgBar bar(nullptr);
    bar.Create();
    QTest::keyClicks(bar.Edit(), "a");
    QTest::keyClick(bar.Edit(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(bar.History(), QStringList{"a"});
    // A strip with no tab open: no view.
    m_tabs->CloseGroup(m_tabs->ActiveGroup());
    // Here the strip exists, but its only group has been closed.
    Type("b");
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(Searches().isEmpty());
}

// Menu ids 40007 to 40010 stand for methods 0 to 3. The button's text follows the method in use.
void TestSearchBar::methodMenu_data()
{
    QTest::addColumn<int>("chosen"); // 0: dismissed
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("buttonText");
    QTest::newRow("前方一致") << 40007 << 0 << "前方一致";
    QTest::newRow("後方一致") << 40008 << 1 << "後方一致";
    QTest::newRow("部分一致") << 40009 << 2 << "部分一致";
    QTest::newRow("完全一致") << 40010 << 3 << "完全一致";
    QTest::newRow("dismissed: unchanged") << 0 << 3 << "完全一致";
}

void TestSearchBar::methodMenu()
{
    QFETCH(int, chosen);
    QFETCH(int, method);
    QFETCH(QString, buttonText);
    // Starting from exact match makes the other three choices visible as a change, and the
    // dismissed row visible as none.
    m_bar->SetSearchMethod(3);
    QStringList offered;
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        QAction *pick = nullptr;
        for (QAction *action : menu.actions()) {
            offered.append(action->text());
            // For the dismissed row no entry matches 0, so the hook returns null, which is how a
            // closed menu looks.
            if (action->data().toInt() == chosen)
                pick = action;
        }
        return pick;
    });
    QTest::mouseClick(m_bar->Button(1038), Qt::LeftButton);
    QCOMPARE(offered, (QStringList{"前方一致", "後方一致", "部分一致", "完全一致"}));
    QCOMPARE(m_bar->SearchMethod(), method);
    QCOMPARE(m_bar->Button(1038)->text(), buttonText);
    // An id outside the menu falls back to substring.
    QCOMPARE(CSearchDlgBar::MethodOfMenuId(12345), 2);
}

// UseDefaultFilter decides which list is read: with 0 it is Filter, and with 1 or no entry it is
// DefaultFilter. A missing or unknown SearchMethod, such as 7, becomes 2.
void TestSearchBar::historyFromSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<int>("method");
    QTest::newRow("defaults: the default history")
        << QByteArray("[Search Bar]\nDefaultFilter=a,b\nFilter=x\n") << QStringList{"a", "b"} << 2;
    QTest::newRow("flag 1, empty default: empty")
        << QByteArray("[Search Bar]\nUseDefaultFilter=1\nDefaultFilter=\nFilter=x,y\n")
        << QStringList{} << 2;
    QTest::newRow("flag 0: the last history, a comma splits")
        << QByteArray("[Search Bar]\nUseDefaultFilter=0\nFilter=a,b\nSearchMethod=0\n")
        << QStringList{"a", "b"} << 0;
    // Duplicates are found without regard to case: from a,,A,b the empty entry and "A" go, leaving
    // a and b.
    QTest::newRow("duplicates and empty entries dropped")
        << QByteArray("[Search Bar]\nUseDefaultFilter=0\nFilter=a,,A,b\nSearchMethod=7\n")
        << QStringList{"a", "b"} << 2;
}

void TestSearchBar::historyFromSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, history);
    QFETCH(int, method);
    CIniFile file;
    QVERIFY(file.Parse(ini));
    m_bar->LoadSettings(file);
    QCOMPARE(m_bar->History(), history);
    QCOMPARE(m_bar->SearchMethod(), method);
}

void TestSearchBar::settingsSheetOperations()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Kestrune.ini");
    QStringList entries;
    for (int i = 0; i < 35; ++i)
        entries.append(QString::number(i));
    CIniFile in;
    // 36 entries are offered, and loading keeps the first 30, which are 0 to 29.
    QVERIFY(in.Parse(
        "[Search Bar]\nUseDefaultFilter=0\nFilter=" + entries.join(',').toUtf8() + ",a\n"));
    m_bar->LoadSettings(in);
    QCOMPARE(m_bar->History(), entries.mid(0, 30));
    Type("p,q");
    // The new entry goes to the front and pushes out 29, so the history is now "p,q" and 0 to 28.
    m_bar->Search(CSearchDlgBar::NextMatch);
    QVERIFY(m_bar->StoreHistoryAsDefault(path));
    m_bar->SetUseDefaultHistory(true);
    m_bar->SetSearchMethod(1);
    CIniFile out;
    // Loaded after StoreHistoryAsDefault() has written to the same path, so that out already
    // contains the stored default when it is saved.
    QVERIFY(out.Load(path));
    QVERIFY(m_bar->SaveSettings(out));
    QVERIFY(out.Save());

    // The next start: the stored default, where "p,q" comes back as two.
    CSearchDlgBar next(nullptr);
    next.LoadSettings(CIniFile(path));
    // A comma inside an entry isn't protected when stored. The 30 entries read back as 31 pieces,
    // p, q and 0 to 28, and the limit of 30 then cuts off 28.
    QCOMPARE(next.History().mid(0, 3), (QStringList{"p", "q", "0"}));
    QCOMPARE(next.History().size(), 30);
    QCOMPARE(next.SearchMethod(), 1);
    QVERIFY(next.UsesDefaultHistory());
    // The last history is written as well, even though the default is in use: 29 plain numbers
    // plus the two halves of "p,q".
    QCOMPARE(CIniFile(path).Value("Search Bar", "Filter").split(',').size(), 31);

    m_bar->ClearHistory();
    QVERIFY(m_bar->History().isEmpty());
    // Clearing empties the list only and leaves the text in the field.
    QCOMPARE(m_bar->Edit()->text(), QString("p,q"));
}

// The buttons keep fixed widths and hang on the right edge, and the combo box takes what is left.
// At width 700 the method button covers 615 to 698, and the combo box runs from 2 to 463, three
// pixels short of the clear button at 466.
void TestSearchBar::layoutFromTheRightEdge()
{
    m_bar->resize(700, 30);
    QCOMPARE(m_bar->Button(1038)->geometry(), QRect(700 - 85, 1, 83, 28));
    QCOMPARE(m_bar->Button(1031)->geometry(), QRect(700 - 124, 1, 38, 28));
    QCOMPARE(m_bar->Button(1029)->geometry(), QRect(700 - 164, 1, 38, 28));
    QCOMPARE(m_bar->Button(1028)->geometry(), QRect(700 - 204, 1, 38, 28));
    QCOMPARE(m_bar->Button(1037)->geometry(), QRect(700 - 234, 1, 28, 28));
    QCOMPARE(m_bar->ComboBox()->geometry(), QRect(2, 2, 700 - 237 - 2, 28));
}

QTEST_MAIN(TestSearchBar)
#include "tst_searchbar.moc"
