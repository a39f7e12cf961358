#pragma once

#include <QString>

typedef struct _GError GError;

// A failure of the shell core as data: what kind it was, the system's own
// text, and the item concerned. The shell UI words it (CShellErrorText).
class CShellError
{
public:
    enum Code {
        None,
        NotFound,
        AccessDenied,
        Exists,
        NameTooLong,
        ReadOnly,
        NoSpace,
        CrossDevice,
        NotFolder,
        LinkLoop,
        Busy,
        NotSupported,
        NotAnswering,
        Cancelled,
        // Names refused before the file system is asked.
        EmptyName,
        SlashInName,
        BadCharacterInName,
        // The item's folder does not rename its items.
        CannotRename,
        Other,
    };
    enum Severity { Warning, Failure };

    CShellError() = default;
    CShellError(Code code, QString systemText = {}, QString item = {})
        : code(code), systemText(std::move(systemText)), item(std::move(item))
    { }
    // A failed system call's errno, with strerror's text.
    static CShellError FromErrno(int err, QString item = {});
    // A GIO call's error (null counts as a failure without a text).
    static CShellError FromGError(const GError *error, QString item = {});

    bool IsError() const { return code != None; }
    explicit operator bool() const { return IsError(); }

    Code code = None;
    QString systemText;
    QString item;
    Severity severity = Failure;
};
