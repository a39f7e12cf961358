#pragma once

#include <QApplication>
#include <QStringList>

class CMainFrame;

class CKestruneApp : public QApplication
{
    Q_OBJECT
public:
    CKestruneApp(int &argc, char **argv);
    ~CKestruneApp() override;

    // Creates and shows the main frame, runs the loop; the process exit code.
    int Run(const QStringList &folders);

    // Command-line arguments made absolute against the current folder; done
    // at process entry, since the program never changes its current folder.
    static QStringList AbsoluteArguments(int argc, char **argv);

private:
    CMainFrame *m_mainFrame = nullptr;
};
