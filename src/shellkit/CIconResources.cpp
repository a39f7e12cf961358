/*
 * Maps an icon id to its resource path and QIcon; Icon registers the built-in resource first,
 * while Path only composes text.
 */
#include "CIconResources.h"

#include <mutex>

static void InitializeIconResource()
{
    // Outside any namespace, as the resource macro requires.
    Q_INIT_RESOURCE(KestruneIcons);
}

void CIconResources::Initialize()
{
    static std::once_flag once;
    std::call_once(once, InitializeIconResource);
}

QString CIconResources::Path(IconId id)
{
    // Indexed by the enum value, so the order must follow IconId; the assertion below checks only
    // the count.
    static const char *const names[]
        = {"close", "arrow-up", "arrow-down", "arrow-left", "arrow-right", "add", "favorite-open",
            "open-tab", "open-group-tab", "open-plugin", "update"};
    static_assert(std::size(names) == Update + 1);
    return QStringLiteral(":/kestrune/icons/%1.png").arg(QLatin1String(names[id]));
}

QIcon CIconResources::Icon(IconId id)
{
    Initialize();
    return QIcon(Path(id));
}
