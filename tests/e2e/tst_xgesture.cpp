// KR_NEEDS_PROGRAM
#include "support/CProgramRun.h"
#include "support/CXDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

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
    void XDo(const QStringList &arguments);

    QTemporaryDir m_temp;
    QString m_home;
    CXDisplay m_display;
    std::unique_ptr<CProgramRun> m_run;
    QString m_window;
};

void TestXGesture::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    QVERIFY(m_temp.isValid());
    QVERIFY2(m_display.Start(), qPrintable(m_display.Error()));
    m_home = m_temp.filePath("home");
    QVERIFY(QDir().mkpath(m_home + "/Alpha/Sub"));
    const QString runtime = m_temp.filePath("run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);

    m_run = std::make_unique<CProgramRun>();
    QVERIFY(m_run->IsValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    m_display.AddTo(env);
    env.insert("HOME", m_home);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", m_temp.filePath("xdg/config"));
    env.insert("XDG_CACHE_HOME", m_temp.filePath("xdg/cache"));
    env.insert("XDG_DATA_HOME", m_temp.filePath("xdg/data"));
    env.insert("QT_LOGGING_RULES", "kr.host.info=true");
    m_run->Process().setProcessEnvironment(env);
    m_run->Process().setProcessChannelMode(QProcess::MergedChannels);
    m_run->Start({m_home + "/Alpha"});

    QDeadlineTimer deadline(30000);
    while (m_window.isEmpty() && !deadline.hasExpired()
        && m_run->Process().state() == QProcess::Running) {
        m_window = m_display.XDoTool({"search", "--onlyvisible", "--name", " - Kestrune$"})
                       .section(u'\n', 0, 0);
        if (m_window.isEmpty())
            QThread::msleep(50);
    }
    QVERIFY2(!m_window.isEmpty(), qPrintable(m_run->Output()));
    QVERIFY2(m_run->WaitForOutput("host SetStatusPaneText 2 \"0 / 1\"", 20000),
        qPrintable(m_run->Output()));
    // The splash takes the first key; then into "Sub", so that there is a
    // folder to go back to.
    XDo({"key", "--delay", "50", "shift", "Home", "Return"});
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
    if (m_run)
        QCOMPARE(m_run->Terminate(SIGTERM), 0);
}

bool TestXGesture::WaitForTitle(const QString &title)
{
    QDeadlineTimer deadline(20000);
    QString last;
    while ((last = m_display.XDoTool({"getwindowname", m_window})) != title) {
        if (deadline.hasExpired() || m_run->Process().state() != QProcess::Running) {
            qWarning().noquote() << "title" << last << "wanted" << title << m_run->Output();
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

void TestXGesture::XDo(const QStringList &arguments)
{
    QVERIFY(!m_display.XDoTool(arguments).isNull());
}

QTEST_GUILESS_MAIN(TestXGesture)
#include "tst_xgesture.moc"
