#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The one-line name editor of the tab commands. Tests answer through the
// hook instead of a modal dialog.
class CNameDialog
{
public:
    // The text confirmed with OK (possibly empty); none when cancelled.
    static std::optional<QString> Ask(QWidget *parent, const QString &current);

    using Hook = std::function<std::optional<QString>(const QString &current)>;
    static void SetHook(Hook hook);
};
