// KR_NEEDS_PROGRAM
#include "support/CXSession.h"

#include <QDir>
#include <QtTest>

#include <csignal>

// The real program with the shipped gesture bindings on a private X server,
// driven by a real right-button drag over the file list.
class TestXGesture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dragLeftGoesBack();
    void cleanupTestCase();

private:
    bool WaitForTitle(const QString &title);
    void XDo(const QStringList &arguments) { m_session.XDo(arguments); }

    CXSession m_session;
    QString m_home;
    QString m_window;
};

void TestXGesture::initTestCase()
{
    QVERIFY(m_session.Prepare());
    m_home = m_session.Home();
    QVERIFY(QDir().mkpath(m_home + "/Alpha/Sub"));
    QVERIFY(m_session.Start({m_home + "/Alpha"}, "kr.host.info=true"));
    m_window = m_session.MainWindow();
    QVERIFY2(m_session.WaitForOutput("host SetStatusPaneText 2 \"0 / 1\""),
        qPrintable(m_session.Run().Output()));
    // The splash takes the first key; then into "Sub", so that there is a
    // folder to go back to.
    m_session.DismissSplash();
    m_session.Keys({"Home", "Return"});
    QVERIFY(WaitForTitle(QStringLiteral("[ %1/Alpha/Sub ] - Kestrune").arg(m_home)));
}

void TestXGesture::dragLeftGoesBack()
{
    // Over the empty part of the list, right of the panes and the tree.
    XDo({"mousemove", "--window", m_window, "900", "500"});
    XDo({"mousedown", "3"});
    // 100 pixels: one arrow (a second one would need more than twice the
    // judge distance of 75).
    for (int x = 880; x >= 800; x -= 20)
        XDo({"mousemove", "--window", m_window, QString::number(x), "500"});
    XDo({"mouseup", "3"});
    QVERIFY(WaitForTitle(QStringLiteral("[ %1/Alpha ] - Kestrune").arg(m_home)));
}

void TestXGesture::cleanupTestCase()
{
    QCOMPARE(m_session.Run().Terminate(SIGTERM), 0);
}

bool TestXGesture::WaitForTitle(const QString &title)
{
    if (m_session.WaitForTitle(title))
        return true;
    qWarning().noquote() << m_session.Run().Output();
    return false;
}

QTEST_GUILESS_MAIN(TestXGesture)
#include "tst_xgesture.moc"
