/*
 * Tests the recogniser that turns right-button movement into a string of arrows, along with its
 * settings and the band that shows the gesture. Synthetic mouse events are sent to a target
 * widget; the engine, a single shared instance, takes them between Start() and the right-button
 * release, and the target counts what still gets through. GestureChanged and GestureFinished
 * arrive later through the event loop, so tests must process events before judging them. Since the
 * engine is shared, a test has to end its gesture before it returns.
 */
#include "commands/CGestureBand.h"
#include "commands/CGestureSettings.h"
#include "commands/CMouseGesture.h"
#include "platform/CIniFile.h"

#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts what reaches the target past the engine.
class CTarget : public QWidget
{
public:
    int menus = 0;
    int leftPresses = 0;
    int rightReleases = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *) override { ++menus; }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            ++leftPresses;
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::RightButton)
            ++rightReleases;
    }
};

// Delivered synchronously, so the engine's state can be checked right after the call. "buttons" is
// the state after the event, which is why a release of the last button passes NoButton.
void Send(QWidget *target, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)),
        QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Move(QWidget *target, const QPoint &local)
{
    Send(target, QEvent::MouseMove, local, Qt::NoButton, Qt::RightButton);
}

void ReleaseRight(QWidget *target, const QPoint &local)
{
    Send(target, QEvent::MouseButtonRelease, local, Qt::RightButton, Qt::NoButton);
}

// A plain model of the recording rule, built only on Recognise() and Arrow(), against which
// paths() checks the engine. The path is taken by value because its first point is removed as the
// reference, and it must not be empty.
QString Recorded(QList<QPoint> path, int judge, bool same)
{
    QString arrows;
    QPoint reference = path.takeFirst();
    QChar last;
    for (const QPoint &p : path) {
        const auto d
            = CMouseGesture::Recognise(p.x() - reference.x(), p.y() - reference.y(), judge);
        if (!d)
            continue;
        const QChar arrow = CMouseGesture::Arrow(*d);
        // Skips the reference update below as well: a merged repeat leaves the reference where the
        // last recorded arrow put it, and later directions are measured from there.
        if (!same && arrow == last)
            continue;
        arrows.append(arrow);
        last = arrow;
        reference = p;
    }
    return arrows;
}

} // namespace

class TestMouseGesture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void recognise_data();
    void recognise();
    void paths_data();
    void paths();
    void settings_data();
    void settings();
    void settingsRoundTrip();
    void bandGeometry_data();
    void bandGeometry();
    void engineReportsEachArrowAndTheEnd();
    void stillClickGivesOneContextMenu();
    void leftClickDuringGestureIsSwallowed();
    void restartEndsSilently();
    void targetDeletedMidGesture();
    void offDoesNotStart();
    void bandPaintsItsRectangle();
};

void TestMouseGesture::cleanup()
{
    // Deliver what a test left queued before the next one listens.
    QCoreApplication::processEvents();
    QVERIFY(!CMouseGesture::Instance().IsTracking());
}

void TestMouseGesture::recognise_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("arrow"); // "" = no direction
    // The distance must be exceeded, not just reached: 75 is too short and 76 is enough. It is
    // measured in a straight line, so (53, 53) is about 74.95 and gives nothing, while (60, 60) is
    // about 84.9.
    QTest::newRow("exactly the distance") << 75 << 0 << "";
    QTest::newRow("one more") << 76 << 0 << "→";
    QTest::newRow("diagonal within") << 53 << 53 << "";
    // Angles run clockwise from the right, since y grows downwards. Each diagonal belongs to the
    // sector that ends there: 45 is still right, 135 down, 225 left and 315 up. (100, -99) lies
    // just past 315 and is right again.
    QTest::newRow("45 degrees") << 60 << 60 << "→";
    QTest::newRow("135 degrees") << -60 << 60 << "↓";
    QTest::newRow("225 degrees") << -60 << -60 << "←";
    QTest::newRow("315 degrees") << 60 << -60 << "↑";
    QTest::newRow("270 degrees") << 0 << -100 << "↑";
    QTest::newRow("just past 315") << 100 << -99 << "→";
    QTest::newRow("straight down") << 0 << 100 << "↓";
    QTest::newRow("straight left") << -100 << 0 << "←";
}

void TestMouseGesture::recognise()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QString, arrow);
    const auto direction = CMouseGesture::Recognise(dx, dy, 75);
    QCOMPARE(direction ? QString(CMouseGesture::Arrow(*direction)) : QString(), arrow);
}

void TestMouseGesture::paths_data()
{
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<bool>("same");
    QTest::addColumn<QString>("arrows");
    QList<QPoint> longRight;
    // With steps of 2 and a distance of 75, arrows fall at x = 76, 152 and 228. The remaining 34
    // pixels are too short for a fourth.
    for (int x = 0; x <= 262; x += 2)
        longRight.append(QPoint(x, 0));
    QTest::newRow("3.5 J right, repeats kept") << longRight << true << "→→→";
    QTest::newRow("3.5 J right, repeats merged") << longRight << false << "→";
    // From (76,0) up: 123 above is still right of the reference, 130 is up.
    const QList<QPoint> turn = {{0, 0}, {76, 0}, {200, 0}, {200, -123}};
    // If the merged point (200, 0) became the reference, the last point would be 123 straight
    // above it and add an up arrow. Measured from (76, 0) it is (124, -123), which is still right.
    QTest::newRow("merged, reference stays") << turn << false << "→";
    QTest::newRow("merged, then up") << (turn + QList<QPoint>{{200, -130}}) << false << "→↑";
}

void TestMouseGesture::paths()
{
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, same);
    QFETCH(QString, arrows);
    QCOMPARE(Recorded(path, 75, same), arrows);

    // The engine on a widget gives the same string.
    CTarget target;
    target.resize(800, 800);
    CGestureSettings settings;
    settings.m_useSameDirection = same ? 1 : 0;
    settings.m_bandDraw = 0;
    const QPoint origin(400, 400);
    CMouseGesture &engine = CMouseGesture::Instance();
    QVERIFY(engine.Start(&target, settings, target.mapToGlobal(origin + path.first())));
    // The loop sends the starting point again. That is a move of zero length and records nothing.
    for (const QPoint &p : path)
        Move(&target, origin + p);
    // Read before the release, while the gesture is still running.
    QCOMPARE(engine.Current(), arrows);
    ReleaseRight(&target, origin + path.last());
    QVERIFY(!engine.IsTracking());
}

void TestMouseGesture::settings_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("judge");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bandPos");
    QTest::newRow("missing keys: defaults") << QByteArray() << 75 << 4 << 1;
    // The two limits behave differently: a JudgeDistance out of range falls back to the default
    // 75, not to the nearest bound, while a TrackWidth of 0 is raised to 1. The rows below show 20
    // and 500 accepted and 1000 replaced by 75.
    QTest::newRow("10 and 0") << QByteArray("JudgeDistance=10\nTrackWidth=0\n") << 75 << 1 << 1;
    QTest::newRow("1000") << QByteArray("JudgeDistance=1000\n") << 75 << 4 << 1;
    QTest::newRow("bounds kept") << QByteArray("JudgeDistance=20\nTrackWidth=1\n") << 20 << 1 << 1;
    QTest::newRow("500") << QByteArray("JudgeDistance=500\nBandPos=2\n") << 500 << 4 << 2;
    // An empty value keeps what the field held (the default here).
    QTest::newRow("empty values") << QByteArray("JudgeDistance=\nBandPos=\n") << 75 << 4 << 1;
}

void TestMouseGesture::settings()
{
    QFETCH(QByteArray, section);
    QFETCH(int, judge);
    QFETCH(int, width);
    QFETCH(int, bandPos);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kestrune.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[MouseGesture]\n" + section);
    // Closing flushes the text to disk; CIniFile opens the path on its own and could otherwise
    // read an incomplete file.
    file.close();
    CGestureSettings settings;
    settings.Read(CIniFile(path));
    // The expected values hold for the result of Clamped(), so code that uses the settings should
    // go through it and not rely on Read() alone.
    const CGestureSettings clamped = settings.Clamped();
    QCOMPARE(clamped.m_judgeDistance, judge);
    QCOMPARE(clamped.m_trackWidth, width);
    QCOMPARE(clamped.m_bandPos, bandPos);
}

void TestMouseGesture::settingsRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kestrune.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A foreign section that has to survive the save unchanged.
    file.write("[Other]\nA=1\n");
    file.close();
    CGestureSettings written;
    written.m_useSameDirection = 0;
    written.m_bandColor = QColor(1, 2, 3);
    written.m_trackWidth = 9;
    {
        CIniFile ini(path);
        QVERIFY(written.Write(ini));
        QVERIFY(ini.Save());
    }
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.contains("[Other]\nA=1\n"));
    // Every key, in order, the colours as colour text.
    const QStringList keys = {"UseMouseGesture=1", "JudgeDistance=75", "UseSameDirection=0",
        "BandDraw=1", "BandDesktop=0", "BandColor=001,002,003", "BandTextColor=255,255,255",
        "BandPos=1", "TrackDraw=0", "TrackColor=000,000,000", "TrackWidth=9"};
    qsizetype at = 0;
    for (const QString &key : keys) {
        // Each search starts at the previous hit, which enforces the order. A missing key gives -1
        // and fails the check. The strict comparison also works for the first key, because the
        // [Other] section comes before it.
        const qsizetype found = text.indexOf(key.toUtf8(), at);
        QVERIFY2(found > at, qPrintable(key));
        at = found;
    }
    CGestureSettings read;
    read.Read(CIniFile(path));
    QCOMPARE(read.m_useSameDirection, 0);
    QCOMPARE(read.m_bandColor, QColor(1, 2, 3));
    QCOMPARE(read.m_trackWidth, 9);
}

void TestMouseGesture::bandGeometry_data()
{
    QTest::addColumn<int>("bandPos");
    QTest::addColumn<QRect>("band");
    const QRect client(0, 0, 800, 600);
    QTest::newRow("top") << 0 << QRect(0, 0, 800, 94);
    // The middle band is not centred: its top lies 30 pixels above the centre line, 600 / 2 - 30 =
    // 270. The bottom one ends at the edge, 600 - 94 = 506. An unknown position gives the whole
    // client area.
    QTest::newRow("middle") << 1 << QRect(0, 270, 800, 94);
    QTest::newRow("bottom") << 2 << QRect(0, 506, 800, 94);
    QTest::newRow("other") << 7 << client;
}

void TestMouseGesture::bandGeometry()
{
    QFETCH(int, bandPos);
    QFETCH(QRect, band);
    QCOMPARE(CMouseGesture::BandRect(QRect(0, 0, 800, 600), bandPos), band);
    // Four icons start 128 pixels left of the centre, 40 above it.
    const int cx = band.left() + band.width() / 2;
    const int cy = band.top() + band.height() / 2;
    // Icons are 64 pixels apart, so four of them span 256 and start 128 left of the centre; the
    // last begins at -128 + 3 * 64 = 64. For the middle band the centre is (400, 317), which puts
    // icon 0 at (272, 277).
    QCOMPARE(CMouseGesture::IconPosition(band, 4, 0), QPoint(cx - 128, cy - 40));
    QCOMPARE(CMouseGesture::IconPosition(band, 4, 3), QPoint(cx + 64, cy - 40));
    QCOMPARE(CMouseGesture::TextCentreY(band), cy + 29);
}

void TestMouseGesture::engineReportsEachArrowAndTheEnd()
{
    CTarget target;
    target.resize(600, 600);
    CMouseGesture &engine = CMouseGesture::Instance();
    QSignalSpy changes(&engine, &CMouseGesture::GestureChanged);
    QSignalSpy ends(&engine, &CMouseGesture::GestureFinished);
    CGestureSettings settings;
    QVERIFY(engine.Start(&target, settings, target.mapToGlobal(QPoint(300, 300))));
    // 100 pixels left, then 100 up from there; both exceed the default distance of 75, so two
    // arrows are recorded.
    Move(&target, QPoint(200, 300));
    Move(&target, QPoint(200, 200));
    ReleaseRight(&target, QPoint(200, 200));
    // A second gesture before the first one's notifications arrive.
    QVERIFY(engine.Start(&target, settings, target.mapToGlobal(QPoint(300, 300))));
    QCOMPARE(engine.Current(), QString());
    // Waits in the event loop for the queued signals. They must still arrive, and with the first
    // gesture's text, although a second gesture is already running with an empty string.
    QTRY_COMPARE(ends.size(), 1);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[0][0].toString(), QStringLiteral("←"));
    QCOMPARE(changes[1][0].toString(), QStringLiteral("←↑"));
    QCOMPARE(ends[0][0].toString(), QStringLiteral("←↑"));
    // After movement the release never reaches the target as a click.
    QCOMPARE(target.rightReleases, 0);
    QCOMPARE(target.menus, 0);
    // Ends the second gesture, as cleanup() requires the engine to be idle.
    ReleaseRight(&target, QPoint(300, 300));
}

void TestMouseGesture::stillClickGivesOneContextMenu()
{
    CTarget target;
    target.resize(300, 300);
    CMouseGesture &engine = CMouseGesture::Instance();
    QSignalSpy ends(&engine, &CMouseGesture::GestureFinished);
    QVERIFY(engine.Start(&target, CGestureSettings(), target.mapToGlobal(QPoint(100, 100))));
    // The press's own context-menu request (X11 sends it on the press).
    QContextMenuEvent early(
        QContextMenuEvent::Mouse, QPoint(100, 100), target.mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(&target, &early);
    // A shift of (10, 5) is far below the distance, so this still counts as a click.
    Move(&target, QPoint(110, 105));
    ReleaseRight(&target, QPoint(110, 105));
    QCOMPARE(target.rightReleases, 1);
    // One menu in total for the early request and the release together; letting both through would
    // give two.
    QCOMPARE(target.menus, 1);
    QVERIFY(!engine.IsTracking());
    // A finish signal would be queued, so the count of 0 means something only after the events
    // have been processed.
    QCoreApplication::processEvents();
    QCOMPARE(ends.size(), 0);
}

void TestMouseGesture::leftClickDuringGestureIsSwallowed()
{
    CTarget target;
    target.resize(300, 300);
    CMouseGesture &engine = CMouseGesture::Instance();
    QVERIFY(engine.Start(&target, CGestureSettings(), target.mapToGlobal(QPoint(100, 100))));
    Send(&target, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton,
        Qt::LeftButton | Qt::RightButton);
    QCOMPARE(target.leftPresses, 0);
    ReleaseRight(&target, QPoint(100, 100));
    // The same press reaches the target once the gesture is over, so the engine holds left clicks
    // back only while tracking.
    Send(&target, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(target.leftPresses, 1);
}

void TestMouseGesture::restartEndsSilently()
{
    CTarget first;
    CTarget second;
    first.resize(300, 300);
    second.resize(300, 300);
    CMouseGesture &engine = CMouseGesture::Instance();
    QSignalSpy ends(&engine, &CMouseGesture::GestureFinished);
    QVERIFY(engine.Start(&first, CGestureSettings(), first.mapToGlobal(QPoint(0, 0))));
    // Records a right arrow, so the first gesture has something to report. Starting on another
    // target must still drop it without a finish signal.
    Move(&first, QPoint(200, 0));
    QVERIFY(engine.Start(&second, CGestureSettings(), second.mapToGlobal(QPoint(0, 0))));
    // The first target's events no longer count.
    Move(&first, QPoint(200, 200));
    QCOMPARE(engine.Current(), QString());
    ReleaseRight(&second, QPoint(0, 0));
    QCoreApplication::processEvents();
    QCOMPARE(ends.size(), 0);
}

void TestMouseGesture::targetDeletedMidGesture()
{
    // On the heap, so that the target can be destroyed while the engine is still following it.
    auto *target = new CTarget;
    target->resize(300, 300);
    CMouseGesture &engine = CMouseGesture::Instance();
    CGestureSettings settings;
    settings.m_trackDraw = 1;
    QVERIFY(engine.Start(target, settings, target->mapToGlobal(QPoint(0, 0))));
    Move(target, QPoint(200, 0));
    engine.DrawBand(QStringLiteral("x"));
    QVERIFY(engine.Band());
    delete target;
    QVERIFY(!engine.IsTracking());
    // Band() must turn null with the target instead of leaving a dangling pointer, and DrawBand()
    // without a running gesture must not create a new band.
    QVERIFY(!engine.Band());
    engine.DrawBand(QStringLiteral("y"));
    QVERIFY(!engine.Band());
}

void TestMouseGesture::offDoesNotStart()
{
    CTarget target;
    CGestureSettings settings;
    settings.m_useMouseGesture = 0;
    QVERIFY(!CMouseGesture::Instance().Start(&target, settings, QPoint()));
    QVERIFY(!CMouseGesture::Instance().IsTracking());
}

void TestMouseGesture::bandPaintsItsRectangle()
{
    CTarget target;
    target.resize(400, 300);
    target.show();
    CMouseGesture &engine = CMouseGesture::Instance();
    CGestureSettings settings;
    settings.m_bandColor = QColor(255, 0, 0);
    QVERIFY(engine.Start(&target, settings, target.mapToGlobal(QPoint(200, 150))));
    Move(&target, QPoint(300, 150));
    engine.DrawBand(QStringLiteral("次のタブ"));
    CGestureBand *band = engine.Band();
    QVERIFY(band);
    // The band widget covers the whole target, but only BandArea() is the coloured strip. For a
    // height of 300 its top is 300 / 2 - 30 = 120.
    QCOMPARE(band->geometry(), target.rect());
    QCOMPARE(band->BandArea(), QRect(0, 120, 400, 94));
    const QImage image = band->grab().toImage();
    // A point in the strip's upper left, clear of the centred icon and text, so it shows the plain
    // band colour.
    QCOMPARE(image.pixelColor(5, 125), QColor(255, 0, 0));
    // The arrow icon sits at cx - 32.
    QCOMPARE(image.pixelColor(200 - 32 + 32, 167 - 40 + 32), QColor(Qt::white));
    ReleaseRight(&target, QPoint(300, 150));
    QVERIFY(!engine.Band());
}

QTEST_MAIN(TestMouseGesture)
#include "tst_mousegesture.moc"
