#include "app/CKestruneApp.h"

#include <clocale>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    // Before QApplication: it removes its own options from argv.
    const QStringList folders = CKestruneApp::AbsoluteArguments(argc, argv);
    CKestruneApp app(argc, argv);
    return app.Run(folders);
}
