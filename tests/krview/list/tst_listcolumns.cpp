// Column model and sort state of the file list, on a fake folder.
#include "support/CListFakeFolder.h"

#include "krview/list/CListDetailsView.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"

#include <QHeaderView>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QTest>

namespace {

// Pairs with PID_STG_SIZE in the last fake column. The same id then stands in two property sets,
// so a lookup by id alone and one by the full key give different answers, 8 and 1.
const QString kOther = QStringLiteral("{00000000-1111-2222-3333-444444444444}");

// Folder columns 0..8: 1-3 lack on-by-default, 4 and 6 are hidden, 7 is on by
// default, 8 has property id 12 in another property set.
CListFakeFolder::Content Content()
{
    CListFakeFolder::Content c;
    // The place in this list is the folder column number the tests speak of. Header and model
    // calls want the model column instead, and ModelColumnOf turns one into the other.
    c.columns = {
        {{FMTID_Storage, PID_STG_NAME}, QStringLiteral("名前"),
            SHCOLSTATE_TYPE_STR | SHCOLSTATE_ONBYDEFAULT},
        {{FMTID_Storage, PID_STG_SIZE}, QStringLiteral("サイズ"), SHCOLSTATE_TYPE_INT},
        {{FMTID_Storage, PID_STG_STORAGETYPE}, QStringLiteral("種類"), SHCOLSTATE_TYPE_STR},
        {{FMTID_Storage, PID_STG_WRITETIME}, QStringLiteral("更新日時"), SHCOLSTATE_TYPE_DATE},
        {{FMTID_Storage, PID_STG_CREATETIME}, QStringLiteral("作成日時"),
            SHCOLSTATE_TYPE_DATE | SHCOLSTATE_HIDDEN},
        {{FMTID_Storage, PID_STG_ACCESSTIME}, QStringLiteral("アクセス日時"), SHCOLSTATE_TYPE_DATE},
        {{FMTID_Storage, PID_STG_ATTRIBUTES}, QStringLiteral("属性"),
            SHCOLSTATE_HIDDEN | SHCOLSTATE_ONBYDEFAULT},
        {{FMTID_Owner, PID_OWNER}, QStringLiteral("所有者"),
            SHCOLSTATE_TYPE_STR | SHCOLSTATE_ONBYDEFAULT},
        {{kOther, PID_STG_SIZE}, QStringLiteral("別"), SHCOLSTATE_TYPE_INT},
    };
    // Names and sizes are picked so that the two sort keys give different orders. By name the rows
    // are z, a9, a10, b and by size z, a10, a9, b. z, the item with the third argument set, comes
    // first in both when ascending.
    c.items = {CListFakeFolder::Item(QStringLiteral("b"), 30),
        CListFakeFolder::Item(QStringLiteral("a10"), 10),
        CListFakeFolder::Item(QStringLiteral("z"), 0, true),
        CListFakeFolder::Item(QStringLiteral("a9"), 20)};
    return c;
}

// Reads the names in model row order, so the result shows the sort in force at the time of the
// call.
QStringList Names(const CShellListCtrl &list)
{
    QStringList names;
    for (int row = 0; row < list.Model()->RowCount(); ++row)
        names.append(list.Model()->At(row)->item.Name());
    return names;
}

// Notes which sort arrows the header asks its style to draw.
class CArrowRecorder : public QProxyStyle
{
public:
    // Mutable because drawPrimitive is const in the style interface and still has to add to the
    // list.
    mutable QList<int> arrows;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        // The cast gives null when the option is not a header option, in which case nothing is
        // noted.
        if (element == PE_IndicatorHeaderArrow) {
            if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option))
                arrows.append(header->sortIndicator);
        }
        // Handed on in each case, so the header is painted as usual and the recorder only listens.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

// Each test builds a fresh CShellListCtrl, so sort, widths and visibility do not carry over from
// one data row to the next. A slot ending in _data supplies the rows for the slot of the same
// name.
class tst_ListColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setup_data();
    void setup();
    void lookups();
    void nameWidthByLayout_data();
    void nameWidthByLayout();
    void applyVisibility();
    void sortSequence_data();
    void sortSequence();
    void sortArrow_data();
    void sortArrow();
    void layoutCommands_data();
    void layoutCommands();
};

// One row for each of the nine folder columns. A width of 0 stands beside position -1 and is not
// compared, since a column that is not shown has no width to check.
void tst_ListColumns::setup_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("inModel");
    QTest::addColumn<int>("position"); // header position, -1 not shown
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("rightAligned");

    QTest::newRow("name") << 0 << true << 0 << 300 << false;
    QTest::newRow("size below 4, off by default") << 1 << true << 1 << 80 << true;
    QTest::newRow("type below 4, off by default") << 2 << true << 2 << 150 << false;
    QTest::newRow("date below 4, off by default") << 3 << true << 3 << 150 << false;
    QTest::newRow("hidden from 4") << 4 << false << -1 << 0 << false;
    // Column 5 has the same flags as column 3 but is not shown: from column 4 on,
    // SHCOLSTATE_ONBYDEFAULT decides. It stays in the model, so it can be switched on later.
    QTest::newRow("off by default from 4") << 5 << true << -1 << 0 << false;
    QTest::newRow("hidden wins over on by default") << 6 << false << -1 << 0 << false;
    // Columns 4, 5 and 6 are not shown, so column 7 closes up to header position 4, right after 0,
    // 1, 2 and 3.
    QTest::newRow("on by default") << 7 << true << 4 << 150 << false;
    // Right-aligned like column 1, with which it shares SHCOLSTATE_TYPE_INT, though SizeColumn
    // must not pick it.
    QTest::newRow("id 12 of another set is no size column") << 8 << true << -1 << 0 << true;
}

void tst_ListColumns::setup()
{
    QFETCH(int, column);
    QFETCH(bool, inModel);
    QFETCH(int, position);
    QFETCH(int, width);
    QFETCH(bool, rightAligned);

    // The scope stands before the list, so the fake content is in place when the list navigates.
    // Being destroyed in reverse order, the list also goes first, while the content still exists.
    CListFakeFolder::Scope scope(Content());
    CShellListCtrl list;
    QVERIFY(list.NavigateTo(CListFakeFolder::Id()));
    const CColDispInfo &cols = list.ColumnModel();
    // SizeColumn speaks in folder column numbers. It has to be 1 although column 8 has the same
    // property id.
    QCOMPARE(list.SizeColumn(), 1);
    QCOMPARE(cols.FindColumn(1)->propertyId, 12);
    // The five are folder columns 0, 1, 2, 3 and 7.
    QCOMPARE(list.HeaderColumns().size(), 5);

    const int modelColumn = cols.ModelColumnOf(column);
    QCOMPARE(modelColumn >= 0, inModel);
    // Columns 4 and 6 end here. Their model column is negative and must not be used as an index in
    // the calls below.
    if (!inModel)
        return;
    // The visible member is a number and not a bool, hence the comparison with 1 and 0.
    QCOMPARE(cols.At(modelColumn).visible, position >= 0 ? 1 : 0);
    QHeaderView *header = list.Header();
    // A column that is in the model but switched off keeps its header section, which is merely
    // hidden.
    QCOMPARE(header->isSectionHidden(modelColumn), position < 0);
    // For a column not shown this asks for position -1, which must give -1 back, so a position
    // outside the header is covered as well.
    QCOMPARE(list.ColumnAtPosition(position), position < 0 ? -1 : column);
    if (position >= 0)
        QCOMPARE(header->sectionSize(modelColumn), width);
    const auto align = list.Model()
                           ->headerData(modelColumn, Qt::Horizontal, Qt::TextAlignmentRole)
                           .value<Qt::Alignment>();
    QCOMPARE(bool(align & Qt::AlignRight), rightAligned);
    // The title is looked up by folder column and the header text by model column; the two numbers
    // must not be swapped.
    QCOMPARE(list.Model()->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
        Content().columns[column].title);
}

void tst_ListColumns::lookups()
{
    CListFakeFolder::Scope scope(Content());
    CShellListCtrl list;
    QVERIFY(list.NavigateTo(CListFakeFolder::Id()));
    // Not const, unlike in setup, because the visible marks are changed further down.
    CColDispInfo &cols = list.ColumnModel();
    // The last column with an id wins; the full key tells the sets apart.
    QCOMPARE(cols.ColumnOfPropertyId(PID_STG_SIZE), 8);
    QCOMPARE(cols.ColumnOfKey(FMTID_Storage, PID_STG_SIZE), 1);
    QCOMPARE(cols.ColumnOfKey(kOther, PID_STG_SIZE), 8);
    // The creation time belongs to column 4, which is hidden and so left out of the model. The
    // lookup finds nothing even though the folder offers the key.
    QCOMPARE(cols.ColumnOfKey(FMTID_Storage, PID_STG_CREATETIME), -1);
    QCOMPARE(cols.PropertyIdOf(7), PID_OWNER);
    QCOMPARE(cols.PropertyIdOf(4), -1);

    // Switching everything off spares the name column, which keeps its mark of 1.
    cols.SetAllVisible(false);
    QCOMPARE(cols.FindColumn(0)->visible, 1);
    // 4 and 6 are missing from both loops because the model has no entry for them.
    for (int c : {1, 2, 3, 5, 7, 8})
        QCOMPARE(cols.FindColumn(c)->visible, 0);
    // This also turns on 5 and 8, which were off after navigation. ApplyColumnVisibility is not
    // called here; only the marks in the column model are looked at.
    cols.SetAllVisible(true);
    for (int c : {0, 1, 2, 3, 5, 7, 8})
        QCOMPARE(cols.FindColumn(c)->visible, 1);
}

// List and small icon start the name column at 230, the other three layouts at 300.
void tst_ListColumns::nameWidthByLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("width");
    QTest::newRow("details") << int(CShellListCtrl::LayoutDetails) << 300;
    QTest::newRow("icon") << int(CShellListCtrl::LayoutIcon) << 300;
    QTest::newRow("list") << int(CShellListCtrl::LayoutList) << 230;
    QTest::newRow("small icon") << int(CShellListCtrl::LayoutSmallIcon) << 230;
    QTest::newRow("tile") << int(CShellListCtrl::LayoutTile) << 300;
}

void tst_ListColumns::nameWidthByLayout()
{
    QFETCH(int, layout);
    QFETCH(int, width);
    CListFakeFolder::Scope scope(Content());
    CShellListCtrl list;
    // The layout has to be set before navigating. The last check shows that a later change of
    // layout leaves the width alone, so this order is what decides between 300 and 230.
    list.SetLayout(layout);
    QVERIFY(list.NavigateTo(CListFakeFolder::Id()));
    // The first entry of HeaderColumns is the name column, as a model column, which is what
    // sectionSize takes.
    QCOMPARE(list.Header()->sectionSize(list.HeaderColumns().front()), width);
    // Both headers agree once the layout changes back.
    list.SetLayout(CShellListCtrl::LayoutDetails);
    // With the list layout this is still 230; going back to details does not reset the column to
    // 300.
    QCOMPARE(list.Header()->sectionSize(list.HeaderColumns().front()), width);
}

void tst_ListColumns::applyVisibility()
{
    CListFakeFolder::Scope scope(Content());
    CShellListCtrl list;
    QVERIFY(list.NavigateTo(CListFakeFolder::Id()));
    CColDispInfo &cols = list.ColumnModel();
    // Sorts by the date, descending. Columns 0 to 3 are shown in order at this point, so folder
    // column 3 also sits at position 3.
    list.SortByColumn(3, false);
    QCOMPARE(list.SortPosition(), 3);

    // One column comes and another goes in a single step: the marks are set on the entries first,
    // then ApplyColumnVisibility brings both to the header.
    cols.FindColumn(5)->visible = 1;
    cols.FindColumn(1)->visible = 0;
    list.ApplyColumnVisibility();
    // Shown at the end, removed from the header, the sort position follows.
    QCOMPARE(list.HeaderColumns().size(), 5);
    // The header now runs 0, 2, 3, 7, 5. Column 5 goes behind 7 and is not sorted in by its
    // number.
    QCOMPARE(list.ColumnAtPosition(4), 5);
    QCOMPARE(list.Header()->sectionSize(cols.ModelColumnOf(5)), 150);
    QVERIFY(list.Header()->isSectionHidden(cols.ModelColumnOf(1)));
    // While the size column is not shown there is no size column to report, although the model
    // still has its entry.
    QCOMPARE(list.SizeColumn(), -1);
    QCOMPARE(list.SortColumn(), 3);
    // Column 1 stood before column 3, so the sort moves from position 3 to 2 while the sort column
    // keeps its number.
    QCOMPARE(list.SortPosition(), 2);

    // The sort column going away sorts by the name.
    cols.FindColumn(3)->visible = 0;
    list.ApplyColumnVisibility();
    QCOMPARE(list.SortColumn(), 0);
    QCOMPARE(list.SortPosition(), 0);
    // Only the key falls back to the name. The direction stays descending, as set by the
    // SortByColumn call above.
    QCOMPARE(list.IsAscending(), false);
    QCOMPARE(Names(list), (QStringList{"b", "a10", "a9", "z"}));

    cols.FindColumn(1)->visible = 1;
    list.ApplyColumnVisibility();
    // Switching the column back on is enough for it to be found as the size column again.
    QCOMPARE(list.SizeColumn(), 1);
}

void tst_ListColumns::sortSequence_data()
{
    // Steps: "H<position>" is a header click with the current direction,
    // "C<column><a|d>" is SortByColumn.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("order");

    // Digits in names are compared as numbers, so a9 comes before a10; a plain character
    // comparison would turn the two round.
    const QStringList byName{"z", "a9", "a10", "b"};
    const QStringList byNameDown{"b", "a10", "a9", "z"};
    const QStringList bySize{"z", "a10", "a9", "b"};
    const QStringList bySizeDown{"b", "a9", "a10", "z"};
    QTest::newRow("after navigation") << QStringList{} << 0 << 0 << true << byName;
    QTest::newRow("same header toggles") << QStringList{"H0"} << 0 << 0 << false << byNameDown;
    QTest::newRow("and back") << QStringList{"H0", "H0"} << 0 << 0 << true << byName;
    // The first click leaves the direction descending. A click on another header must start
    // ascending all the same instead of taking over or flipping that direction.
    QTest::newRow("other header after descending")
        << QStringList{"H0", "H1"} << 1 << 1 << true << bySize;
    QTest::newRow("other header toggles")
        << QStringList{"H1", "H1"} << 1 << 1 << false << bySizeDown;
    QTest::newRow("back to name after descending size")
        << QStringList{"H1", "H1", "H0"} << 0 << 0 << true << byName;
    // Column 5 is in the model but not shown. The sort leaves the size for the name, yet the
    // direction asked for is kept, so the rows come in descending name order.
    QTest::newRow("column not shown") << QStringList{"H1", "C5d"} << 0 << 0 << false << byNameDown;
    QTest::newRow("column not in model") << QStringList{"C4a"} << 0 << 0 << true << byName;
    QTest::newRow("shown column by number") << QStringList{"C1d"} << 1 << 1 << false << bySizeDown;
    // SortByColumn has set size descending, so the click on position 1 hits the current sort
    // column and toggles to ascending. Both ways of sorting share one state.
    QTest::newRow("header after column") << QStringList{"C1d", "H1"} << 1 << 1 << true << bySize;
}

void tst_ListColumns::sortSequence()
{
    QFETCH(QStringList, steps);
    QFETCH(int, position);
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, order);

    CListFakeFolder::Scope scope(Content());
    CShellListCtrl list;
    QVERIFY(list.NavigateTo(CListFakeFolder::Id()));
    // Asking for the sort already in force must not flip it: the row without steps still expects
    // ascending. SortByColumn sets the direction it is given, while SortByHeader toggles on the
    // same column.
    list.SortByColumn(list.SortColumn(), list.IsAscending());
    for (const QString &step : steps) {
        // "H1" becomes a click on position 1. "C5d" is three characters long, so mid(1, 1) gives
        // column 5, and the missing 'a' at the end makes it descending.
        if (step.startsWith('H'))
            list.SortByHeader(step.mid(1).toInt(), list.IsAscending());
        else
            list.SortByColumn(step.mid(1, step.size() - 2).toInt(), step.endsWith('a'));
    }
    QCOMPARE(list.SortPosition(), position);
    QCOMPARE(list.SortColumn(), column);
    QCOMPARE(list.IsAscending(), ascending);
    QCOMPARE(Names(list), order);
    // The list's own header and the one inside the details view are separate widgets, and both
    // have to show the same sort. HeaderColumns turns the position into the section number the
    // indicator uses.
    for (QHeaderView *header : {list.Header(), list.DetailsView()->horizontalHeader()}) {
        QCOMPARE(header->sortIndicatorSection(), list.HeaderColumns()[position]);
        QCOMPARE(
            header->sortIndicatorOrder(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // Ids still find their rows after sorting.
    for (int row = 0; row < list.Model()->RowCount(); ++row)
        QCOMPARE(list.Model()->RowOfId(list.Model()->At(row)->id), row);
}

void tst_ListColumns::sortArrow_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<int>("arrow");
    // QHeaderView by itself fills in SortDown for ascending order, so these values hold only if
    // the list's headers turn the arrow round.
    QTest::newRow("ascending points up") << true << int(QStyleOptionHeader::SortUp);
    QTest::newRow("descending points down") << false << int(QStyleOptionHeader::SortDown);
}

void tst_ListColumns::sortArrow()
{
    QFETCH(bool, ascending);
    QFETCH(int, arrow);
    CListFakeFolder::Scope scope(Content());
    CShellListCtrl list;
    QVERIFY(list.NavigateTo(CListFakeFolder::Id()));
    list.SortByColumn(1, ascending);
    // A header that is not on screen is not painted, so the window must be exposed before arrows
    // can be recorded.
    list.resize(800, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The details header, then the one above the other layouts.
    for (int layout : {CShellListCtrl::LayoutDetails, CShellListCtrl::LayoutList}) {
        list.SetLayout(layout);
        QHeaderView *header = layout == CShellListCtrl::LayoutDetails
            ? list.DetailsView()->horizontalHeader()
            : list.Header();
        // The style lives on the stack, and setStyle does not take ownership. The header must let
        // go of it before the end of the loop body.
        CArrowRecorder style;
        header->setStyle(&style);
        // repaint draws at once, where update would only queue the painting, so the arrows are
        // there when they are compared. A header view paints on its viewport.
        header->viewport()->repaint();
        header->setStyle(nullptr);
        // Exactly one entry: a single section carries the arrow and draws it once.
        QCOMPARE(style.arrows, QList<int>{arrow});
    }
}

void tst_ListColumns::layoutCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("iconMode");
    QTest::addColumn<int>("thumbnailSize");

    using L = CShellListCtrl;
    // Icon mode 0 and size 64 also stand in the rows for refused commands, so they are the values
    // of a list nobody has changed.
    QTest::newRow("Icon") << "Icon" << true << int(L::LayoutIcon) << 0 << 64;
    QTest::newRow("Details") << "Details" << true << int(L::LayoutDetails) << 0 << 64;
    QTest::newRow("List") << "List" << true << int(L::LayoutList) << 0 << 64;
    // The command for the tile layout is spelled "Tail". The last row makes sure that "Tile" is
    // refused.
    QTest::newRow("Tail") << "Tail" << true << int(L::LayoutTile) << 0 << 64;
    // Despite its name it does not switch to LayoutSmallIcon; like the other size commands it
    // leaves the layout at details.
    QTest::newRow("SmallIcon is a size") << "SmallIcon" << true << int(L::LayoutDetails) << 0 << 64;
    QTest::newRow("LargeIcon") << "LargeIcon" << true << int(L::LayoutDetails) << 1 << 64;
    QTest::newRow("ExtraLargeIcon") << "ExtraLargeIcon" << true << int(L::LayoutDetails) << 2 << 64;
    QTest::newRow("Thumbnail") << "Thumbnail" << true << int(L::LayoutDetails) << 3 << 64;
    // The size follows after one space. The command sets both the icon mode and the thumbnail
    // size, while plain "Thumbnail" above keeps the size at 64.
    QTest::newRow("Thumbnail 16") << "Thumbnail 16" << true << int(L::LayoutDetails) << 3 << 16;
    QTest::newRow("Thumbnail 512") << "Thumbnail 512" << true << int(L::LayoutDetails) << 3 << 512;
    QTest::newRow("no space") << "Thumbnail512" << false << int(L::LayoutDetails) << 0 << 64;
    // A refused size must leave no trace: the icon mode stays 0 and does not become 3 with the old
    // size.
    QTest::newRow("size not offered")
        << "Thumbnail 100" << false << int(L::LayoutDetails) << 0 << 64;
    QTest::newRow("Tile is not the name") << "Tile" << false << int(L::LayoutDetails) << 0 << 64;
}

void tst_ListColumns::layoutCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, handled);
    QFETCH(int, layout);
    QFETCH(int, iconMode);
    QFETCH(int, thumbnailSize);
    // No folder is opened, so these commands have to work on a list that has not navigated
    // anywhere.
    CShellListCtrl list;
    // A new list starts in details with small icons.
    QCOMPARE(list.Layout(), int(CShellListCtrl::LayoutDetails));
    QCOMPARE(list.GetIconMode(), int(CShellListCtrl::IconSmall));
    QCOMPARE(list.ExecuteCommand(command), handled);
    QCOMPARE(list.Layout(), layout);
    QCOMPARE(list.GetIconMode(), iconMode);
    QCOMPARE(list.ThumbnailSize(), thumbnailSize);
    // Details has a view of its own; in the other layouts a different view is the active one.
    QCOMPARE(list.ActiveView() == list.DetailsView(), layout == CShellListCtrl::LayoutDetails);
}

QTEST_MAIN(tst_ListColumns)
#include "tst_listcolumns.moc"
