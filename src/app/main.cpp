#include "app/CKestruneApp.h"
#include "platform/CSingleInstance.h"
#include "shellkit/CIconResources.h"

#include <clocale>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    // Before QApplication: it removes its own options from argv.
    const QStringList folders = CKestruneApp::AbsoluteArguments(argc, argv);
    const bool singleInstance = CKestruneApp::ReadSingleInstanceSetting();
    // The instance test and the hand-over need no display: a later start
    // never creates the application object.
    CSingleInstance instance(CSingleInstance::ProgramBaseName());
    if (instance.StartWaiting(15000) == CSingleInstance::StartResult::Running) {
        instance.Forward(folders);
        return 0;
    }
    CIconResources::Initialize();
    CKestruneApp app(argc, argv);
    return app.Run(folders, instance, singleInstance);
}
