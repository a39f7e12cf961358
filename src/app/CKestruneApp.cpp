/*
 * Carries the process from its command line to its exit code. The static helpers work without an
 * application object: they make arguments absolute, read the single-instance setting and report
 * folders that could not be handed over. Run builds the frame, opens the folders, shows the
 * window, publishes the instance and enters the event loop; on each return it has deleted the
 * frame and released the instance. Events pass an application-wide filter, where the splash window
 * comes before the frame. Commands and context menus that belong to the application are answered
 * here too.
 */
#include "CKestruneApp.h"

#include "app/CAboutDlg.h"
#include "app/CFileManagerService.h"
#include "app/CMainFrame.h"
#include "app/CSplashDlg.h"
#include "platform/CAfterFirstPaint.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "platform/CRegisteredMessage.h"
#include "platform/CSettingsLocation.h"
#include "platform/CSingleInstance.h"
#include "platform/CTerminationSignals.h"
#include "shellkit/core/CShellName.h"
#include "tabs/CFrameTabs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

#include <climits>
#include <cstdio>
#include <unistd.h>

namespace {

// The one application-wide event filter: the splash window's stage, then the
// frame's.
class CAppEventFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (CSplashDlg::Filter(event))
            return true;
        if (CMainFrame *frame = CMainFrame::Instance();
            frame && frame->PreTranslate(watched, event))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

CKestruneApp::CKestruneApp(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kestrune"));
    setOrganizationName(QStringLiteral("Pallwick"));
    setQuitOnLastWindowClosed(true);
    CRegisteredMessage::Register(QStringLiteral("UWM_KESTRUNE_ADDVIEW"));
    m_contextMenus.insert(QString::fromUtf8("編集"),
        {{57635, QString::fromUtf8("切り取り(&T)")}, {57634, QString::fromUtf8("コピー(&C)")},
            {57637, QString::fromUtf8("貼り付け(&P)")}});
    installEventFilter(new CAppEventFilter(this));
}

CKestruneApp::~CKestruneApp()
{
    // Run sets this to null after deleting the frame, so the line acts only when Run did not get
    // that far. The frame is a widget and has to go while the QApplication base still exists.
    delete m_mainFrame;
}

QStringList CKestruneApp::AbsoluteArguments(int argc, char **argv)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:/"));
    QStringList folders;
    QByteArray current(PATH_MAX, '\0');
    if (::getcwd(current.data(), current.size()))
        current.truncate(qstrlen(current.constData()));
    else
        current = "/";
    // With the current folder /srv/a, "../b" becomes /srv/b. cleanPath works on the text alone and
    // does not follow symbolic links. Folder and argument are joined as bytes and converted once.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.isEmpty())
            continue;
        const QString name = CShellName::FromBytes(arg);
        if (scheme.match(name).hasMatch())
            folders.append(name);
        else if (arg.startsWith('/'))
            folders.append(QDir::cleanPath(name));
        else
            folders.append(QDir::cleanPath(CShellName::FromBytes(current + '/' + arg)));
    }
    return folders;
}

void CKestruneApp::ReportNotHandedOver(int &argc, char **argv, const QStringList &paths)
{
    QString list;
    for (const QString &path : paths) {
        std::fprintf(stderr, "Kestrune: not handed over (too long or too many): %s\n",
            CShellName::ToBytes(path).constData());
        list += u'\n' + CShellName::ForDisplay(path);
    }
    // Creating a QApplication with no display to connect to ends the process, so the box is tried
    // only when the environment names a display. The list has gone to stderr by then.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool display = !platform.startsWith("offscreen") && !platform.startsWith("minimal")
        && (!qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty());
    if (!display)
        return;
    QApplication app(argc, argv);
    CMessageBox::Show(nullptr,
        QString::fromUtf8("次のフォルダーは長すぎるか数が多すぎるため、実行中の Kestrune "
                          "に渡せませんでした。")
            + list);
}

bool CKestruneApp::ReadSingleInstanceSetting()
{
    int singleton = 0;
    CProfile::ReadInt(QStringLiteral("Singleton"), QStringLiteral("Singleton"), QString(),
        CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini")), singleton);
    return singleton != 0;
}

int CKestruneApp::Run(const QStringList &folders, CSingleInstance &instance, bool singleInstance)
{
    CSplashDlg::Show();
    m_mainFrame = new CMainFrame;
    m_mainFrame->SetSingleInstance(&instance);
    // A termination signal closes the window the way the user's close does.
    // During start-up it is kept until start-up is over; a message box of
    // the start-up is closed, as no user may be there to answer it.
    QPointer<CMainFrame> frame(m_mainFrame);
    // The signal handler captures both flags by reference; they are declared before it and so
    // outlive it.
    bool starting = true;
    bool terminated = false;
    CTerminationSignals signals([frame, &starting, &terminated] {
        terminated = true;
        if (starting) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        } else if (frame) {
            frame->CloseFromSignal();
        }
    });
    if (!m_mainFrame->Create()) {
        CSplashDlg::CloseSplash();
        delete m_mainFrame;
        m_mainFrame = nullptr;
        instance.Release();
        return 1;
    }
    if (CSplashDlg *splash = CSplashDlg::Instance())
        splash->StartTimer(3000);
    m_mainFrame->ApplySettings();
    m_mainFrame->OpenFolderPaths(folders);
    if (CSplashDlg *splash = CSplashDlg::Instance())
        splash->StartTimer(500);
    m_mainFrame->show();
    m_mainFrame->repaint();
    // Not every window manager keeps a stays-on-top window above a newer one.
    if (CSplashDlg *splash = CSplashDlg::Instance())
        splash->raise();
    // Only now may a later start hand its folders over.
    instance.Publish(singleInstance, [frame] {
        // The name has to match the one in CMainFrame::event, as both sides get the event type
        // through it.
        static const QEvent::Type addView
            = CRegisteredMessage::Register(QStringLiteral("UWM_KESTRUNE_ADDVIEW"));
        if (frame) {
            CMessageEvent message(addView);
            QCoreApplication::sendEvent(frame, &message);
        }
    });
    // Other programs find the file manager once the first paint is done.
    CAfterFirstPaint::Run(m_mainFrame, [frame] {
        if (frame)
            (new CFileManagerService(frame))->Start(CFileManagerService::ReadReplaceSetting());
    });
    starting = false;
    int code = 0;
    // A signal kept back during start-up closes the frame now, with the saving that closeEvent
    // does. The loop is not entered and the code stays 0.
    if (terminated)
        m_mainFrame->CloseFromSignal();
    else
        code = exec();
    delete m_mainFrame;
    m_mainFrame = nullptr;
    instance.Release();
    return code;
}

bool CKestruneApp::OnCommand(int id, QWidget *owner)
{
    switch (id) {
    case 57664: {
        CAboutDlg about(owner);
        about.exec();
        return true;
    }
    case 57600:
        // Without a frame, or when no group tab was created, the id counts as not handled.
        if (CMainFrame *frame = CMainFrame::Instance())
            return frame->Tabs()->CreateGroupTab() != nullptr;
        return false;
    default:
        return false;
    }
}

// Null for an unknown name. The parent owns the menu; with a null parent the caller has to delete
// it.
QMenu *CKestruneApp::CreateContextMenu(const QString &name, QWidget *parent) const
{
    const auto it = m_contextMenus.constFind(name);
    if (it == m_contextMenus.constEnd())
        return nullptr;
    auto *menu = new QMenu(parent);
    for (const MenuItem &item : *it)
        menu->addAction(item.text)->setData(item.id);
    return menu;
}
