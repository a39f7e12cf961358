/*
 * Checks how shell items turn into icon keys, keys into indices, and indices into pixmaps with
 * overlays. IconKeyOf and OverlayOf are static and work from the values passed in, while IndexOf,
 * KeyOf and Pixmap go through the one instance the tests share. What one test registers or
 * switches there carries over to the next, so the checks compare indices with each other and never
 * with fixed numbers. The GUI main is needed because pixmaps are drawn.
 */
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CSystemImageList.h"
#include "shellkit/core/ShellDefs.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>
#include <thread>

class tst_SystemImageList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Eight threads register the same 200 keys at once. Each then asks again for key-77, which
    // exists by that time, so all eight must get the same index.
    void indicesStableAcrossThreads()
    {
        auto &list = CSystemImageList::Instance();
        QList<int> seen(8, -1);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 200; ++i)
                    list.IndexOf(QStringLiteral("key-%1").arg(i));
                // Each thread writes only its own slot, and the joins below finish before any slot
                // is read.
                seen[t] = list.IndexOf(QStringLiteral("key-77"));
            });
        for (auto &th : threads)
            th.join();
        for (int s : seen)
            QCOMPARE(s, seen[0]);
        QCOMPARE(list.KeyOf(seen[0]), QStringLiteral("key-77"));
        QCOMPARE(list.KeyOf(-1), QString());
    }

    void keysByKind_data()
    {
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << QStringList() << 0u << ""
                              << "user-desktop|folder";
        QTest::newRow("trash") << QStringList{CShellNamespace::TrashSegment} << 0u << ""
                               << "user-trash|folder";
        // "/" directly under the computer segment is a drive even with no attributes. One level
        // deeper, SFGAO_FOLDER makes the folder key, and without it the key comes from the file
        // type.
        QTest::newRow("drive") << QStringList{CShellNamespace::ComputerSegment, "/"} << 0u << "/"
                               << "drive-harddisk";
        QTest::newRow("folder") << QStringList{CShellNamespace::ComputerSegment, "/", "tmp"}
                                << quint32(SFGAO_FOLDER) << "tmp"
                                << "folder";
        QTest::newRow("text") << QStringList{CShellNamespace::ComputerSegment, "/", "a.txt"} << 0u
                              << "a.txt"
                              << "text-plain|text-x-generic";
    }
    void keysByKind()
    {
        QFETCH(QStringList, segments);
        QFETCH(quint32, attributes);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        CShellItem item(name);
        item.SetAttributes(attributes);
        QCOMPARE(CSystemImageList::IconKeyOf(CItemIdList(segments), item), expected);
    }

    void fallbackIconsAtEverySize()
    {
        auto &list = CSystemImageList::Instance();
        // With the theme off, the pictures do not depend on the icons installed on the machine.
        // The last line switches it back on because the instance is shared.
        list.SetThemeDisabled(true);
        const int folder = list.IndexOf(QStringLiteral("folder"));
        const int file = list.IndexOf(QStringLiteral("no-such-icon|text-x-generic"));
        for (auto size :
            {CSystemImageList::Small, CSystemImageList::Large, CSystemImageList::ExtraLarge}) {
            const QPixmap a = list.Pixmap(folder, size);
            QCOMPARE(a.width(), CSystemImageList::PixelSize(size));
            QVERIFY(a.toImage() != list.Pixmap(file, size).toImage());
            QVERIFY(a.toImage() != QImage(a.size(), a.toImage().format()));
        }
        // Overlays change the picture and keep the size.
        const QImage plain = list.Pixmap(file, CSystemImageList::Large).toImage();
        const QImage linked
            = list.Pixmap(file, CSystemImageList::Large, CSystemImageList::OverlayLink).toImage();
        const QImage ro
            = list.Pixmap(file, CSystemImageList::Large, CSystemImageList::OverlayReadOnly)
                  .toImage();
        QCOMPARE(linked.size(), plain.size());
        QVERIFY(linked != plain);
        QVERIFY(ro != plain && ro != linked);
        list.SetThemeDisabled(false);
    }

    void overlaysFromSnapshot()
    {
        CShellItem item(QStringLiteral("x"));
        item.SetAttributes(SFGAO_LINK | SFGAO_READONLY);
        // Overlays are bit flags, so one item can carry both at once.
        QCOMPARE(CSystemImageList::OverlayOf(item),
            CSystemImageList::OverlayLink | CSystemImageList::OverlayReadOnly);
        item.SetAttributes(0);
        QCOMPARE(CSystemImageList::OverlayOf(item), 0);
    }
};

QTEST_MAIN(tst_SystemImageList)
#include "tst_systemimagelist.moc"
