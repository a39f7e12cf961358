#include "panes/CControlLayoutInfoArray.h"

#include <QtTest>

// Anchors of a 100 × 50 control at (10, 20) in a 400 × 300 holder, after the
// holder is resized. Sizes that would be negative end at 0: nothing keeps
// the controls apart once the holder is small.
class TestControlLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anchors_data();
    void anchors();
    void nestedControlAndGoneWidgets();
};

void TestControlLayout::anchors_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const QSize larger(500, 400);
    const QSize smaller(200, 150);
    const int n = CControlLayoutInfo::Near;
    const int f = CControlLayoutInfo::Far;
    QTest::newRow("all near, larger") << n << n << n << n << larger << QRect(10, 20, 100, 50);
    QTest::newRow("all near, smaller") << n << n << n << n << smaller << QRect(10, 20, 100, 50);
    QTest::newRow("all far, larger") << f << f << f << f << larger << QRect(110, 120, 100, 50);
    QTest::newRow("all far, smaller") << f << f << f << f << smaller << QRect(-190, -130, 100, 50);
    QTest::newRow("stretch, larger") << n << n << f << f << larger << QRect(10, 20, 200, 150);
    QTest::newRow("stretch, smaller") << n << n << f << f << smaller << QRect(10, 20, 0, 0);
    QTest::newRow("right column, larger") << f << n << f << n << larger << QRect(110, 20, 100, 50);
    QTest::newRow("right column, smaller")
        << f << n << f << n << smaller << QRect(-190, 20, 100, 50);
    QTest::newRow("bottom strip, larger") << n << f << n << f << larger << QRect(10, 120, 100, 50);
    QTest::newRow("bottom strip, smaller")
        << n << f << n << f << smaller << QRect(10, -130, 100, 50);
    QTest::newRow("right, growing down, larger")
        << f << n << f << f << larger << QRect(110, 20, 100, 150);
    QTest::newRow("right, growing down, smaller")
        << f << n << f << f << smaller << QRect(-190, 20, 100, 0);
    QTest::newRow("invalid left anchor") << 2 << n << n << n << larger << QRect(0, 20, 110, 50);
    QTest::newRow("invalid bottom anchor") << n << n << n << 2 << larger << QRect(10, 20, 100, 0);
}

void TestControlLayout::anchors()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    QFETCH(int, bottom);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    QWidget holder;
    holder.resize(400, 300);
    auto *control = new QWidget(&holder);
    control->setGeometry(10, 20, 100, 50);
    CControlLayoutInfoArray layout;
    layout.Add(control, &holder, left, top, right, bottom);
    holder.resize(size);
    layout.ApplyAll();
    QCOMPARE(control->geometry(), expected);
    // Back to the first size, back to the first place (for valid anchors).
    holder.resize(400, 300);
    layout.ApplyAll();
    if (left != 2 && bottom != 2)
        QCOMPARE(control->geometry(), QRect(10, 20, 100, 50));
}

void TestControlLayout::nestedControlAndGoneWidgets()
{
    QWidget holder;
    holder.resize(400, 300);
    auto *frame = new QWidget(&holder);
    frame->setGeometry(5, 5, 390, 290);
    auto *control = new QWidget(frame);
    control->setGeometry(5, 15, 100, 50); // (10, 20) in the holder
    auto *gone = new QWidget(&holder);
    gone->setGeometry(1, 1, 10, 10);
    CControlLayoutInfoArray layout;
    layout.Add(control, &holder, CControlLayoutInfo::Far, CControlLayoutInfo::Far,
        CControlLayoutInfo::Far, CControlLayoutInfo::Far);
    layout.Add(gone, &holder, CControlLayoutInfo::Far, CControlLayoutInfo::Far,
        CControlLayoutInfo::Far, CControlLayoutInfo::Far);
    QCOMPARE(layout.Size(), 2);
    delete gone;
    holder.resize(500, 400);
    layout.ApplyAll();
    // (110, 120) in the holder is (105, 115) in the frame.
    QCOMPARE(control->geometry(), QRect(105, 115, 100, 50));
    layout.Clear();
    QCOMPARE(layout.Size(), 0);
}

QTEST_MAIN(TestControlLayout)
#include "tst_controllayout.moc"
