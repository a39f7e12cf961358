/*
 * Checks the fake namespace: what is added to it is listed through CShellFolder, and changes made
 * to it are posted as events to a subscriber. The first test builds up one namespace step by step,
 * so its checks depend on their order, including the number of listings made so far. The second
 * keeps a root id list past the life of its namespace.
 */
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellFolder.h"
#include "support/CFakeNamespace.h"

#include <QtTest>

namespace {
const QEvent::Type kChange = QEvent::Type(QEvent::User + 1);
class Recorder : public QObject
{
public:
    QList<quint32> codes;
    QList<CItemIdList> second;
    bool event(QEvent *e) override
    {
        if (e->type() != kChange)
            return QObject::event(e);
        // The cast trusts the event type alone, so kChange must be used for CShellChangeEvent and
        // nothing else.
        auto *c = static_cast<CShellChangeEvent *>(e);
        codes << c->Code();
        second << c->Item2();
        return true;
    }
};
QStringList Names(CShellFolder &f, quint32 flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS)
{
    QList<CShellItem> items;
    // A failed listing becomes one marker entry, which tells it apart from an empty folder.
    if (!f.EnumObjects(flags, &items))
        return {QStringLiteral("<failed>")};
    QStringList out;
    for (const auto &i : items)
        out << i.Name();
    return out;
}
} // namespace

// The fake namespace behaves like a folder source for the Parts' tests.
class tst_FakeNamespace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldersItemsAndChanges()
    {
        CFakeNamespace ns;
        const CItemIdList sub = ns.AddFolder(ns.Root(), "Foo");
        ns.AddFolder(ns.Root(), "foo");
        ns.AddItem(sub, "a.txt", 2048);
        ns.AddItem(sub, ".hidden");
        auto root = CShellFolder::Bind(ns.Root());
        QVERIFY(root);
        QCOMPARE(Names(*root), QStringList({"Foo", "foo"}));
        auto folder = CShellFolder::Bind(sub);
        QCOMPARE(Names(*folder), QStringList({"a.txt"}));
        QCOMPARE(Names(*folder, SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN),
            QStringList({".hidden", "a.txt"}));
        // One listing for each Names(*folder) call above; another one added before this line
        // changes the count.
        QCOMPARE(ns.EnumerationCount(sub), 2);
        QVERIFY(!CShellFolder::Bind(sub.Child("a.txt")));

        Recorder owner;
        ns.Subscribe(&owner, kChange, sub);
        QVERIFY(ns.Rename(sub.Child("a.txt"), "b.txt"));
        QVERIFY(!ns.Rename(sub.Child("missing"), "x"));
        ns.AddItem(sub, "c", 0, 0, true);
        QVERIFY(ns.Remove(sub.Child("c")));
        ns.AddItem(ns.Root(), "elsewhere", 0, 0, true); // not in the subscribed folder
        // Changes are posted, so the queue is emptied before the recorder is read. The failed
        // rename and the item under the root must leave no code.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(owner.codes, QList<quint32>({SHCNE_RENAMEITEM, SHCNE_CREATE, SHCNE_DELETE}));
        QCOMPARE(owner.second.front(), sub.Child("b.txt"));

        ns.SetEnumerationFails(sub, true);
        QCOMPARE(Names(*folder), QStringList({"<failed>"}));
        QList<CShellItem> items;
        ns.SetEnumerationFails(sub, false);
        QVERIFY(folder->EnumObjects(SHCONTF_NONFOLDERS, &items));
        QCOMPARE(folder->GetAttributesOf(items[0], SFGAO_VALIDATE | SFGAO_CANRENAME),
            quint32(SFGAO_CANRENAME));
        ns.Remove(sub.Child("b.txt"), false);
        // items[0] still names the removed file; SFGAO_VALIDATE makes the query notice that and
        // return 0.
        QCOMPARE(folder->GetAttributesOf(items[0], SFGAO_VALIDATE | SFGAO_CANRENAME), 0u);
    }

    void providerGoesWithTheNamespace()
    {
        CItemIdList root;
        {
            CFakeNamespace ns(QStringLiteral("/:fake2"));
            root = ns.Root();
            QVERIFY(CShellFolder::Bind(root));
        }
        QVERIFY(!CShellFolder::Bind(root));
    }
};

QTEST_GUILESS_MAIN(tst_FakeNamespace)
#include "tst_fakenamespace.moc"
