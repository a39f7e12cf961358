// KR_NEEDS_PROGRAM
#include "shellkit/core/CShellNamespace.h"
#include "support/CXSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {
// Empty space of the list (right of the panes and the view's tree).
constexpr int kListX = CXSession::EmptyListX;
constexpr int kListY = CXSession::EmptyListY;
// From a row's logged label point (16-pixel icon and 8 pixels past the row's
// left edge) back to the middle of its expand button.
constexpr int kLabelToExpander = 34;

QString Num(int n)
{
    return QString::number(n);
}
} // namespace

// The folder pane in the real program with the real view plug-in on a
// private X server: tabbed with the other panes, rooted at the desktop,
// opening by Ctrl+click; the view's tree following its list up into the
// virtual folders.
class TestXFolderTree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void paneIsTabbedWithTheOthers();
    void ctrlClickOpensFolderTab();
    void viewTreeFollowsListIntoVirtualFolders();
    void cleanupTestCase();

private:
    // Where the pane's tree last showed a row, as it logs it.
    QPoint WaitForRow(const QString &name, qsizetype since);
    void Click(const QPoint &at, const QStringList &keys = {});
    void Key(const QString &key);
    // The text in what the program wrote from since on.
    bool WaitSince(const QString &text, qsizetype since);

    CXSession m_session;
    CXDisplay &m_display = m_session.Display();
    CProgramRun *m_run = nullptr;
    QString m_home;
    QString m_window;
    // Rows logged from here on are placed beside the pane's drive bar.
    qsizetype m_rowsSince = 0;
    // Output from the Ctrl+click on.
    qsizetype m_openedAt = 0;
};

void TestXFolderTree::initTestCase()
{
    QVERIFY(m_session.Prepare());

    m_home = m_session.Home();
    for (const char *folder : {"Documents", "Music", "Desktop/Projects"})
        QVERIFY(QDir().mkpath(m_home + u'/' + QLatin1String(folder)));
    CXSession::WriteFile(m_home + "/notes.txt", "notes");
    QVERIFY(m_session.PinFont());

    m_run = &m_session.Run();
    // The settings folder is the program's to make, so the shipped key
    // bindings (Alt+Up) are copied into it.
    QVERIFY(m_session.Start({m_home},
        "kr.foldertree.info=true;kr.tree.info=true;kr.frame.openfolder.info=true;"
        "kr.host.info=true;kr.drivebar.info=true"));
    m_window = m_session.MainWindow();
    QVERIFY(!m_display.XDoTool({"windowfocus", m_window}).isNull());
}

void TestXFolderTree::paneIsTabbedWithTheOthers()
{
    // The pane's tree starts at the desktop; the drive bar joins it after
    // the first paint, which moves the rows, so the last place counts.
    QVERIFY2(m_run->WaitForOutput("tree root kestrune:///\n"), qPrintable(m_run->Output()));
    QVERIFY2(m_run->WaitForOutput("drive bar FolderWindowDriveBar buttons:"),
        qPrintable(m_run->Output()));
    m_rowsSince = m_run->Output().indexOf("drive bar FolderWindowDriveBar buttons:");
    const QPoint home = WaitForRow(QStringLiteral("ホーム"), m_rowsSince);
    QVERIFY2(!home.isNull(), qPrintable(m_run->Output()));
    QVERIFY(!WaitForRow(QStringLiteral("コンピューター"), m_rowsSince).isNull());
    QVERIFY(!WaitForRow(QStringLiteral("Projects"), m_rowsSince).isNull());
    // お気に入り | フォルダー | プロパティ at the left, フォルダー in front.
    QVERIFY(home.x() < 200);
}

void TestXFolderTree::ctrlClickOpensFolderTab()
{
    qsizetype since = m_run->Output().size();
    // Selecting ホーム opens nothing; its expand button (left of the icon, in
    // the indentation) expands it.
    const QPoint home = WaitForRow(QStringLiteral("ホーム"), m_rowsSince);
    Click(home);
    Click(home - QPoint(kLabelToExpander, 0));
    const QPoint documents = WaitForRow(QStringLiteral("Documents"), since);
    QVERIFY2(!documents.isNull(), qPrintable(m_run->Output().mid(since)));
    QVERIFY(!m_run->Output().mid(since).contains("open-folder"));

    since = m_run->Output().size();
    m_openedAt = since;
    Click(documents, {"ctrl"});
    const QString opened = QStringLiteral("open-folder %1/Documents activate=1 newGroup=0 opened=1")
                               .arg(QDir::cleanPath(m_home));
    QVERIFY2(WaitSince(opened, since), qPrintable(m_run->Output().mid(since)));
    // The new tab's view shows the folder, its tree rooted there.
    QVERIFY2(WaitSince("tree root " + QDir::cleanPath(m_home) + "/Documents\n", since),
        qPrintable(m_run->Output().mid(since)));
}

void TestXFolderTree::viewTreeFollowsListIntoVirtualFolders()
{
    // Up twice from Documents in the new tab's list: ホーム, then the desktop,
    // which the view's tree, rooted at Documents, can only show by starting
    // there.
    // Once the new tab's list has shown the empty folder.
    QVERIFY2(WaitSince("SetStatusPaneText 2 \"0 / 0\"", m_openedAt),
        qPrintable(m_run->Output().mid(m_openedAt)));
    QThread::msleep(300);
    Click({kListX, kListY});
    QThread::msleep(300);
    qsizetype since = m_run->Output().size();
    Key("alt+Up");
    QVERIFY2(WaitSince("tree root " + QDir::cleanPath(m_home) + "\n", since),
        qPrintable(m_run->Output().mid(since)));
    since = m_run->Output().size();
    Key("alt+Up");
    QVERIFY2(WaitSince("tree root kestrune:///\n", since), qPrintable(m_run->Output().mid(since)));
    // Keys wait for the desktop's rows.
    const QRegularExpression rows(QStringLiteral("SetStatusPaneText 2 \"0 / [1-9]"));
    QDeadlineTimer listed(20000);
    while (!rows.match(m_run->Output().mid(since)).hasMatch() && !listed.hasExpired())
        m_run->Process().waitForReadyRead(100);
    QVERIFY2(!listed.hasExpired(), qPrintable(m_run->Output().mid(since)));
    // The list shows the desktop: ホーム, コンピューター, ごみ箱 (with GVfs), ...
    // Into the trash when there is one, else コンピューター; the tree selects it
    // below its root.
    const bool trash = CShellNamespace::HasTrash();
    since = m_run->Output().size();
    Key("Home");
    Key("Down");
    if (trash)
        Key("Down");
    Key("Return");
    const QString wanted
        = trash ? QStringLiteral("trash:///") : QStringLiteral("kestrune:///computer");
    QVERIFY2(
        WaitSince("tree selected " + wanted + "\n", since), qPrintable(m_run->Output().mid(since)));
    if (!trash)
        qInfo("no trash:/// here (GVfs is not running): コンピューター stands in for ごみ箱");
    const QByteArray shot = qgetenv("KR_E2E_SCREENSHOT");
    if (!shot.isEmpty()) {
        QThread::msleep(500);
        QProcess import;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        m_display.AddTo(env);
        import.setProcessEnvironment(env);
        import.start("import", {"-window", "root", QString::fromLocal8Bit(shot)});
        QVERIFY(import.waitForFinished(20000));
    }
}

void TestXFolderTree::cleanupTestCase()
{
    if (!m_run)
        return;
    const int code = m_run->Terminate(SIGTERM);
    QVERIFY2(code == 0, qPrintable(m_run->Output().right(3000)));
}

QPoint TestXFolderTree::WaitForRow(const QString &name, qsizetype since)
{
    const QRegularExpression row(
        QStringLiteral("(?:: |; )%1@(\\d+),(\\d+)").arg(QRegularExpression::escape(name)));
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_run->Process().state() == QProcess::Running) {
        // The last line of rows that names it.
        const QString output = m_run->Output().mid(since);
        const qsizetype line = output.lastIndexOf("folder tree rows:");
        if (line >= 0) {
            const QString last = output.mid(line, output.indexOf(u'\n', line) - line);
            const QRegularExpressionMatch m = row.match(last);
            if (m.hasMatch())
                return {m.captured(1).toInt(), m.captured(2).toInt()};
        }
        m_run->Process().waitForReadyRead(100);
    }
    return {};
}

void TestXFolderTree::Click(const QPoint &at, const QStringList &keys)
{
    QStringList steps{"mousemove", "--sync", Num(at.x()), Num(at.y())};
    if (!keys.isEmpty())
        steps << "keydown" << keys.join(u'+') << "sleep"
              << "0.2";
    steps << "click"
          << "1";
    if (!keys.isEmpty())
        steps << "sleep"
              << "0.2"
              << "keyup" << keys.join(u'+');
    QVERIFY(!m_display.XDoTool(steps).isNull());
}

void TestXFolderTree::Key(const QString &key)
{
    QVERIFY(!m_display.XDoTool({"key", key}).isNull());
    QThread::msleep(150);
}

bool TestXFolderTree::WaitSince(const QString &text, qsizetype since)
{
    QDeadlineTimer deadline(20000);
    while (!m_run->Output().mid(since).contains(text)) {
        if (deadline.hasExpired() || m_run->Process().state() != QProcess::Running)
            return false;
        m_run->Process().waitForReadyRead(100);
    }
    return true;
}

QTEST_GUILESS_MAIN(TestXFolderTree)
#include "tst_xfoldertree.moc"
