/*
 * Checks the mouse gesture settings page against the gesture settings of a live main frame. A page
 * takes no frame argument, yet it shows the frame's values once constructed, so a test that needs
 * particular values writes them into the frame first. From there the tests edit the page's
 * controls, commit with the update button or Apply(), and read the result back from the same
 * settings object. The table-driven tests cover the values that have no plain one-to-one copy: a
 * missing or unknown band position, and text that is not a usable number. init() builds a new
 * frame for each test, so changed settings do not carry over.
 */
#include "app/CFrameGestures.h"
#include "app/CMainFrame.h"
#include "commands/CGestureSettings.h"
#include "commands/CMouseGesturePropPage.h"
#include "platform/CColorButton.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestMouseGesturePropPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsTheFrameValues();
    void updateCopiesEveryField();
    void bandPos_data();
    void bandPos();
    void digits_data();
    void digits();

private:
    // Declared in the order they are built: the frame is handed a raw pointer to the factory, so
    // the factory has to outlive it.
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
};

void TestMouseGesturePropPage::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
}

void TestMouseGesturePropPage::cleanup()
{
    // Torn down explicitly, in reverse order of creation. Left to the assignments in init(), the
    // next folder, recorder and frame would each be constructed while the old one still existed.
    m_frame.reset();
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

void TestMouseGesturePropPage::showsTheFrameValues()
{
    CGestureSettings &s = m_frame->Gestures().Settings();
    // Set before the page is constructed, because the page picks the values up at that point.
    s.m_judgeDistance = 33;
    s.m_bandPos = CGestureSettings::BandBottom;
    s.m_trackDraw = 1;
    s.m_trackColor = QColor(9, 8, 7);
    CMouseGesturePropPage page;
    QCOMPARE(page.JudgeDistance()->text(), QStringLiteral("33"));
    QCOMPARE(page.BandPos()->currentText(), QStringLiteral("下段"));
    QVERIFY(page.TrackDraw()->isChecked());
    QCOMPARE(page.TrackColor()->Color(), QColor(9, 8, 7));
}

void TestMouseGesturePropPage::updateCopiesEveryField()
{
    CMouseGesturePropPage page;
    // A copy, not a reference: the click below changes the frame's settings, and the expected
    // values are worked out from the old ones.
    CGestureSettings before = m_frame->Gestures().Settings();
    // Every field the other way round from the defaults.
    page.UseMouseGesture()->setChecked(before.m_useMouseGesture == 0);
    page.JudgeDistance()->setText(QStringLiteral("5"));
    page.UseSameDirection()->setChecked(before.m_useSameDirection == 0);
    page.BandDraw()->setChecked(before.m_bandDraw == 0);
    page.BandDesktop()->setChecked(before.m_bandDesktop == 0);
    // Index 0 is the top band, so the stored value is expected to be BandTop.
    page.BandPos()->setCurrentIndex(0);
    page.BandColor()->SetColor(QColor(1, 1, 1));
    page.BandTextColor()->SetColor(QColor(2, 2, 2));
    page.TrackDraw()->setChecked(before.m_trackDraw == 0);
    // Zero is typed here and 5 above to show that the page does not clamp what it stores.
    page.TrackWidth()->setText(QStringLiteral("0"));
    page.TrackColor()->SetColor(QColor(3, 3, 3));
    // Nothing reaches the frame before "更新".
    QCOMPARE(m_frame->Gestures().Settings().m_judgeDistance, before.m_judgeDistance);
    page.UpdateButton()->click();

    // A reference to the live settings, taken after the click, to be compared with the copy made
    // before it.
    const CGestureSettings &s = m_frame->Gestures().Settings();
    QCOMPARE(s.m_useMouseGesture, before.m_useMouseGesture == 0 ? 1 : 0);
    // Out of range values are stored as typed; the engine corrects them.
    QCOMPARE(s.m_judgeDistance, 5);
    QCOMPARE(s.m_useSameDirection, before.m_useSameDirection == 0 ? 1 : 0);
    QCOMPARE(s.m_bandDraw, before.m_bandDraw == 0 ? 1 : 0);
    QCOMPARE(s.m_bandDesktop, before.m_bandDesktop == 0 ? 1 : 0);
    QCOMPARE(s.m_bandPos, int(CGestureSettings::BandTop));
    QCOMPARE(s.m_bandColor, QColor(1, 1, 1));
    QCOMPARE(s.m_bandTextColor, QColor(2, 2, 2));
    QCOMPARE(s.m_trackDraw, before.m_trackDraw == 0 ? 1 : 0);
    QCOMPARE(s.m_trackWidth, 0);
    QCOMPARE(s.m_trackColor, QColor(3, 3, 3));
}

// "stored" is the frame's value before the page opens and "chosen" the index picked in the combo
// box. -2 means the box is left alone; -1 could not serve for that, since it is Qt's own index for
// no selection.
void TestMouseGesturePropPage::bandPos_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("result");
    QTest::newRow("kept") << 2 << -2 << 2;
    QTest::newRow("chosen") << 2 << 0 << 0;
    // With nothing selected the result is 1, not the 0 that was stored: the page falls back to a
    // fixed position instead of keeping the old one.
    QTest::newRow("none selected") << 0 << -1 << 1;
    // 7 matches no entry, so opening the page and applying it untouched turns 7 into 1.
    QTest::newRow("stored out of range") << 7 << -2 << 1;
}

void TestMouseGesturePropPage::bandPos()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(int, result);
    m_frame->Gestures().Settings().m_bandPos = stored;
    CMouseGesturePropPage page;
    if (chosen > -2)
        page.BandPos()->setCurrentIndex(chosen);
    // Apply() is called directly and stores the values just as the button does in the test above.
    page.Apply();
    QCOMPARE(m_frame->Gestures().Settings().m_bandPos, result);
}

void TestMouseGesturePropPage::digits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // An empty box is stored as 0; the previous value is not kept.
    QTest::newRow("empty") << "" << 0;
    // Only the x is dropped: 4 and 0 go in, giving 40.
    QTest::newRow("letters refused") << "4x0" << 40;
    // Ten nines are typed and nine are kept. 999999999 still fits a 32-bit int, while ten nines
    // would exceed its maximum of 2147483647.
    QTest::newRow("nine digits") << "9999999999" << 999999999;
}

void TestMouseGesturePropPage::digits()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    CMouseGesturePropPage page;
    for (QLineEdit *box : {page.JudgeDistance(), page.TrackWidth()}) {
        box->clear();
        // Typed key by key because setText() bypasses a line edit's validator. For the empty row
        // no key is sent and the box stays cleared.
        QTest::keyClicks(box, typed);
    }
    page.Apply();
    QCOMPARE(m_frame->Gestures().Settings().m_judgeDistance, stored);
    QCOMPARE(m_frame->Gestures().Settings().m_trackWidth, stored);
}

QTEST_MAIN(TestMouseGesturePropPage)
#include "tst_mousegestureproppage.moc"
