#include "CKestruneApp.h"

#include "app/CMainFrame.h"
#include "platform/CTerminationSignals.h"

#include <QDir>
#include <QFile>

CKestruneApp::CKestruneApp(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kestrune"));
    setOrganizationName(QStringLiteral("Pallwick"));
    setQuitOnLastWindowClosed(true);
}

CKestruneApp::~CKestruneApp()
{
    delete m_mainFrame;
}

QStringList CKestruneApp::AbsoluteArguments(int argc, char **argv)
{
    QStringList folders;
    const QString current = QDir::currentPath();
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (arg.isEmpty())
            continue;
        folders.append(QDir::cleanPath(QDir(current).absoluteFilePath(arg)));
    }
    return folders;
}

int CKestruneApp::Run(const QStringList &folders)
{
    Q_UNUSED(folders); // opened as tabs once the tab strips exist
    m_mainFrame = new CMainFrame;
    // A termination signal closes the window the way the user's close does.
    CTerminationSignals signals([this] {
        if (m_mainFrame)
            m_mainFrame->close();
    });
    if (!m_mainFrame->Create()) {
        delete m_mainFrame;
        m_mainFrame = nullptr;
        return 1;
    }
    m_mainFrame->show();
    const int code = exec();
    delete m_mainFrame;
    m_mainFrame = nullptr;
    return code;
}
