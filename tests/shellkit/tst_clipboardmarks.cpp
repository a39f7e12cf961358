/*
 * Puts handmade data on the clipboard and checks which paths CShellClipboardMarks marks, and with
 * which effect. File URIs are read at once, while others go through a resolver in the background,
 * replaced here by one that needs no server. Each data row therefore gets one more URI at its end;
 * once that one is marked, the whole map can be compared.
 */
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CShellClipboardMarks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {
// Resolved last of every clipboard: once it is marked, the job has looked
// at every other URI too.
const QString kLastUri = QStringLiteral("sftp://host/last");
const QString kLastName = QStringLiteral("/resolved/last");
} // namespace

class TestClipboardMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CShellClipboardMarks::SetResolverForTest([](const QString &uri) {
            if (uri == kLastUri)
                return kLastName;
            if (uri == QLatin1String("sftp://host/r"))
                return QStringLiteral("/resolved/r");
            return QString(); // a server that names nothing
        });
    }

    // Undoes the resolver and empties the clipboard, so that no row starts with the marks of the
    // one before.
    void cleanup()
    {
        CShellClipboardMarks::SetResolverForTest({});
        QGuiApplication::clipboard()->clear();
    }

    void OneRuleForEveryEntry_data()
    {
        QTest::addColumn<QString>("format"); // the copy-or-cut mark's format
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QStringList>("uris");
        // The rows expect 2 for a cut, 5 for a copy and 0 when nothing says which it is.
        QTest::addColumn<int>("effect");
        QTest::addColumn<CShellClipboardMarks::Map>("expected"); // besides the last URI

        const QString gnome = CDataObject::GnomeFormat;
        const QString kde = CDataObject::KdeCutFormat;
        using Map = CShellClipboardMarks::Map;
        QTest::newRow("file cut") << gnome << QByteArray("cut") << QStringList{"file:///x/a"} << 2
                                  << Map{{"/x/a", 2}};
        QTest::newRow("file copy")
            << gnome << QByteArray("copy") << QStringList{"file:///x/a", "file:///x/b"} << 5
            << Map{{"/x/a", 5}, {"/x/b", 5}};
        QTest::newRow("KDE cut") << kde << QByteArray("1") << QStringList{"file:///x/a"} << 2
                                 << Map{{"/x/a", 2}};
        QTest::newRow("non-file resolved")
            << gnome << QByteArray("copy") << QStringList{"sftp://host/r"} << 5
            << Map{{"/resolved/r", 5}};
        // The resolver returns an empty string for the first URI, which must neither make a mark
        // nor stop the next entry.
        QTest::newRow("non-file naming nothing")
            << gnome << QByteArray("cut") << QStringList{"sftp://host/gone", "file:///x/a"} << 2
            << Map{{"/x/a", 2}};
        // The first three entries lack a scheme, name another host or give a relative path. Only
        // the fourth yields a mark.
        QTest::newRow("unreadable entries")
            << gnome << QByteArray("cut")
            << QStringList{"no-scheme/at-all", "file://elsewhere/x/b", "file:relative",
                   "file:///x/a"}
            << 2 << Map{{"/x/a", 2}};
        // A plain URI list leaves copy or cut open, so not even readable entries are marked.
        QTest::newRow("no copy-or-cut mark")
            << QString() << QByteArray() << QStringList{"file:///x/a", "sftp://host/r"} << 0
            << Map{};
    }

    // Each entry counts on its own, whether a file URI read at once or
    // another URI resolved in the background.
    void OneRuleForEveryEntry()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, mark);
        QFETCH(QStringList, uris);
        QFETCH(int, effect);
        QFETCH(CShellClipboardMarks::Map, expected);

        // Created before the clipboard is filled, so that the spy sees the change.
        CShellClipboardMarks marks;
        QSignalSpy changed(&marks, &CShellClipboardMarks::Changed);
        uris.append(kLastUri);
        auto *data = new QMimeData;
        if (format == CDataObject::GnomeFormat) {
            data->setData(format, (mark + '\n' + uris.join(QLatin1Char('\n')).toUtf8()));
        } else {
            data->setData(CDataObject::UriListFormat, uris.join(QStringLiteral("\r\n")).toUtf8());
            if (!format.isEmpty())
                data->setData(format, mark);
        }
        // The clipboard takes ownership of the data, hence no delete.
        QGuiApplication::clipboard()->setMimeData(data);

        // Without an effect the last URI is never marked, so waiting for it would time out.
        if (effect != 0) {
            QTRY_COMPARE(marks.MarkOf(kLastName), effect);
            expected.insert(kLastName, effect);
        }
        QCOMPARE(marks.Marks(), expected);
        QCOMPARE(changed.isEmpty(), effect == 0);

        QGuiApplication::clipboard()->clear();
        // Not retried: the marks must be gone as soon as the clipboard is cleared.
        QVERIFY(marks.IsEmpty());
    }
};

QTEST_MAIN(TestClipboardMarks)
#include "tst_clipboardmarks.moc"
