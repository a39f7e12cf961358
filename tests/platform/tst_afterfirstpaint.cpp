/*
 * Checks when work handed to CAfterFirstPaint::Run is carried out: after a paint once the window
 * is shown, after a while if it is not, and not at all once the window is deleted. The callbacks
 * record what they saw in local variables.
 */
#include "platform/CAfterFirstPaint.h"

#include <QPainter>
#include <QWidget>
#include <QtTest>

namespace {

class CPaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

// Start-up work deferred until the window's first paint.
class TestAfterFirstPaint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsAfterThePaint();
    void runsLaterWithoutPaint();
    void goesWithTheWindow();
};

void TestAfterFirstPaint::runsAfterThePaint()
{
    QWidget window;
    auto *child = new CPaintCounter;
    child->setParent(&window);
    child->resize(50, 50);
    // -1 means the callback has not run; processing events before the window is shown must leave
    // it so.
    int paintsSeen = -1;
    CAfterFirstPaint::Run(&window, [&] { paintsSeen = child->paints; });
    QCoreApplication::processEvents();
    QCOMPARE(paintsSeen, -1);
    window.show();
    QTRY_VERIFY(paintsSeen != -1);
    QVERIFY(paintsSeen >= 1);
}

void TestAfterFirstPaint::runsLaterWithoutPaint()
{
    QWidget hidden;
    bool ran = false;
    CAfterFirstPaint::Run(&hidden, [&] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
}

void TestAfterFirstPaint::goesWithTheWindow()
{
    auto *window = new QWidget;
    // The returned object must disappear along with its window, taking the callback with it.
    const QPointer<QObject> waiting = CAfterFirstPaint::Run(window, [] { QFAIL("ran"); });
    QVERIFY(waiting);
    delete window;
    QVERIFY(!waiting);
}

QTEST_MAIN(TestAfterFirstPaint)
#include "tst_afterfirstpaint.moc"
