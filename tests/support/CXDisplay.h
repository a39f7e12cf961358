#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// A private X server for tests that drive the real program with real input:
// Xvfb on the first free display, open only to clients holding the cookie it
// was started with.
class CXDisplay
{
public:
    CXDisplay() = default;
    ~CXDisplay();

    // Starts the server; false (with Error()) when it cannot be reached.
    bool Start(const QString &screen = QStringLiteral("1280x800x24"), int timeoutMs = 20000);
    QString Error() const { return m_error; }
    // ":N" once started.
    QString Name() const { return m_name; }
    // What a client needs to reach this display on the xcb platform.
    void AddTo(QProcessEnvironment &env) const;
    // Runs xdotool on this display; its trimmed output, or a null string when
    // it failed or took longer than the time given.
    QString XDoTool(const QStringList &arguments, int timeoutMs = 10000) const;

private:
    bool RunXAuth(const QString &display, const QString &cookie);

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_name;
    QString m_error;
};
