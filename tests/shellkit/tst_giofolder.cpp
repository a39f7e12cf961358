/*
 * Compiles two small files into a GResource bundle, registers it in the process and browses it as
 * a remote folder through CShellNamespace and CShellFolder. The bundle has to stay registered
 * while the test runs, because resolving, listing, binding and the existence checks all go back to
 * GIO. Since resources cannot be written, the same bundle also serves to check that a rename is
 * refused.
 */
#include "shellkit/core/CShellCancel.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <gio/gio.h>

// Folders served by GIO, on the one scheme every GIO has: resource:///.
class tst_GioFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stays null when the bundle could not be built, which is why the cleanup tests it.
    GResource *m_resource = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QDir(m_dir.path()).mkpath("kr/sub");
        for (const char *f : {"kr/a.txt", "kr/sub/b.txt"}) {
            QFile file(m_dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Four bytes, which the test later reads back as size 4 and, rounded up, as "1 KB".
            file.write("data");
        }
        QFile xml(m_dir.filePath("r.xml"));
        QVERIFY(xml.open(QIODevice::WriteOnly));
        // GIO joins prefix and file name, so kr/a.txt is found at /kr-test/kr/a.txt. The names are
        // also relative to the working directory given to the compiler below.
        xml.write("<gresources><gresource "
                  "prefix=\"/kr-test\"><file>kr/a.txt</file><file>kr/sub/b.txt</file>"
                  "</gresource></gresources>");
        // The compiler is another process and sees only what has been flushed to disk.
        xml.close();
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start("glib-compile-resources", {"--target=r.gresource", "r.xml"});
        if (!p.waitForFinished() || p.exitCode() != 0)
            QSKIP("glib-compile-resources is not available");
        m_resource = g_resource_load(
            QFile::encodeName(m_dir.filePath("r.gresource")).constData(), nullptr);
        QVERIFY(m_resource);
        g_resources_register(m_resource);
    }
    void cleanupTestCase()
    {
        if (m_resource) {
            // Registration holds a reference of its own, so unregistering does not replace giving
            // up the one from g_resource_load().
            g_resources_unregister(m_resource);
            g_resource_unref(m_resource);
        }
    }

    void enumerateAndRoundTrip()
    {
        const auto folder = CShellNamespace::PathToItem("resource:///kr-test/kr");
        QVERIFY(folder);
        // Remote chains: ネットワーク, the location's root URI, then child names.
        QCOMPARE(folder->Segments().first(), CShellNamespace::NetworkSegment);
        QVERIFY(folder->Segments()[1].startsWith(QLatin1String("resource:///")));
        QCOMPARE(folder->Last(), QStringLiteral("kr"));
        QCOMPARE(CShellNamespace::ParsingName(*folder), QStringLiteral("resource:///kr-test/kr"));
        QCOMPARE(CShellNamespace::KindOf(*folder), CShellNamespace::Kind::Gio);
        auto bound = CShellFolder::Bind(*folder);
        QVERIFY(bound);
        QList<CShellItem> items;
        CShellError error;
        QVERIFY(bound->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items, &error));
        QCOMPARE(items.size(), 2);
        {
            // The cancellation reaches GIO: the same folder then fails at once.
            auto cancel = std::make_shared<CShellCancel>();
            cancel->Cancel();
            // A second folder object takes the cancelled token, so that `bound` remains usable for
            // the checks further down.
            auto cancelled = CShellFolder::Bind(*folder);
            cancelled->SetCancel(cancel);
            QList<CShellItem> none;
            CShellError why;
            QVERIFY(!cancelled->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &none, &why));
            QVERIFY(none.isEmpty());
            QCOMPARE(why.code, CShellError::Cancelled);
        }
        // Sorted first, as the order of enumeration is not to be relied on. Folders come ahead of
        // files, so "sub" precedes "a.txt" despite its letter.
        std::sort(items.begin(), items.end(), [&](const CShellItem &a, const CShellItem &b) {
            return bound->CompareIDs(0, a, b) < 0;
        });
        QCOMPARE(items[0].Name(), QStringLiteral("sub"));
        QVERIFY(items[0].IsFolder());
        QCOMPARE(items[1].Name(), QStringLiteral("a.txt"));
        QCOMPARE(items[1].Size(), 4);
        QCOMPARE(bound->GetDetailsOf(&items[1], 1), QStringLiteral("1 KB"));

        const CItemIdList file = bound->ChildId(items[1]);
        QCOMPARE(
            CShellNamespace::ParsingName(file), QStringLiteral("resource:///kr-test/kr/a.txt"));
        QCOMPARE(CShellNamespace::PathToItem(CShellNamespace::ParsingName(file)), file);
        QCOMPARE(bound->GetDisplayNameOf(items[1], SHGDN_NORMAL), QStringLiteral("a.txt"));
        QVERIFY(CShellNamespace::Exists(file));
        QVERIFY(!CShellNamespace::PathToItem("resource:///kr-test/kr/none"));
        // An item that exists but is a file gives no folder object, while the sub-folder on the
        // next line does.
        QVERIFY(!CShellFolder::Bind(file));
        QVERIFY(CShellFolder::Bind(bound->ChildId(items[0])));

        // Read-only location: refused with a message, nothing changes.
        QVERIFY(!bound->SetNameOf(items[1], "c.txt", nullptr, &error));
        QVERIFY(error.IsError());
        QVERIFY(CShellNamespace::Exists(file));
    }
};

QTEST_GUILESS_MAIN(tst_GioFolder)
#include "tst_giofolder.moc"
