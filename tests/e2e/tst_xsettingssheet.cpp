// KR_NEEDS_PROGRAM
#include "support/CProgramRun.h"
#include "support/CXDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The real program on a private X server: a binding made on the settings
// sheet with real key presses works at once and is saved at exit.
class TestXSettingsSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bindingMadeOnTheSheetWorksAtOnce();
    void cleanupTestCase();

private:
    bool WaitForTitle(const QString &title, int timeoutMs = 20000);
    bool WaitForOutput(const QString &text, int timeoutMs = 20000);
    void Keys(const QStringList &keys);
    void Type(const QString &text);
    // A click on a control of the page shown, by the place it logged.
    void Click(const QString &control);

    QTemporaryDir m_temp;
    QString m_home;
    CXDisplay m_display;
    std::unique_ptr<CProgramRun> m_run;
    QString m_window;
};

void TestXSettingsSheet::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("Xvfb").isEmpty(), "Xvfb is missing");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    QVERIFY(m_temp.isValid());
    QVERIFY2(m_display.Start(), qPrintable(m_display.Error()));
    m_home = m_temp.filePath("home");
    for (const char *folder : {"Alpha", "Beta"})
        QVERIFY(QDir().mkpath(m_home + u'/' + QLatin1String(folder)));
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
    env.insert("QT_LOGGING_RULES", "kr.host.info=true;kr.sheet.info=true");
    m_run->Process().setProcessEnvironment(env);
    m_run->Process().setProcessChannelMode(QProcess::MergedChannels);
    m_run->Start({m_home + "/Alpha", m_home + "/Beta"});

    QDeadlineTimer deadline(30000);
    while (m_window.isEmpty() && !deadline.hasExpired()
        && m_run->Process().state() == QProcess::Running) {
        m_window = m_display.XDoTool({"search", "--onlyvisible", "--name", " - Kestrune$"})
                       .section(u'\n', 0, 0);
        if (m_window.isEmpty())
            QThread::msleep(50);
    }
    QVERIFY2(!m_window.isEmpty(), qPrintable(m_run->Output()));
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Alpha ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
    QVERIFY2(WaitForOutput("host SetStatusPaneText 2 \"0 / 0\""), qPrintable(m_run->Output()));
    QVERIFY(!m_display.XDoTool({"windowfocus", "--sync", m_window}).isNull());
    // Shift first: the splash, which may still be up on a busy machine, takes
    // the first key.
    Keys({"shift"});
}

void TestXSettingsSheet::bindingMadeOnTheSheetWorksAtOnce()
{
    // ツール > Kestrune の設定, then the binding page.
    Keys({"alt+t", "k"});
    QVERIFY2(WaitForOutput("settings sheet shown"), qPrintable(m_run->Output()));
    Keys({"Down"});
    QVERIFY2(WaitForOutput("sheet page ショートカットキー"), qPrintable(m_run->Output()));
    // The check box that makes a capture replace the key field, then the
    // capture box (which takes every key, Tab too), the name and a command.
    Click(QStringLiteral("ReplaceKey"));
    Click(QStringLiteral("CaptureBox"));
    Keys({"ctrl+j"});
    Click(QStringLiteral("NameField"));
    Type(QStringLiteral("NextTab"));
    Click(QStringLiteral("CommandBox"));
    Type(QStringLiteral("FolderTab:ActivateRight"));
    // The completion's pop-up closed.
    Keys({"Escape"});
    // The command list's "追加", then the binding's.
    Click(QStringLiteral("追加"));
    Click(QStringLiteral("Binding追加"));
    QVERIFY2(WaitForOutput("binding added Ctrl+J NextTab FolderTab:ActivateRight"),
        qPrintable(m_run->Output()));

    // Back in the file list (empty space at the right), the key works at once.
    QVERIFY(!m_display.XDoTool({"mousemove", "--window", m_window, "1000", "600", "click", "1"})
                 .isNull());
    Keys({"ctrl+j"});
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Beta ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
}

void TestXSettingsSheet::cleanupTestCase()
{
    if (!m_run)
        return;
    const int code = m_run->Terminate(SIGTERM);
    QVERIFY2(code == 0, qPrintable(m_run->Output().right(3000)));
    const QByteArray saved = ReadFile(m_run->SettingsFolder() + "KR_KEY.ini");
    QVERIFY2(saved.contains("[Ctrl+J]\nName_0=NextTab\nCommand_0=FolderTab:ActivateRight\n"),
        saved.constData());
}

bool TestXSettingsSheet::WaitForTitle(const QString &title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QString last;
    while ((last = m_display.XDoTool({"getwindowname", m_window})) != title) {
        if (deadline.hasExpired() || m_run->Process().state() != QProcess::Running) {
            qWarning().noquote() << "title" << last << "wanted" << title;
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool TestXSettingsSheet::WaitForOutput(const QString &text, int timeoutMs)
{
    return m_run->WaitForOutput(text, timeoutMs);
}

void TestXSettingsSheet::Keys(const QStringList &keys)
{
    QVERIFY(!m_display.XDoTool(QStringList{"key", "--delay", "80"} + keys).isNull());
}

void TestXSettingsSheet::Type(const QString &text)
{
    QVERIFY(!m_display.XDoTool({"type", "--delay", "30", text}).isNull());
}

void TestXSettingsSheet::Click(const QString &control)
{
    const QString prefix = QStringLiteral("sheet control ") + control + u' ';
    QVERIFY2(WaitForOutput(prefix), qPrintable(m_run->Output()));
    QString place;
    for (const QString &line : m_run->Output().split(u'\n')) {
        const qsizetype at = line.indexOf(prefix);
        if (at >= 0)
            place = line.mid(at + prefix.size()).trimmed();
    }
    const QStringList xy = place.split(u' ');
    QCOMPARE(xy.size(), 2);
    QVERIFY(!m_display.XDoTool({"mousemove", "--window", m_window, xy[0], xy[1], "click", "1"})
                 .isNull());
    QThread::msleep(100);
}

QTEST_GUILESS_MAIN(TestXSettingsSheet)
#include "tst_xsettingssheet.moc"
