#include "app/CKestruneApp.h"
#include "platform/CSingleInstance.h"
#include "shellkit/CIconResources.h"

#include <clocale>
#include <cstdio>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    // Before QApplication: it removes its own options from argv.
    const QStringList folders = CKestruneApp::AbsoluteArguments(argc, argv);
    const bool singleInstance = CKestruneApp::ReadSingleInstanceSetting();
    // The instance test and the hand-over need no display: a later start
    // creates no application object unless it has to show a failure.
    CSingleInstance instance(CSingleInstance::ProgramBaseName());
    if (instance.StartWaiting(15000) == CSingleInstance::StartResult::Running) {
        const CSingleInstance::ForwardResult result = instance.Forward(folders);
        if (result.delivered) {
            if (result.notHandedOver.isEmpty())
                return 0;
            CKestruneApp::ReportNotHandedOver(argc, argv, result.notHandedOver);
            return 1;
        }
        // Nothing of them stays with the running instance: open them here.
        std::fprintf(stderr, "Kestrune: %s; opening the folders in an instance of its own\n",
            result.problem.toLocal8Bit().constData());
    }
    CIconResources::Initialize();
    CKestruneApp app(argc, argv);
    return app.Run(folders, instance, singleInstance);
}
