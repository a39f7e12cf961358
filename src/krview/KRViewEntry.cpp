// The plug-in's four exported entry points.
#include "krview/CKRCommandNames.h"
#include "shellkit/CPluginView.h"

#define KR_EXPORT extern "C" __attribute__((visibility("default")))

KR_EXPORT int InitializeDLL()
{
    return 1;
}

KR_EXPORT int TerminationDLL()
{
    return 1;
}

KR_EXPORT CPluginView *CreateView()
{
    // The shell view arrives with the view issue; until then no view is made
    // and the host adds no tab.
    return nullptr;
}

KR_EXPORT int GetCommandStrings(QStringList *names)
{
    if (!names)
        return 1;
    *names = CKRCommandNames::All();
    return 1;
}
