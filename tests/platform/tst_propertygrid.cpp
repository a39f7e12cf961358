/*
 * Checks that a property grid keeps its option rows and colour rows apart, addressing each row by
 * the index at which it was added.
 */
#include "platform/CColorButton.h"
#include "platform/CPropertyGrid.h"

#include <QComboBox>
#include <QtTest>

class TestPropertyGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void optionRows_data();
    void optionRows();
    void rowsOfBothKinds();
};

void TestPropertyGrid::optionRows_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first") << "上に表示"
                           << "上に表示";
    QTest::newRow("second") << "下に表示"
                            << "下に表示";
    // This text is not among the two options, so the row shows nothing instead of falling back to
    // the first option.
    QTest::newRow("not an option") << "横"
                                   << "";
}

void TestPropertyGrid::optionRows()
{
    QFETCH(QString, current);
    QFETCH(QString, shown);
    CPropertyGrid grid;
    grid.AddOptionProperty(QStringLiteral("グループタブ"),
        {QStringLiteral("上に表示"), QStringLiteral("下に表示")}, current);
    QCOMPARE(grid.PropertyText(0), shown);
    QCOMPARE(grid.OptionEditor(0)->count(), 2);
    grid.OptionEditor(0)->setCurrentIndex(1);
    QCOMPARE(grid.PropertyText(0), QStringLiteral("下に表示"));
}

void TestPropertyGrid::rowsOfBothKinds()
{
    CPropertyGrid grid;
    grid.AddColorProperty(QStringLiteral("背景"), QColor(1, 2, 3), QStringLiteral("その他"));
    grid.AddOptionProperty(QStringLiteral("配置"), {QStringLiteral("a")}, QStringLiteral("a"));
    QCOMPARE(grid.PropertyCount(), 2);
    // Each row answers for its own kind only.
    QVERIFY(!grid.OptionEditor(0));
    QVERIFY(!grid.ColorEditor(1));
    // A colour row has no text to give, just as the option row below gives an invalid colour.
    QCOMPARE(grid.PropertyText(0), QString());
    QCOMPARE(grid.PropertyColor(0), QColor(1, 2, 3));
    QVERIFY(!grid.PropertyColor(1).isValid());
    QCOMPARE(grid.PropertyName(1), QStringLiteral("配置"));
    // Choosing an option selects its row, as a colour does.
    Q_EMIT grid.OptionEditor(1)->activated(0);
    // A combo box sends activated only for a choice by the user, not for setCurrentIndex(), so the
    // test emits it by hand to get row 1 selected.
    QCOMPARE(grid.SelectedProperty(), 1);
}

QTEST_MAIN(TestPropertyGrid)
#include "tst_propertygrid.moc"
