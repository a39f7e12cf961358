// KR_NEEDS_PROGRAM
#include "support/CXSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {
// Creates the file or empties an existing one; the folder must already be there, as opening a file
// makes none. With executable set, the owner's execute bit is added to the permissions the new
// file already has.
void WriteFile(const QString &path, const QByteArray &data, bool executable = false)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

} // namespace

// The real program on a private X server with a tool command and a desktop
// application on the launcher bar, driven by real clicks and a real drop.
class TestXToolBars : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test runs these slots in the order they are declared, all against the one program started
    // in initTestCase.
    void toolButtonRunsBothCommands();
    void filesDroppedOnALauncherReachTheApplication();
    void cleanupTestCase();

private:
    bool WaitForTitle(const QString &title) { return m_session.WaitForTitle(title); }
    // The window position of a bar's button, from the bar's latest log line.
    QPoint ButtonPlace(const QString &bar, const QString &text);
    QPoint WindowOrigin(const QString &window);

    CXSession m_session;
    // Bound to the display inside m_session, so m_session must stay declared above it: members are
    // initialised in declaration order.
    CXDisplay &m_display = m_session.Display();
    // Null until initTestCase has come far enough to set it; cleanupTestCase relies on that.
    CProgramRun *m_run = nullptr;
    QString m_home;
    QString m_recorded;
    QString m_window;
};

void TestXToolBars::initTestCase()
{
    QVERIFY(m_session.Prepare());
    m_home = m_session.Home();
    for (const char *folder : {"Alpha", "Beta"})
        QVERIFY(QDir().mkpath(m_home + u'/' + QLatin1String(folder)));
    // A space in one name and double quotes in the other: each path must still arrive as one
    // unaltered argument.
    WriteFile(m_home + "/Alpha/memo one.txt", "1");
    WriteFile(m_home + "/Alpha/say \"hi\".txt", "2");

    // The recording program, installed as a desktop application in a private
    // data folder: one line per argument it was given.
    m_recorded = m_session.TempPath("recorded.txt");
    const QString recorder = m_session.TempPath("recorder.sh");
    // The script writes to a ".part" file and renames it at the end, so the final name appears
    // only once the content is whole. The drop test waits for that name and reads the file
    // straight away.
    WriteFile(recorder,
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + m_recorded.toUtf8()
            + ".part\"\nmv \"" + m_recorded.toUtf8() + ".part\" \"" + m_recorded.toUtf8() + "\"\n",
        true);
    const QString applications = m_session.TempPath("xdg/data/applications");
    QVERIFY(QDir().mkpath(applications));
    // The file name is also the text by which the drop test finds the button on the bar.
    const QString desktop = applications + "/krrecorder.desktop";
    // %F stands for the list of dropped files, each passed as an argument of its own.
    WriteFile(desktop,
        "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder.toUtf8() + " %F\n",
        true);

    m_run = &m_session.Run();
    QVERIFY(QDir().mkpath(m_run->SettingsFolder()));
    // Written before Start, so that the bars are filled from it. Command_0 names two commands,
    // parted by a comma.
    WriteFile(m_run->SettingsFolder() + "Kestrune.ini",
        "[ToolBar]\nName_0=閉じて上へ\nIconFile_0=\nIconIndex_0=\n"
        "Command_0=FolderTab:Close,View:UpOneLevel\n[Launcher Bar]\nLauncher="
            + desktop.toUtf8() + "\n[Favorite Bar]\nFavorite=" + m_home.toUtf8() + "/Alpha\n");

    QVERIFY(m_session.Start(
        {m_home + "/Alpha", m_home + "/Beta"}, "kr.host.info=true;kr.bars.info=true"));
    m_window = m_session.MainWindow();
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Alpha ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
    // The list has been filled: the window's layout has settled.
    QVERIFY2(m_run->WaitForOutput("host SetStatusPaneText 2"), qPrintable(m_run->Output()));
}

// Polls the program's output for up to 20 seconds. An entry such as "krrecorder.desktop" 412,30 on
// the bar's line gives QPoint(412, 30). The text is escaped for the pattern but bar is not, so bar
// must hold no special characters.
QPoint TestXToolBars::ButtonPlace(const QString &bar, const QString &text)
{
    const QRegularExpression line("bar " + bar + " buttons: ([^\n]*)");
    const QRegularExpression button(
        QRegularExpression::escape("\"" + text + "\"") + " (\\d+),(\\d+)");
    QDeadlineTimer deadline(20000);
    do {
        QRegularExpressionMatchIterator lines = line.globalMatch(m_run->Output());
        QString last;
        // The output keeps earlier lines too, with places that may be out of date, so the last
        // match wins. If that line lacks the button, the loop goes on waiting.
        while (lines.hasNext())
            last = lines.next().captured(1);
        const QRegularExpressionMatch at = button.match(last);
        if (at.hasMatch())
            return QPoint(at.captured(1).toInt(), at.captured(2).toInt());
        m_run->Process().waitForReadyRead(50);
    } while (!deadline.hasExpired());
    // Stands for "not found"; callers test for x below zero.
    return QPoint(-1, -1);
}

QPoint TestXToolBars::WindowOrigin(const QString &window)
{
    // With --shell the geometry comes as lines such as X=10 and Y=20; the patterns also accept
    // negative positions.
    const QString geometry = m_display.XDoTool({"getwindowgeometry", "--shell", window});
    const QRegularExpressionMatch x = QRegularExpression("X=(-?\\d+)").match(geometry);
    const QRegularExpressionMatch y = QRegularExpression("Y=(-?\\d+)").match(geometry);
    if (!x.hasMatch() || !y.hasMatch())
        return QPoint(-1, -1);
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

void TestXToolBars::toolButtonRunsBothCommands()
{
    const QPoint place = ButtonPlace("59405", "閉じて上へ");
    QVERIFY2(place.x() >= 0, qPrintable(m_run->Output()));
    // The button's place counts from the window's corner, while mousemove without --window takes
    // screen positions. A window at (10, 20) and a button at (100, 30) give (110, 50).
    const QPoint at = WindowOrigin(m_window) + place;
    QVERIFY(!m_display
                 .XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                     "click", "1"})
                 .isNull());
    // Alpha's tab closed, then Beta went up to the home folder.
    QVERIFY2(
        WaitForTitle(QStringLiteral("[ %1 ] - Kestrune").arg(m_home)), qPrintable(m_run->Output()));
    // The title alone would not prove both commands ran: going up from Alpha also ends in the home
    // folder. This line shows that a view was closed as well.
    QVERIFY2(m_run->WaitForOutput("host CloseView"), qPrintable(m_run->Output()));
}

void TestXToolBars::filesDroppedOnALauncherReachTheApplication()
{
    const QPoint place = ButtonPlace("59406", "krrecorder.desktop");
    QVERIFY2(place.x() >= 0, qPrintable(m_run->Output()));
    const QPoint target = WindowOrigin(m_window) + place;
    const QStringList files{m_home + "/Alpha/memo one.txt", m_home + "/Alpha/say \"hi\".txt"};

    QProcess source;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    m_display.AddTo(env);
    source.setProcessEnvironment(env);
    source.setProcessChannelMode(QProcess::MergedChannels);
    source.start(KR_DRAG_SOURCE, files);
    QVERIFY(source.waitForStarted());
    QString window;
    QDeadlineTimer shown(20000);
    while (window.isEmpty() && !shown.hasExpired()) {
        // The search prints one window id per line and the first is taken; an empty result means
        // the window is not up yet.
        window = m_display.XDoTool({"search", "--onlyvisible", "--name", "^krdragsource$"})
                     .section(u'\n', 0, 0);
        if (window.isEmpty())
            QThread::msleep(50);
    }
    QVERIFY2(!window.isEmpty(), source.readAll().constData());
    const QPoint from = WindowOrigin(window) + QPoint(60, 60);
    QVERIFY(!m_display
                 .XDoTool({"mousemove", "--sync", QString::number(from.x()),
                     QString::number(from.y()), "mousedown", "1"})
                 .isNull());
    // XDND follows the pointer's moves: a few steps onto the button.
    for (int step = 1; step <= 8; ++step) {
        // Multiplying before dividing makes step 8 land exactly on the target. From (100, 100) to
        // (500, 300), step 1 is (150, 125).
        const QPoint p = from + (target - from) * step / 8;
        m_display.XDoTool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
        QThread::msleep(100);
    }
    // The pointer already stands on the target, so it shifts by one pixel to cause one more move
    // event there before the release.
    m_display.XDoTool(
        {"mousemove", "--sync", QString::number(target.x() + 1), QString::number(target.y())});
    QThread::msleep(200);
    QVERIFY(!m_display.XDoTool({"mouseup", "1"}).isNull());

    QDeadlineTimer recorded(20000);
    while (!QFile::exists(m_recorded) && !recorded.hasExpired())
        QThread::msleep(50);
    // Ended before the checks, because a failing QVERIFY2 leaves the function at once.
    source.kill();
    source.waitForFinished();
    QVERIFY2(QFile::exists(m_recorded),
        qPrintable(m_run->Output() + QString::fromLocal8Bit(source.readAll())));
    // One path per line in the order given to the drag source, with the newline the script's
    // printf puts after each.
    QCOMPARE(QString::fromUtf8(CXSession::ReadFile(m_recorded)), files.join(u'\n') + u'\n');
}

void TestXToolBars::cleanupTestCase()
{
    if (!m_run)
        return;
    const int code = m_run->Terminate(SIGTERM);
    QVERIFY2(code == 0, qPrintable(m_run->Output().right(3000)));
}

QTEST_MAIN(TestXToolBars)
#include "tst_xtoolbars.moc"
