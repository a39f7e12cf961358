#pragma once

#include "support/CProgramRun.h"
#include "support/CXDisplay.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The real program on a private X server with a home, runtime and XDG
// folders of its own: what the tests that drive it with real input share.
class CXSession
{
public:
    explicit CXSession(bool shippedFavorites = false);

    // Starts the display and makes the folders and the program folder; false
    // (with a warning) when something is missing. Fixtures go in after it.
    bool Prepare();
    QString Home() const { return m_home; }
    QString TempPath(const QString &name) const { return m_temp.filePath(name); }
    CXDisplay &Display() { return m_display; }
    CProgramRun &Run() { return *m_run; }
    // DejaVu Sans at 96 dpi, for tests that click at fixed places.
    bool PinFont();
    // More for the program's environment, before Start().
    void SetEnvironment(const QString &name, const QString &value) { m_extra.insert(name, value); }

    // Starts the program (through the launcher, if one is given) and waits
    // for its main window.
    bool Start(const QStringList &arguments, const QString &loggingRules,
        const QStringList &launcher = {});
    QString MainWindow() const { return m_window; }
    bool WaitForTitle(const QString &title, int timeoutMs = 20000);
    bool WaitForOutput(const QString &text, int timeoutMs = 20000);

    // Polls until done() holds; false on timeout.
    static bool WaitFor(const std::function<bool()> &done, int timeoutMs = 20000);

    // Fixture files; a failed write fails the test.
    static void WriteFile(const QString &path, const QByteArray &data);
    static QByteArray ReadFile(const QString &path);

    // Where the main window's parts lie at its first size (1024 × 700 at the
    // origin, the pinned font at 96 dpi): right of the docking panes (200
    // pixels and the separator) and the view's 220-pixel tree, below the menu
    // bar, the drive bar, both tab strips and the list's header. One place,
    // so that a new bar moves every test's clicks at once.
    static constexpr int FirstRowNameX = 506;
    static constexpr int FirstRowY = 142;
    static constexpr int RowPitch = 18;
    static constexpr int EmptyListX = 806;
    static constexpr int EmptyListY = 400;

    // xdotool on the display; a failure fails the running test.
    void XDo(const QStringList &arguments);
    void Keys(const QStringList &keys, int delayMs = 50);
    // The splash, which may still be up on a busy machine, takes the first key.
    void DismissSplash();

private:
    QTemporaryDir m_temp;
    QString m_home;
    CXDisplay m_display;
    std::unique_ptr<CProgramRun> m_run;
    QProcessEnvironment m_extra;
    QString m_window;
};
