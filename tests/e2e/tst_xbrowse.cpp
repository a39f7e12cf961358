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
// Where the first row's name text lies in the window, in details layout with
// the pinned font at 96 dpi: right of the docking panes (200 pixels and the
// separator), the 220-pixel tree, the check box and the icon; below the menu
// bar, the drive bar, both tab strips and the column header.
constexpr int kFirstRowX = CXSession::FirstRowNameX;
constexpr int kFirstRowY = CXSession::FirstRowY;

} // namespace

// The real program with the real view plug-in on a private X server, driven
// by real mouse and key input the way a user drives it.
class TestXBrowse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void doubleClickOpensFolder();
    void altLeftGoesBack();
    void f2RenamesFile();
    void addressBarOpensTypedPath();
    void addressBarShiftEnterOpensNewTab();
    void searchBarFiltersTheList();
    void cleanupTestCase();

private:
    bool WaitForTitle(const QString &folder)
    {
        return m_session.WaitForTitle(QStringLiteral("[ %1 ] - Kestrune").arg(folder));
    }
    QString StatusPane(int pane);
    bool WaitForStatus(int pane, const QString &text, int timeoutMs = 20000);
    void Keys(const QStringList &keys) { m_session.Keys(keys); }
    void TypeText(const QString &text);

    CXSession m_session;
    CXDisplay &m_display = m_session.Display();
    CProgramRun *m_run = nullptr;
    QString m_home;
    QString m_window;
};

void TestXBrowse::initTestCase()
{
    QVERIFY(m_session.Prepare());

    // A small home: folders first, then two files told apart by their size.
    m_home = m_session.Home();
    for (const char *folder : {"Documents", "Music", "Pictures"})
        QVERIFY(QDir().mkpath(m_home + u'/' + QLatin1String(folder)));
    CXSession::WriteFile(m_home + "/Documents/inner.txt", "inner");
    CXSession::WriteFile(m_home + "/notes.txt", QByteArray(1000, 'n'));
    CXSession::WriteFile(m_home + "/report.md", QByteArray(77, 'r'));
    QVERIFY(m_session.PinFont());

    m_run = &m_session.Run();
    QVERIFY(QDir().mkpath(m_run->SettingsFolder()));
    CXSession::WriteFile(m_run->SettingsFolder() + "KRView_ViewSetting.ini",
        "[<DefaultViewSetting>]\nListIcon=0\nListView=1\nTreeHide=0\nThumbnailSize=64\n"
        "TreeWidth=220\n");

    QVERIFY(m_session.Start({m_home}, "kr.host.info=true;kr.edit.info=true;kr.tabs.info=true"));
    m_window = m_session.MainWindow();
    QVERIFY(WaitForTitle(m_home));
    // Every entry is listed before anything is clicked.
    QVERIFY2(WaitForStatus(2, "0 / 5"), qPrintable(m_run->Output()));
    QVERIFY(!m_display.XDoTool({"windowfocus", m_window}).isNull());
}

void TestXBrowse::doubleClickOpensFolder()
{
    // With --shell the answer has lines such as X=10 and Y=20, which would put the click at
    // 310,129.
    const QString geometry = m_display.XDoTool({"getwindowgeometry", "--shell", m_window});
    const QRegularExpressionMatch x = QRegularExpression("X=(-?\\d+)").match(geometry);
    const QRegularExpressionMatch y = QRegularExpression("Y=(-?\\d+)").match(geometry);
    QVERIFY2(x.hasMatch() && y.hasMatch(), qPrintable(geometry));
    const QString pointX = QString::number(x.captured(1).toInt() + kFirstRowX);
    const QString pointY = QString::number(y.captured(1).toInt() + kFirstRowY);
    // --sync waits for the pointer to arrive before clicking. Both clicks belong to one command,
    // 60 ms apart, so that they count as a double click.
    QVERIFY(!m_display
                 .XDoTool({"mousemove", "--sync", pointX, pointY, "click", "--repeat", "2",
                     "--delay", "60", "1"})
                 .isNull());
    QVERIFY2(WaitForTitle(m_home + "/Documents"),
        qPrintable(QStringLiteral("clicked at %1,%2 of %3").arg(pointX, pointY, geometry)));
    // The list shows the folder's one file.
    QVERIFY2(WaitForStatus(2, "0 / 1"), qPrintable(m_run->Output()));
}

void TestXBrowse::altLeftGoesBack()
{
    Keys({"alt+Left"});
    QVERIFY(WaitForTitle(m_home));
    QVERIFY2(WaitForStatus(2, "0 / 5"), qPrintable(m_run->Output()));
}

void TestXBrowse::f2RenamesFile()
{
    // Keyboard navigation: the last entry, then the one before it. A list
    // just entered has no current row, and any move key picks the first.
    Keys({"Home", "End"});
    // Waiting here makes sure both keys have taken effect before Up is sent: report.md, 77 bytes,
    // is the last entry and the only one selected.
    QVERIFY2(
        WaitForStatus(1, "77 Bytes") && WaitForStatus(2, "1 / 5"), qPrintable(m_run->Output()));
    Keys({"Up"});
    QVERIFY2(WaitForStatus(1, "1000 Bytes"), qPrintable(m_run->Output()));
    // The rename box selects the name before the extension through a posted
    // event; its line says when that has run and typing replaces the name.
    const QString ready = QStringLiteral("edit selection applied 0 5");
    // The range covers the five letters of "notes", so typing keeps ".txt". The count is taken
    // before F2, so that only a new line ends the wait.
    const qsizetype before = m_run->Output().count(ready);
    Keys({"F2"});
    // No event loop runs here; waitForReadyRead() takes in the program's output and returns after
    // about 100 ms at most, so the deadline is looked at again.
    QDeadlineTimer arrived(20000);
    while (m_run->Output().count(ready) == before && !arrived.hasExpired())
        m_run->Process().waitForReadyRead(100);
    QVERIFY2(m_run->Output().count(ready) > before, qPrintable(m_run->Output()));
    QVERIFY(!m_display.XDoTool({"type", "--delay", "20", "renamed"}).isNull());
    Keys({"Return"});
    const QString renamed = m_home + "/renamed.txt";
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(renamed) && !deadline.hasExpired())
        QThread::msleep(50);
    QVERIFY2(QFile::exists(renamed), qPrintable(QDir(m_home).entryList().join(u' ')));
    // Old name gone, size kept and still five entries: the file was renamed, not copied.
    QVERIFY(!QFile::exists(m_home + "/notes.txt"));
    QCOMPARE(QFileInfo(renamed).size(), 1000);
    QCOMPARE(QDir(m_home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 5);
}

void TestXBrowse::addressBarOpensTypedPath()
{
    // The address bar starts hidden; Ctrl+L shows it with its text selected,
    // so typing replaces the path shown.
    Keys({"ctrl+l"});
    TypeText(m_home + "/Music");
    Keys({"Return"});
    QVERIFY(WaitForTitle(m_home + "/Music"));
    QVERIFY2(WaitForStatus(2, "0 / 0"), qPrintable(m_run->Output()));
}

void TestXBrowse::addressBarShiftEnterOpensNewTab()
{
    Keys({"ctrl+l"});
    TypeText(m_home + "/Pictures");
    Keys({"shift+Return"});
    QVERIFY(WaitForTitle(m_home + "/Pictures"));
    // The arrangement after the open: one group, the Music tab kept and a
    // second, active tab.
    static const QRegularExpression opened(
        QStringLiteral("tabs groups=1 group=[^\\n]* tabs=Music\\|Pictures active=Pictures"));
    QDeadlineTimer deadline(20000);
    while (!opened.match(m_run->Output()).hasMatch() && !deadline.hasExpired())
        m_run->Process().waitForReadyRead(100);
    QVERIFY2(opened.match(m_run->Output()).hasMatch(), qPrintable(m_run->Output().right(3000)));
}

void TestXBrowse::searchBarFiltersTheList()
{
    Keys({"ctrl+l"});
    TypeText(m_home);
    Keys({"Return"});
    QVERIFY(WaitForTitle(m_home));
    QVERIFY2(WaitForStatus(2, "0 / 5"), qPrintable(m_run->Output()));
    // "部分一致" by default: "rep" keeps report.md alone.
    Keys({"ctrl+f"});
    TypeText("rep");
    Keys({"shift+Return"});
    QVERIFY2(WaitForStatus(2, "0 / 1"), qPrintable(m_run->Output()));
    // Ctrl+Delete clears the text and the filter.
    Keys({"ctrl+Delete"});
    QVERIFY2(WaitForStatus(2, "0 / 5"), qPrintable(m_run->Output()));
    // Esc goes back to the list, where Home and End move again.
    Keys({"Escape", "End"});
    QVERIFY2(WaitForStatus(2, "1 / 5"), qPrintable(m_run->Output()));
}

void TestXBrowse::cleanupTestCase()
{
    // Qt Test calls this even when initTestCase() failed, perhaps before m_run was made.
    if (!m_run)
        return;
    const int code = m_run->Terminate(SIGTERM);
    QVERIFY2(code == 0, qPrintable(m_run->Output().right(3000)));
}

QString TestXBrowse::StatusPane(int pane)
{
    // The latest text the pane was given, as the host logs it.
    const QString marker = QStringLiteral("host SetStatusPaneText %1 \"").arg(pane);
    const QString output = m_run->Output();
    const qsizetype at = output.lastIndexOf(marker);
    if (at < 0)
        return QString();
    // In a line such as host SetStatusPaneText 2 "0 / 5" the marker reaches up to the opening
    // quote, and chop() drops the closing one, leaving 0 / 5.
    const qsizetype from = at + marker.size();
    const qsizetype end = output.indexOf(u'\n', from);
    // The line is still arriving; the empty answer makes WaitForStatus() try again.
    if (end < 0)
        return QString();
    QString text = output.mid(from, end - from);
    text.chop(1);
    return text.trimmed();
}

// A pane that already shows the text matches at once, so a wait proves a step only if the text
// changes with it, as from "0 / 1" to "0 / 5" on going back.
bool TestXBrowse::WaitForStatus(int pane, const QString &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (StatusPane(pane) != text) {
        if (deadline.hasExpired() || m_run->Process().state() != QProcess::Running)
            return false;
        m_run->Process().waitForReadyRead(100);
    }
    return true;
}

void TestXBrowse::TypeText(const QString &text)
{
    QVERIFY(!m_display.XDoTool({"type", "--delay", "20", text}).isNull());
}

QTEST_GUILESS_MAIN(TestXBrowse)
#include "tst_xbrowse.moc"
