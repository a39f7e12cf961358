// How a list item's text colour, background and weight follow from its state.
#include "krview/CKRColorSettings.h"
#include "krview/list/CListItemColors.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/CShellNamespace.h"
#include "shellkit/ShellDefs.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {
const QColor kJpg(10, 20, 30);
const QColor kRc(40, 50, 60);
const QColor kCopy(1, 1, 1);
} // namespace

class tst_ListColors : public QObject
{
    Q_OBJECT

private:
    CKRColorSettings m_colors;

private Q_SLOTS:
    void initTestCase()
    {
        m_colors.SetStateColor(QStringLiteral("CopyColor"), kCopy);
        // Entered in upper case on the colour sheet; still colours ".jpg".
        m_colors.SetExtensionColor(QStringLiteral("JPG"), kJpg);
        m_colors.SetExtensionColor(QStringLiteral("bashrc"), kRc);
    }

    void Compute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<bool>("driveRoot");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QString>("textKey");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("bold");

        const quint32 none = 0;
        QTest::newRow("plain") << "a.txt" << none << false << false << 0 << "DefaultTextColor"
                               << QColor() << false;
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
        QTest::newRow("copy over everything") << "b.jpg" << quint32(SFGAO_COMPRESSED) << false
                                              << true << 1 << "CopyColor" << kJpg << true;
        QTest::newRow("upper-case extension")
            << "PHOTO.JPG" << none << false << false << 0 << "DefaultTextColor" << kJpg << false;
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
        for (const char *name : {"a.jpg", "b.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        CKRColorSettings::SetInstance(&m_colors);
        CShellListCtrl list;
        list.resize(500, 300);
        list.SetLayout(CShellListCtrl::LayoutDetails);
        QVERIFY(list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(dir.path()))));
        list.SortByColumn(0, true);
        QCOMPARE(list.Model()->RowCount(), 2);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        QTreeView *view = list.DetailsView();
        // Nothing current or selected, so the style adds no tint of its own.
        view->selectionModel()->clear();
        const QImage image = view->viewport()->grab().toImage();
        const auto colorAtEnd = [&](int row) {
            const QRect r = view->visualRect(list.Model()->index(row, 0));
            return image.pixelColor(r.right() - 3, r.center().y());
        };
        const int jpg = list.Model()->At(0)->item.Name() == QLatin1String("a.jpg") ? 0 : 1;
        QCOMPARE(colorAtEnd(jpg), kJpg);
        QVERIFY(colorAtEnd(1 - jpg) != kJpg);
        CKRColorSettings::SetInstance(nullptr);
    }
};

QTEST_MAIN(tst_ListColors)
#include "tst_listcolors.moc"
