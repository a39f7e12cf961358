// KR_NEEDS_PROGRAM
#include "support/CXSession.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <csignal>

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
    bool WaitForTitle(const QString &title) { return m_session.WaitForTitle(title); }
    bool WaitForOutput(const QString &text) { return m_session.WaitForOutput(text); }
    void Keys(const QStringList &keys) { m_session.Keys(keys, 80); }
    void Type(const QString &text);
    // A click on a control of the page shown, by the place it logged.
    void Click(const QString &control);

    CXSession m_session;
    CProgramRun *m_run = nullptr;
    QString m_home;
    QString m_window;
};

void TestXSettingsSheet::initTestCase()
{
    QVERIFY(m_session.Prepare());
    m_home = m_session.Home();
    for (const char *folder : {"Alpha", "Beta"})
        QVERIFY(QDir().mkpath(m_home + u'/' + QLatin1String(folder)));
    m_run = &m_session.Run();
    QVERIFY(m_session.Start(
        {m_home + "/Alpha", m_home + "/Beta"}, "kr.host.info=true;kr.sheet.info=true"));
    m_window = m_session.MainWindow();
    QVERIFY2(WaitForTitle(QStringLiteral("[ %1/Alpha ] - Kestrune").arg(m_home)),
        qPrintable(m_run->Output()));
    QVERIFY2(WaitForOutput("host SetStatusPaneText 2 \"0 / 0\""), qPrintable(m_run->Output()));
    m_session.XDo({"windowfocus", "--sync", m_window});
    m_session.DismissSplash();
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
    m_session.XDo({"mousemove", "--window", m_window, "1000", "600", "click", "1"});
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
    const QByteArray saved = CXSession::ReadFile(m_run->SettingsFolder() + "KR_KEY.ini");
    QVERIFY2(saved.contains("[Ctrl+J]\nName_0=NextTab\nCommand_0=FolderTab:ActivateRight\n"),
        saved.constData());
}

void TestXSettingsSheet::Type(const QString &text)
{
    m_session.XDo({"type", "--delay", "30", text});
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
    m_session.XDo({"mousemove", "--window", m_window, xy[0], xy[1], "click", "1"});
    QThread::msleep(100);
}

QTEST_GUILESS_MAIN(TestXSettingsSheet)
#include "tst_xsettingssheet.moc"
