#pragma once

#include <QString>
#include <QtGlobal>

class CShellItem;

// Texts of detail columns, shared by every folder kind. All functions are
// safe on worker threads.
class CShellDetails
{
public:
    // Kilobytes rounded up with thousands separators: "1,234 KB".
    static QString FormatSize(qint64 bytes);
    // Milliseconds since the epoch in the user's locale; empty for 0.
    static QString FormatDate(qint64 msecs);
    // "drwxr-xr-x" style.
    static QString FormatMode(quint32 mode);
    static QString OwnerName(quint32 uid);
    // Content type from the name alone (fast, no reading).
    static QString ContentTypeOf(const CShellItem &item);
    // Japanese comment of a MIME type from the MIME database, else GIO's
    // description, else the type itself.
    static QString TypeName(const QString &contentType);
    // Theme icon name for a content type.
    static QString IconNameOf(const QString &contentType);
};
