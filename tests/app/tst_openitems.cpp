/*
 * Checks COpenItems::Resolve() against real files and folders in a temporary directory.
 * initTestCase() builds the tree once, and the rows of resolve_data() write paths with a short
 * placeholder that resolve() replaces by the real folder, in inputs and expectations alike. The
 * targets that come back are turned into the same short notation, so one list comparison covers
 * folders, selected names and the order of both.
 */
#include "app/COpenItems.h"
#include "shellkit/core/CShellNamespace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// Texts of the command line and of the D-Bus interface turned into the
// folders to open and the items to select in them, on a real folder.
class TestOpenItems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void resolve_data();
    void resolve();

private:
    QTemporaryDir m_dir;
};

void TestOpenItems::initTestCase()
{
    QVERIFY(QDir().mkpath(m_dir.filePath("sub/inner")));
    for (const char *name : {"a.txt", "b.txt", "sub/c.txt"}) {
        QFile file(m_dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestOpenItems::resolve_data()
{
    // Texts and expectations are relative to the test folder ("@"); a target
    // is "folder" or "folder:name,name"; "-" marks an unresolved text.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("items");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QStringList>("unresolved");
    QTest::newRow("folder") << QStringList{"@/sub"} << false << QStringList{"@/sub"}
                            << QStringList{};
    QTest::newRow("file selects itself in its folder")
        << QStringList{"@/a.txt"} << false << QStringList{"@:a.txt"} << QStringList{};
    // The placeholder becomes an absolute path with its own leading slash, so the URI ends up with
    // three slashes and an empty host.
    QTest::newRow("file URI") << QStringList{"file://@/sub/c.txt"} << false
                              << QStringList{"@/sub:c.txt"} << QStringList{};
    // b.txt joins the target that a.txt opened although @/sub came in between, and the second
    // a.txt adds no second name.
    QTest::newRow("files of one folder share a tab")
        << QStringList{"@/a.txt", "@/sub", "@/b.txt", "@/a.txt"} << false
        << QStringList{"@:a.txt,b.txt", "@/sub"} << QStringList{};
    QTest::newRow("a folder asked for twice opens twice")
        << QStringList{"@/sub", "@/sub"} << false << QStringList{"@/sub", "@/sub"} << QStringList{};
    // Texts that fail do not stop the rest, and they are handed back as given, in their order.
    QTest::newRow("missing and relative texts")
        << QStringList{"@/none", "a.txt", "@/b.txt"} << false << QStringList{"@:b.txt"}
        << QStringList{"@/none", "a.txt"};
    QTest::newRow("items: a folder is selected in its parent")
        << QStringList{"@/sub/inner", "@/sub/c.txt", "@/b.txt"} << true
        << QStringList{"@/sub:inner,c.txt", "@:b.txt"} << QStringList{};
}

void TestOpenItems::resolve()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, items);
    QFETCH(QStringList, targets);
    QFETCH(QStringList, unresolved);
    // Inputs and expected texts are both built from this one spelling, with symbolic links in the
    // temporary path already resolved.
    const QString base = QDir(m_dir.path()).canonicalPath();
    const auto expand = [&base](QStringList list) {
        for (QString &text : list)
            text.replace(u'@', base);
        return list;
    };
    QStringList left;
    const QList<COpenItems::Target> got = COpenItems::Resolve(
        expand(texts), items ? COpenItems::Mode::Items : COpenItems::Mode::Folders, &left);
    QStringList shown;
    for (const COpenItems::Target &target : got) {
        QString text = QString::fromLocal8Bit(CShellNamespace::LocalPath(target.folder));
        // A target without selected names gets no colon, which keeps a plain folder apart from a
        // selection inside it.
        if (!target.select.isEmpty())
            text += u':' + target.select.join(u',');
        shown.append(text);
    }
    QCOMPARE(shown, expand(targets));
    QCOMPARE(left, expand(unresolved));
}

QTEST_GUILESS_MAIN(TestOpenItems)
#include "tst_openitems.moc"
