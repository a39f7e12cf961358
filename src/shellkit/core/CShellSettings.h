#pragma once

#include "platform/GLibPtr.h"

#include <QObject>

typedef struct _GSettings GSettings;

// The shell settings lists and trees read: "show hidden files" and info tips.
// "Show hidden files" is the desktop's shared setting (the file chooser's
// "show-hidden" key) where that schema is installed, and the program's own
// value otherwise; info tips have no desktop setting and are always the
// program's own.
//
// Each deliverable has its own copy of this class, so the own values live in
// one process-wide place both copies see: dynamic properties of a plain
// QObject, a child of the application named kStoreName. Every copy watches
// that object and the desktop key, and signals a change however it was made
// (this copy, the other copy, or the desktop).
class CShellSettings : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kStoreName = "KestruneShellSettings";
    static constexpr const char *kShowAllObjects = "ShowAllObjects";
    static constexpr const char *kShowInfoTip = "ShowInfoTip";

    // This copy's watcher, made on first use on the application's thread.
    // None without an application.
    static CShellSettings *Instance();

    // Any thread.
    static bool ShowAllObjects();
    static bool ShowInfoTip();
    // Whether "show hidden files" is the desktop's setting here.
    static bool UsesDesktopShowHidden();

    // User-interface thread. Writes the desktop key where it is used.
    static void SetShowAllObjects(bool on);
    static void SetShowInfoTip(bool on);

    ~CShellSettings() override;

Q_SIGNALS:
    void ShowAllObjectsChanged(bool on);
    void ShowInfoTipChanged(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CShellSettings(QObject *store);
    void ReadAll();
    static void OnDesktopChanged(GSettings *settings, char *key, void *self);

    QObject *m_store = nullptr;
    GObjectPtr<GSettings> m_chooser;
};
