#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The built program in a temporary program folder of its own (a copy of the
// deliverables and the shipped defaults), started as a user would start it.
class CProgramRun
{
public:
    // The shipped favourites open the home folder at start-up, in a group tab
    // of its own; only tests about them keep the file.
    explicit CProgramRun(bool shippedFavorites = false);
    ~CProgramRun();

    bool IsValid() const { return m_valid; }
    QString ProgramFolder() const { return m_dir.path() + u'/'; }
    QString SettingsFolder() const;
    QProcess &Process() { return m_process; }

    // Also starts the program again once it has ended.
    void Start(const QStringList &arguments = {});
    // Starts it through a launcher that ends by running the program it is
    // given ("unshare --mount --"), so the process is the program's.
    void StartThrough(const QStringList &launcher, const QStringList &arguments = {});
    // Polls until the file exists (or the process ended); false on timeout.
    bool WaitForFile(const QString &path, int timeoutMs = 30000);
    // Reads the program's output (channels merged) until it holds the text
    // or the time is up; everything read so far is kept in Output().
    bool WaitForOutput(const QString &text, int timeoutMs = 30000);
    // What the program wrote so far, after reading what is pending.
    QString Output();
    // Sends the signal and waits for a normal exit; the exit code, or -1.
    int Terminate(int signal, int timeoutMs = 30000);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_valid = false;
    QString m_output;
};
