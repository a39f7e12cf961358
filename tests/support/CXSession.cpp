/*
 * Runs the real program on a display of its own and feeds it input through xdotool, with its home,
 * runtime and XDG folders placed below one temporary folder. Prepare has to succeed first, as it
 * brings up the display and makes the folders. PinFont and SetEnvironment only collect variables,
 * which Start merges into the child's environment, so they have no effect on a program already
 * running. Start leaves the main window's id in m_window, which WaitForTitle then queries. A wait
 * that runs out returns false, while XDo, Keys and WriteFile record a failure in the running test.
 */
#include "CXSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

namespace {
// The strong prepend puts DejaVu Sans ahead of whatever family is asked for, so text widths do not
// hang on the machine's own font choice.
const char *const kFontConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)";
} // namespace

// The home path is built from m_temp, which the class declares before m_home and so constructs
// first.
CXSession::CXSession(bool shippedFavorites)
    : m_home(m_temp.filePath(QStringLiteral("home")))
    , m_run(std::make_unique<CProgramRun>(shippedFavorites))
{ }

bool CXSession::Prepare()
{
    for (const char *tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            qWarning() << tool << "is missing";
            return false;
        }
    }
    if (!m_temp.isValid() || !m_run->IsValid()) {
        qWarning() << "no temporary folder or program folder";
        return false;
    }
    if (!m_display.Start()) {
        qWarning().noquote() << m_display.Error();
        return false;
    }
    // The XDG rules want a runtime folder that only its owner can enter, hence the explicit mode
    // 0700 after mkpath.
    const QString runtime = m_temp.filePath(QStringLiteral("run"));
    return QDir().mkpath(m_home) && QDir().mkpath(runtime)
        && ::chmod(QFile::encodeName(runtime).constData(), 0700) == 0;
}

bool CXSession::PinFont()
{
    const QString path = m_temp.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    const QByteArray config(kFontConfig);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(config) != config.size())
        return false;
    SetEnvironment(QStringLiteral("FONTCONFIG_FILE"), path);
    SetEnvironment(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    SetEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    return true;
}

bool CXSession::Start(
    const QStringList &arguments, const QString &loggingRules, const QStringList &launcher)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    m_display.AddTo(env);
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_temp.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_temp.filePath(QStringLiteral("xdg/config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_temp.filePath(QStringLiteral("xdg/cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_temp.filePath(QStringLiteral("xdg/data")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    // Inserted last, so a value from SetEnvironment wins over the inherited ones and those above.
    env.insert(m_extra);
    m_run->Process().setProcessEnvironment(env);
    m_run->Process().setProcessChannelMode(QProcess::MergedChannels);
    if (launcher.isEmpty())
        m_run->Start(arguments);
    else
        m_run->StartThrough(launcher, arguments);

    // By title: a search by process also lists windows that have none.
    m_window.clear();
    QDeadlineTimer deadline(30000);
    // Ends early once the program has exited, rather than using up the 30 seconds.
    while (m_window.isEmpty() && !deadline.hasExpired()
        && m_run->Process().state() == QProcess::Running) {
        // xdotool prints one id per line and the first is kept. A failed search gives a null
        // string, which leads to another round.
        m_window = m_display
                       .XDoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--name"), QStringLiteral(" - Kestrune$")})
                       .section(u'\n', 0, 0);
        if (m_window.isEmpty())
            QThread::msleep(50);
    }
    if (m_window.isEmpty())
        qWarning().noquote() << "no main window" << m_run->Output();
    return !m_window.isEmpty();
}

bool CXSession::WaitForTitle(const QString &title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QString last;
    while ((last = m_display.XDoTool({QStringLiteral("getwindowname"), m_window})) != title) {
        // The title is compared before the deadline is looked at, so even a timeout of 0 gets one
        // try.
        if (deadline.hasExpired() || m_run->Process().state() != QProcess::Running) {
            qWarning().noquote() << "title" << last << "wanted" << title;
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool CXSession::WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool CXSession::WaitForOutput(const QString &text, int timeoutMs)
{
    return m_run->WaitForOutput(text, timeoutMs);
}

void CXSession::XDo(const QStringList &arguments)
{
    // The check returns from this function only: the test is marked as failed, but the caller goes
    // on to its next line.
    QVERIFY2(!m_display.XDoTool(arguments).isNull(), qPrintable(arguments.join(u' ')));
}

void CXSession::Keys(const QStringList &keys, int delayMs)
{
    XDo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)}
        + keys);
}

void CXSession::DismissSplash()
{
    Keys({QStringLiteral("shift")});
}

void CXSession::WriteFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

QByteArray CXSession::ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
