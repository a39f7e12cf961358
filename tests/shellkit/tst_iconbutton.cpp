/*
 * Renders an icon button into an image and compares single pixels for its idle, hovered and
 * pressed looks. The icon is made of coloured quadrants, so scaling, shifting and inversion each
 * leave a different colour at known points. The static looks are grabbed without showing the
 * window, whereas the hover and press tests show it first and send mouse events to its native
 * window. A last test checks that the built-in icons load.
 */
#include "shellkit/CIconButton.h"
#include "shellkit/CIconResources.h"

#include <QPainter>
#include <QtTest>

namespace {

const QColor kTopLeft(200, 0, 0);
const QColor kBottomRight(0, 0, 200);
const QColor kOther(0, 160, 0);

// A 16x16 icon in quadrants, so stretching and shifting show in the pixels.
QIcon QuadrantIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(kOther);
    QPainter painter(&pixmap);
    // Only two opposite quadrants are painted; the other two keep kOther. Scaled from 16 to 20
    // pixels, each 8-pixel quadrant covers 10, so the colours change between pixels 9 and 10.
    painter.fillRect(0, 0, 8, 8, kTopLeft);
    painter.fillRect(8, 8, 8, 8, kBottomRight);
    return QIcon(pixmap);
}

// Per channel, for example (200, 0, 0) becomes (55, 255, 255).
QColor Inverted(const QColor &color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

QColor Pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

struct Fixture
{
    QWidget window;
    // Owned by the window as its child, so it needs no delete. The window must be declared first
    // because this initialiser uses its address.
    CIconButton *button = new CIconButton(&window);

    Fixture()
    {
        window.resize(100, 60);
        // Covers 10 to 29 in window coordinates: the mouse position (20, 20) used below is inside,
        // (60, 40) is outside.
        button->setGeometry(10, 10, 20, 20);
    }
    bool Show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QImage Face() const { return button->grab().toImage(); }
};

} // namespace

class TestIconButton : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nothingWithoutIconOrColour();
    void backgroundOnly();
    void iconStretched();
    void hoverInvertsAndLeaveRestores();
    void pressedWhileHoveredShiftsNotInverted();
    void ownIconsLoad();
};

void TestIconButton::initTestCase()
{
    QCOMPARE(CIconButton().GetBackgroundColor().isValid(), false);
}

void TestIconButton::nothingWithoutIconOrColour()
{
    // The face is what a bare widget of the same size shows.
    Fixture f;
    QWidget bare(&f.window);
    bare.setGeometry(40, 10, 20, 20);
    // A sibling in the same window inherits the same palette and background, so any difference
    // would have been painted by the button.
    QCOMPARE(f.Face(), bare.grab().toImage());
}

void TestIconButton::backgroundOnly()
{
    Fixture f;
    f.button->SetBackgroundColor(kOther);
    const QImage face = f.Face();
    QCOMPARE(Pixel(face, 0, 0), kOther);
    QCOMPARE(Pixel(face, 19, 19), kOther);
}

void TestIconButton::iconStretched()
{
    Fixture f;
    f.button->SetIcon(QuadrantIcon());
    const QImage face = f.Face();
    // 16 pixels drawn over 20: the quadrants reach the button's edges.
    QCOMPARE(Pixel(face, 0, 0), kTopLeft);
    QCOMPARE(Pixel(face, 9, 9), kTopLeft);
    QCOMPARE(Pixel(face, 19, 19), kBottomRight);
    QCOMPARE(Pixel(face, 10, 10), kBottomRight);
    QCOMPARE(Pixel(face, 19, 0), kOther);
}

void TestIconButton::hoverInvertsAndLeaveRestores()
{
    Fixture f;
    f.button->SetIcon(QuadrantIcon());
    QVERIFY(f.Show());
    QWindow *window = f.window.windowHandle();
    // Starts from outside, so that the next move really enters the button.
    QTest::mouseMove(window, QPoint(60, 40));
    QVERIFY(!f.button->IsTracking());
    QTest::mouseMove(window, QPoint(20, 20));
    QVERIFY(f.button->IsTracking());
    // Tracking is expected as soon as the move is handled, but the hover state may follow later
    // and is polled.
    QTRY_VERIFY(f.button->IsHover());
    QImage face = f.Face();
    QCOMPARE(Pixel(face, 0, 0), Inverted(kTopLeft));
    QCOMPARE(Pixel(face, 19, 19), Inverted(kBottomRight));

    QTest::mouseMove(window, QPoint(60, 40));
    QTRY_VERIFY(!f.button->IsHover());
    QVERIFY(!f.button->IsTracking());
    face = f.Face();
    QCOMPARE(Pixel(face, 0, 0), kTopLeft);
}

void TestIconButton::pressedWhileHoveredShiftsNotInverted()
{
    Fixture f;
    f.button->SetIcon(QuadrantIcon());
    // Gives the strip uncovered by the shift a colour that the icon does not contain.
    f.button->SetBackgroundColor(Qt::white);
    QVERIFY(f.Show());
    QWindow *window = f.window.windowHandle();
    QTest::mouseMove(window, QPoint(20, 20));
    QTRY_VERIFY(f.button->IsHover());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(f.button->isDown());
    const QImage face = f.Face();
    // The icon starts one pixel right and down; its left and top rows show
    // the background, and its far edge is cut off.
    QCOMPARE(Pixel(face, 0, 0), QColor(Qt::white));
    QCOMPARE(Pixel(face, 0, 10), QColor(Qt::white));
    QCOMPARE(Pixel(face, 1, 1), kTopLeft);
    // Unshifted, the bottom right quadrant would begin at (10, 10); moved by one pixel it begins
    // at (11, 11). The plain colour also shows that pressing switches the inversion off although
    // the pointer is still over the button.
    QCOMPARE(Pixel(face, 10, 10), kTopLeft);
    QCOMPARE(Pixel(face, 19, 19), kBottomRight);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}

void TestIconButton::ownIconsLoad()
{
    // Counts through the ids as numbers, so it relies on them being consecutive, and an id outside
    // Close to Update is not reached.
    for (int id = CIconResources::Close; id <= CIconResources::Update; ++id) {
        const QIcon icon = CIconResources::Icon(CIconResources::IconId(id));
        QVERIFY2(!icon.pixmap(16, 16).isNull(),
            qPrintable(CIconResources::Path(CIconResources::IconId(id))));
    }
}

QTEST_MAIN(TestIconButton)
#include "tst_iconbutton.moc"
