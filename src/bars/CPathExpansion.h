#pragma once

#include <QString>

#include <functional>
#include <optional>

// Variable references in a typed path, expanded by our own rule and never
// by a shell: "%NAME%", "$NAME" and "${NAME}" anywhere, and a leading "~"
// alone or before "/". NAME is a letter or "_" followed by letters, digits
// or "_". A name that is not set, and every other "%", "$" and "~", stay as
// typed; values are put in as they are and never expanded again.
class CPathExpansion
{
public:
    // The value of a variable, or none when it is not set.
    using Lookup = std::function<std::optional<QString>(const QString &name)>;

    // With the process environment (values keep bytes that are not UTF-8).
    static QString Expand(const QString &text);
    static QString Expand(const QString &text, const Lookup &lookup);
};
