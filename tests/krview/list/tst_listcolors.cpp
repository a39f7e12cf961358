// How a list item's text colour, background and weight follow from its state.
#include "krview/CKRColorSettings.h"
#include "krview/list/CListDetailsView.h"
#include "krview/list/CListItemColors.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/core/CShellClipboard.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QColor kJpg(10, 20, 30);
const QColor kRc(40, 50, 60);
const QColor kCopy(1, 1, 1);
// cutPixels() counts exact matches, so this must be a colour that nothing else in a row paints.
const QColor kCut(200, 0, 200);
} // namespace

// Compute() checks the rules alone, row by row of its table; the Painted tests check that a shown
// list uses them. m_colors is filled once in initTestCase() and only read afterwards.
class tst_ListColors : public QObject
{
    Q_OBJECT

private:
    CKRColorSettings m_colors;

    // Empty files of these names in dir, shown in details layout by name
    // with the test's colours.
    void ShowFolder(CShellListCtrl &list, const QTemporaryDir &dir, const QStringList &names)
    {
        // The files have to exist before NavigateTo() for the row count below to hold.
        for (const QString &name : names) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        list.SetItemColors(m_colors);
        list.resize(500, 300);
        list.SetLayout(CShellListCtrl::LayoutDetails);
        QVERIFY(list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(dir.path()))));
        list.SortByColumn(0, true);
        QCOMPARE(list.Model()->RowCount(), int(names.size()));
        list.show();
        // The callers grab pixels, so the window has to be up and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_colors.SetStateColor(QStringLiteral("CopyColor"), kCopy);
        m_colors.SetStateColor(QStringLiteral("CutColor"), kCut);
        // Entered in upper case on the colour sheet; still colours ".jpg".
        m_colors.SetExtensionColor(QStringLiteral("JPG"), kJpg);
        // Meant for ".bashrc": what follows the last dot counts as the extension even when that
        // dot is the name's first character.
        m_colors.SetExtensionColor(QStringLiteral("bashrc"), kRc);
    }

    void Compute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<bool>("driveRoot");
        QTest::addColumn<bool>("isNew");
        // 0 is no mark, 1 copied and 2 cut, as the rows below show.
        QTest::addColumn<int>("mark");
        // Names the colour setting expected for the text instead of the colour itself; Compute()
        // looks it up, so DefaultTextColor works although the test never sets it.
        QTest::addColumn<QString>("textKey");
        // An invalid QColor stands for no background from the extension.
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("bold");

        const quint32 none = 0;
        QTest::newRow("plain") << "a.txt" << none << false << false << 0 << "DefaultTextColor"
                               << QColor() << false;
        // The rows that set several states fix their rank: a clipboard mark beats new, new beats
        // encrypted, encrypted beats ghosted, and both ghosted and compressed beat read-only.
        QTest::newRow("compressed over read-only")
            << "a.txt" << quint32(SFGAO_COMPRESSED | SFGAO_READONLY) << false << false << 0
            << "CompressedColor" << QColor() << false;
        QTest::newRow("encrypted over ghosted")
            << "a" << quint32(SFGAO_ENCRYPTED | SFGAO_GHOSTED) << false << false << 0
            << "EncryptedColor" << QColor() << false;
        QTest::newRow("ghosted over read-only")
            << "a" << quint32(SFGAO_GHOSTED | SFGAO_READONLY) << false << false << 0
            << "GhostedColor" << QColor() << false;
        QTest::newRow("read-only") << "a" << quint32(SFGAO_READONLY) << false << false << 0
                                   << "ReadOnlyColor" << QColor() << false;
        QTest::newRow("new over encrypted") << "a" << quint32(SFGAO_ENCRYPTED) << false << true << 0
                                            << "NewContentColor" << QColor() << false;
        QTest::newRow("cut over new")
            << "a" << none << false << true << 2 << "CutColor" << QColor() << true;
        // The background follows the extension, not the state: it stays kJpg though the text takes
        // the mark's colour. Bold goes with a mark; new by itself stays plain.
        QTest::newRow("copy over everything") << "b.jpg" << quint32(SFGAO_COMPRESSED) << false
                                              << true << 1 << "CopyColor" << kJpg << true;
        QTest::newRow("upper-case extension")
            << "PHOTO.JPG" << none << false << false << 0 << "DefaultTextColor" << kJpg << false;
        // Only "txt" counts here, and it has no colour; the "jpg" in the middle is ignored.
        QTest::newRow("extension after the last dot") << "x.jpg.txt" << none << false << false << 0
                                                      << "DefaultTextColor" << QColor() << false;
        QTest::newRow("no extension")
            << "jpg" << none << false << false << 0 << "DefaultTextColor" << QColor() << false;
        QTest::newRow("trailing dot")
            << "a." << none << false << false << 0 << "DefaultTextColor" << QColor() << false;
        QTest::newRow("dot file") << ".bashrc" << none << false << false << 0 << "DefaultTextColor"
                                  << kRc << false;
        QTest::newRow("drive root ignores read-only")
            << "/" << quint32(SFGAO_READONLY) << true << false << 0 << "DefaultTextColor"
            << QColor() << false;
        // Only the read-only attribute is dropped for a drive root; ghosted still shows.
        QTest::newRow("drive root keeps ghosted")
            << "/" << quint32(SFGAO_READONLY | SFGAO_GHOSTED) << true << false << 0
            << "GhostedColor" << QColor() << false;
    }

    void Compute()
    {
        QFETCH(QString, name);
        QFETCH(quint32, attributes);
        QFETCH(bool, driveRoot);
        QFETCH(bool, isNew);
        QFETCH(int, mark);
        QFETCH(QString, textKey);
        QFETCH(QColor, background);
        QFETCH(bool, bold);

        const CListItemColors::Result r
            = CListItemColors::Compute(m_colors, name, attributes, driveRoot, isNew, mark);
        QCOMPARE(r.text, m_colors.StateColor(textKey));
        QCOMPARE(r.background, background);
        QCOMPARE(r.bold, bold);
    }

    // The delegate paints the extension colour behind the row in the list.
    void PaintedBackground()
    {
        QTemporaryDir dir;
        CShellListCtrl list;
        ShowFolder(list, dir, {QStringLiteral("a.jpg"), QStringLiteral("b.txt")});

        CListDetailsView *view = list.DetailsView();
        // Nothing current or selected, so the style adds no tint of its own.
        view->selectionModel()->clear();
        const QImage image = view->viewport()->grab().toImage();
        const auto colorAtEnd = [&](int row) {
            const QRect r = view->visualRect(list.Model()->index(row, 0));
            // Three pixels inside the right edge of the first column, at mid height, where these
            // short names should leave only background.
            return image.pixelColor(r.right() - 3, r.center().y());
        };
        // With just two rows, 1 - jpg is the other one. Looking up the name keeps the test
        // independent of the sort order.
        const int jpg = list.Model()->At(0)->item.Name() == QLatin1String("a.jpg") ? 0 : 1;
        QCOMPARE(colorAtEnd(jpg), kJpg);
        QVERIFY(colorAtEnd(1 - jpg) != kJpg);
    }

    // An item cut to the clipboard is painted in the cut colour, in bold;
    // the mark goes when the clipboard is emptied.
    void PaintedCutMark()
    {
        QTemporaryDir dir;
        CShellListCtrl list;
        ShowFolder(list, dir, {QStringLiteral("cut.txt"), QStringLiteral("other.txt")});
        CListDetailsView *view = list.DetailsView();
        view->selectionModel()->clear();
        const int cut = list.Model()->At(0)->item.Name() == QLatin1String("cut.txt") ? 0 : 1;

        const auto cutPixels = [&](int row) {
            // Lets pending clipboard changes reach the list before the picture is taken.
            QCoreApplication::processEvents();
            const QImage image = view->viewport()->grab().toImage();
            const QRect r = view->visualRect(list.Model()->index(row, 0));
            // A match adds 1. Smoothed glyph edges blend with the background and do not match, so
            // the count is only tested for being zero or not.
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x)
                    n += image.pixelColor(x, y) == kCut;
            }
            return n;
        };
        // Text pixels right of the check box and icon: bold text has more.
        const auto inkPixels = [&](int row) {
            QCoreApplication::processEvents();
            const QImage image = view->viewport()->grab().toImage();
            const QRect r = view->visualRect(list.Model()->index(row, 0));
            // The background is read from the same picture, near the row's right end and beyond
            // the text, so no colour has to be known here.
            const QColor back = image.pixelColor(r.right() - 2, r.center().y());
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left() + 40; x <= r.right(); ++x)
                    n += image.pixelColor(x, y) != back;
            }
            return n;
        };
        QCOMPARE(cutPixels(cut), 0);
        // Taken before the cut: the same name in the same row is later compared with itself, so
        // more ink means heavier text.
        const int unmarkedInk = inkPixels(cut);
        QVERIFY(unmarkedInk > 0);
        QVERIFY(CShellClipboard::CutToClipboard(list.Folder(), {list.Model()->At(cut)->item}));
        QVERIFY(cutPixels(cut) > 0);
        // The other file in the same folder must stay unmarked.
        QCOMPARE(cutPixels(1 - cut), 0);

        QVERIFY(inkPixels(cut) > unmarkedInk);
        // The cutPixels() call below processes events, which gives the list its chance to see the
        // emptied clipboard.
        QGuiApplication::clipboard()->clear();
        QCOMPARE(cutPixels(cut), 0);
    }
};

// Widgets and the clipboard need a full application, not the guiless one.
QTEST_MAIN(tst_ListColors)
#include "tst_listcolors.moc"
