// KR_NEEDS_PROGRAM
#include "krview/CKRCommandNames.h"
#include "krview/CKRHost.h"
#include "platform/CSharedLibrary.h"
#include "pluginhost/CViewPlugin.h"
#include "shellkit/CPluginView.h"

#include <QtTest>

class TestEntryPoints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandNames();
    void getCommandStringsReplacesTheList();
    void missingHostFunctionsCountAsZero();
};

namespace {
// KR_PROGRAM_DIR must be a string literal set by the build, because it is joined to the file name
// at compile time.
const QString kPlugin = QStringLiteral(KR_PROGRAM_DIR "/KRView.krpi");
}

void TestEntryPoints::commandNames()
{
    CViewPlugin plugin("KRView.krpi");
    QVERIFY(plugin.Bind(kPlugin));
    const QStringList names = plugin.CommandNames();
    QCOMPARE(names, CKRCommandNames::All());
    QCOMPARE(names.size(), 37);
    QCOMPARE(names.first(), QString("View:SmallIcon"));
    QCOMPARE(names.last(), QString("View:SaveDefaultSetting"));
    QCOMPARE(names.indexOf("View:Tail"), 18);
    QCOMPARE(names.filter(QRegularExpression("^View:[A-Za-z0-9]+$")).size(), 37);
    // The view itself accepts these two commands, but they are not published: 37 names here
    // against 39 entries in CKRShellView::CommandMap().
    QVERIFY(!names.contains("View:Thumbnail16"));
    QVERIFY(!names.contains("View:Properties"));
}

// The list passed in holds foreign names and one real one. Appending would leave the old names and
// a duplicate, so equality with All() proves that the list was replaced.
void TestEntryPoints::getCommandStringsReplacesTheList()
{
    CSharedLibrary library;
    QVERIFY2(library.Open(kPlugin), qPrintable(library.ErrorString()));
    auto get = reinterpret_cast<PFN_GetCommandStrings>(library.Symbol("GetCommandStrings"));
    QVERIFY(get);
    QStringList list{"Old:One", "View:SmallIcon", "Old:Two"};
    QCOMPARE(get(&list), 1);
    QCOMPARE(list, CKRCommandNames::All());
    // Nothing but the four entry points is visible.
    QVERIFY(!library.Symbol("_ZN15CKRCommandNames3AllEv"));
    // The plug-in opened by its full path above; the bare file name does not find it.
    QVERIFY(!CSharedLibrary().Open("KRView.krpi"));
}

void TestEntryPoints::missingHostFunctionsCountAsZero()
{
    // This test program exports no host function.
    const CItemIdList item(QStringList{"/", "tmp"});
    QWidget widget;
    QVERIFY(!CKRHost::HasFunction("OpenNewTab"));
    // Each wrapper has to notice that its function is absent and answer 0 or null instead of
    // calling through a null pointer.
    QCOMPARE(CKRHost::OpenNewTab(&widget, item, 1, 0, 0), 0);
    QCOMPARE(CKRHost::OpenNewTabByMouse(&widget, item), 0);
    QCOMPARE(CKRHost::CloseTab(&widget), 0);
    QCOMPARE(CKRHost::AddView(item, 1), nullptr);
    QCOMPARE(CKRHost::GetShellBrowser(), nullptr);
    QCOMPARE(CKRHost::KeyCommandExecute(0x43, 0, 1, 0), 0);
    QCOMPARE(CKRHost::MouseGesture(&widget), 0);
    // These two return nothing, so the check is that the calls come back.
    CKRHost::CloseView(item);
    CKRHost::ChangeViewData(item);
}

QTEST_MAIN(TestEntryPoints)
#include "tst_entrypoints.moc"
