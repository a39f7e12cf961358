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
// Rows of the list in details layout (pinned font, 96 dpi): the name text
// of the first row, and the rows' pitch. The tree's rows lie left of it,
// both right of the docking panes (200 pixels and the separator) and below
// the menu bar, the drive bar and both tab strips.
constexpr int kNameX = CXSession::FirstRowNameX;
constexpr int kFirstRowY = CXSession::FirstRowY;
constexpr int kRowPitch = CXSession::RowPitch;
constexpr int kTreeX = 286;
constexpr int kTreeFirstChildY = 138;
// Empty space of the list, and where the second program's window goes
// (beside the main window, which is 1024 × 700 at the origin).
constexpr int kEmptyX = CXSession::EmptyListX;
constexpr int kEmptyY = CXSession::EmptyListY;
constexpr int kRecorderX = 1040;
constexpr int kRecorderY = 120;

QString Num(int n)
{
    return QString::number(n);
}
} // namespace

// The list's menus and drags in the real program with the real view
// plug-in on a private X server, driven by real mouse and key input.
class TestXListMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void rightClickDeleteTrashesFile();
    void newFolderFromBackgroundMenu();
    void dragOntoTreeFolderMoves();
    void dragIntoOtherProgram();
    void dropFromOtherProgramCopies();
    void cleanupTestCase();

private:
    // Where the entry of the menu shown last lies, as the program logs it.
    QPoint WaitForMenuItem(const QString &label, qsizetype since);
    bool WaitForStatus(int pane, const QString &text);
    void Click(const QPoint &at, const QString &button);
    void Drag(const QPoint &from, const QPoint &to);
    QPoint Row(int index) const { return {kNameX, kFirstRowY + index * kRowPitch}; }

    CXSession m_session;
    CXDisplay &m_display = m_session.Display();
    CProgramRun *m_run = nullptr;
    QString m_home;
    QProcess m_recorder;
    QString m_window;
};

void TestXListMenus::initTestCase()
{
    QVERIFY(m_session.Prepare());

    // Rows: Documents, Music, Pictures, notes.txt, report.md, zeta.txt.
    m_home = m_session.Home();
    for (const char *folder : {"Documents", "Music", "Pictures"})
        QVERIFY(QDir().mkpath(m_home + u'/' + QLatin1String(folder)));
    CXSession::WriteFile(m_home + "/notes.txt", QByteArray(1000, 'n'));
    CXSession::WriteFile(m_home + "/report.md", QByteArray(77, 'r'));
    CXSession::WriteFile(m_home + "/zeta.txt", "zeta");
    QVERIFY(QDir().mkpath(m_session.TempPath("outside")));
    CXSession::WriteFile(m_session.TempPath("outside/gift.txt"), "gift");
    QVERIFY(m_session.PinFont());

    m_run = &m_session.Run();
    QVERIFY(QDir().mkpath(m_run->SettingsFolder()));
    CXSession::WriteFile(m_run->SettingsFolder() + "KRView_ViewSetting.ini",
        "[<DefaultViewSetting>]\nListIcon=0\nListView=1\nTreeHide=0\nThumbnailSize=64\n"
        "TreeWidth=220\n");

    QVERIFY(m_session.Start({m_home}, "kr.host.info=true;kr.edit.info=true;kr.menu.info=true"));
    m_window = m_session.MainWindow();
    m_recorder.setProcessEnvironment(m_run->Process().processEnvironment());
    m_recorder.setProcessChannelMode(QProcess::MergedChannels);
    // The rows' places are counted from the window's corner at the origin.
    const QString geometry = m_display.XDoTool({"getwindowgeometry", "--shell", m_window});
    QVERIFY2(geometry.contains("X=0\n") && geometry.contains("Y=0\n"), qPrintable(geometry));
    QVERIFY2(WaitForStatus(2, "0 / 6"), qPrintable(m_run->Output()));
    QVERIFY(!m_display.XDoTool({"windowfocus", m_window}).isNull());
}

void TestXListMenus::rightClickDeleteTrashesFile()
{
    const qsizetype since = m_run->Output().size();
    Click(Row(3), "3");
    const QPoint entry = WaitForMenuItem("削除", since);
    QVERIFY2(!entry.isNull(), qPrintable(m_run->Output().mid(since)));
    Click(entry, "1");
    const QString trashed = m_session.TempPath("xdg/data/Trash/files/notes.txt");
    QVERIFY2(
        CXSession::WaitFor([&] { return QFile::exists(trashed); }), qPrintable(m_run->Output()));
    QVERIFY(!QFile::exists(m_home + "/notes.txt"));
    QCOMPARE(QFileInfo(trashed).size(), 1000);
    QVERIFY2(WaitForStatus(2, "0 / 5"), qPrintable(m_run->Output()));
}

void TestXListMenus::newFolderFromBackgroundMenu()
{
    qsizetype since = m_run->Output().size();
    Click({kEmptyX, kEmptyY}, "3");
    const QPoint newMenu = WaitForMenuItem("新規作成", since);
    QVERIFY2(!newMenu.isNull(), qPrintable(m_run->Output().mid(since)));
    since = m_run->Output().size();
    Click(newMenu, "1");
    const QPoint folder = WaitForMenuItem("フォルダー", since);
    QVERIFY2(!folder.isNull(), qPrintable(m_run->Output().mid(since)));
    Click(folder, "1");
    // The box is ready once its selection is applied; typing replaces the name.
    QVERIFY2(m_run->WaitForOutput("edit selection applied 0 8"), qPrintable(m_run->Output()));
    QVERIFY(!m_display.XDoTool({"type", "--delay", "20", "handmade"}).isNull());
    QVERIFY(!m_display.XDoTool({"key", "Return"}).isNull());
    QVERIFY2(CXSession::WaitFor([&] { return QFileInfo(m_home + "/handmade").isDir(); }),
        qPrintable(QDir(m_home).entryList().join(u' ')));
    QVERIFY(!QFile::exists(m_home + "/新しいフォルダー"));
    QVERIFY2(WaitForStatus(2, "0 / 6"), qPrintable(m_run->Output()));
}

void TestXListMenus::dragOntoTreeFolderMoves()
{
    // The new folder was added last; a refresh sorts it in. Rows: Documents,
    // handmade, Music, Pictures, report.md, zeta.txt; the tree's first
    // folder is Documents (it may not show handmade yet).
    // The server hands the key over before the drag's press.
    QVERIFY(!m_display.XDoTool({"key", "F5"}).isNull());
    Drag(Row(4), {kTreeX, kTreeFirstChildY});
    QVERIFY2(CXSession::WaitFor([&] { return QFile::exists(m_home + "/Documents/report.md"); }),
        qPrintable(m_run->Output().right(2000)));
    QVERIFY(CXSession::WaitFor([&] { return !QFile::exists(m_home + "/report.md"); }));
    QCOMPARE(QFileInfo(m_home + "/Documents/report.md").size(), 77);
    QVERIFY2(WaitForStatus(2, "0 / 5"), qPrintable(m_run->Output()));
}

void TestXListMenus::dragIntoOtherProgram()
{
    m_recorder.start(KR_DROP_RECORDER,
        {m_session.TempPath("outside/gift.txt"), Num(kRecorderX), Num(kRecorderY)});
    QVERIFY(m_recorder.waitForStarted());
    QDeadlineTimer ready(20000);
    while (!m_recorder.readAll().contains("ready") && !ready.hasExpired())
        m_recorder.waitForReadyRead(100);
    QVERIFY(!ready.hasExpired());
    // zeta.txt is now the fifth row.
    Drag(Row(4), {kRecorderX + 100, kRecorderY + 100});
    QByteArray said;
    const QByteArray wanted
        = "dropped " + QUrl::fromLocalFile(m_home + "/zeta.txt").toEncoded() + '\n';
    QDeadlineTimer deadline(20000);
    while (!said.contains(wanted) && !deadline.hasExpired()) {
        m_recorder.waitForReadyRead(100);
        said += m_recorder.readAll();
    }
    QVERIFY2(said.contains(wanted), said.constData());
    // The source deletes nothing, whatever the target answered.
    QVERIFY(QFile::exists(m_home + "/zeta.txt"));
}

void TestXListMenus::dropFromOtherProgramCopies()
{
    Drag({kRecorderX + 100, kRecorderY + 100}, {kEmptyX, kEmptyY});
    QVERIFY2(CXSession::WaitFor([&] { return QFile::exists(m_home + "/gift.txt"); }),
        qPrintable(m_run->Output().right(2000)));
    QVERIFY(QFile::exists(m_session.TempPath("outside/gift.txt")));
    QFile copy(m_home + "/gift.txt");
    QVERIFY(CXSession::WaitFor([&] { return copy.size() == 4; }));
    // The list shows it (zeta.txt is still selected from its drag).
    QVERIFY2(WaitForStatus(2, "1 / 6"), qPrintable(m_run->Output()));
}

void TestXListMenus::cleanupTestCase()
{
    if (m_recorder.state() == QProcess::Running) {
        m_recorder.terminate();
        m_recorder.waitForFinished(10000);
    }
    if (!m_run)
        return;
    const int code = m_run->Terminate(SIGTERM);
    QVERIFY2(code == 0, qPrintable(m_run->Output().right(3000)));
}

QPoint TestXListMenus::WaitForMenuItem(const QString &label, qsizetype since)
{
    const QRegularExpression line(
        QStringLiteral("menu item (\\d+) (\\d+) %1\\n").arg(QRegularExpression::escape(label)));
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_run->Process().state() == QProcess::Running) {
        const QRegularExpressionMatch m = line.match(m_run->Output().mid(since));
        if (m.hasMatch())
            return {m.captured(1).toInt(), m.captured(2).toInt()};
        m_run->Process().waitForReadyRead(100);
    }
    return {};
}

bool TestXListMenus::WaitForStatus(int pane, const QString &text)
{
    // The latest text the pane was given, as the host logs it.
    const QString marker = QStringLiteral("host SetStatusPaneText %1 \"").arg(pane);
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_run->Process().state() == QProcess::Running) {
        const QString output = m_run->Output();
        const qsizetype at = output.lastIndexOf(marker);
        const qsizetype end = at < 0 ? -1 : output.indexOf(u"\"\n", at + marker.size());
        if (end >= 0 && output.mid(at + marker.size(), end - at - marker.size()).trimmed() == text)
            return true;
        m_run->Process().waitForReadyRead(100);
    }
    return false;
}

void TestXListMenus::Click(const QPoint &at, const QString &button)
{
    QVERIFY(!m_display.XDoTool({"mousemove", "--sync", Num(at.x()), Num(at.y()), "click", button})
                 .isNull());
}

void TestXListMenus::Drag(const QPoint &from, const QPoint &to)
{
    // In steps with pauses: XDND moves only while the pointer moves, and each
    // side answers the one before.
    QStringList steps{"mousemove", "--sync", Num(from.x()), Num(from.y()), "mousedown", "1"};
    for (int i = 1; i <= 8; ++i) {
        const QPoint p = from + (to - from) * i / 8;
        steps << "sleep"
              << "0.15"
              << "mousemove" << Num(p.x()) << Num(p.y());
    }
    steps << "sleep"
          << "0.3"
          << "mousemove" << Num(to.x() + 1) << Num(to.y()) << "sleep"
          << "0.5"
          << "mouseup"
          << "1";
    QVERIFY(!m_display.XDoTool(steps, 20000).isNull());
}

QTEST_GUILESS_MAIN(TestXListMenus)
#include "tst_xlistmenus.moc"
