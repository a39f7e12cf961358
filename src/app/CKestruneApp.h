#pragma once

#include <QApplication>
#include <QHash>
#include <QList>
#include <QStringList>

class CMainFrame;
class CSingleInstance;
class QMenu;
class QWidget;

class CKestruneApp : public QApplication
{
    Q_OBJECT
public:
    CKestruneApp(int &argc, char **argv);
    ~CKestruneApp() override;

    // The rest of start-up once the instance test has passed: splash, main
    // frame, command-line folders, showing, publishing; then the loop. The
    // process exit code.
    int Run(const QStringList &folders, CSingleInstance &instance, bool singleInstance);

    // Command-line arguments made absolute against the current folder; done
    // at process entry, since the program never changes its current folder.
    // Addresses with a scheme ("trash:///", "sftp://host/") stay as given.
    // Names are kept byte for byte (the namespace layer's form), UTF-8 or not.
    static QStringList AbsoluteArguments(int argc, char **argv);
    // A later start whose folders did not fit the hand-over area says so on
    // stderr and, when there is a display to show it on, in a message box.
    static void ReportNotHandedOver(int &argc, char **argv, const QStringList &paths);
    // "Singleton" as start-up reads it: a missing or empty value is 0.
    static bool ReadSingleInstanceSetting();

    // Commands of the application object: 57664 (About), 57600 (new group
    // tab). False when the id is not one of them or cannot run yet.
    bool OnCommand(int id, QWidget *owner);

    // Context menus registered by name ("編集": cut, copy, paste), built
    // anew for each use with the command id as each action's data.
    QMenu *CreateContextMenu(const QString &name, QWidget *parent) const;

private:
    struct MenuItem
    {
        int id;
        QString text;
    };
    QHash<QString, QList<MenuItem>> m_contextMenus;
    CMainFrame *m_mainFrame = nullptr;
};
