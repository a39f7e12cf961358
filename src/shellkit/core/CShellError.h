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
        // File operations: GIO's answers they tell apart, and their refusals.
        Failed,
        InvalidName,
        NotEmpty,
        OperationNotSupported,
        OperationCancelled,
        TargetFolderMissing,
        MoveIntoItself,
        CopyIntoItself,
        NoFreeName,
        FolderFileClash,
        CannotLink,
        SpecialFile,
        LinkUnreadable,
        NotOperable,
        FixedPlace,
        // Undo.
        UndoMoveFailed,
        UndoTrashFailed,
        NotInTrash,
        NothingToUndo,
        // Opening and launching.
        LaunchFailed,
        FolderNotExecutable,
        CannotOpen,
        // New items from the menu.
        CannotCreateHere,
        NoNameForNew,
        CreateFailed,
        Other,
    };
    // A warning tells of something the user chose or may let pass (a
    // cancelled operation, nothing left to undo); a failure needs telling.
    enum Severity { Warning, Failure };

    CShellError() = default;
    CShellError(Code code, QString systemText = {}, QString item = {})
        : code(code)
        , systemText(std::move(systemText))
        , item(std::move(item))
        , severity(SeverityOf(code))
    { }
    // A failed system call's errno, with strerror's text.
    static CShellError FromErrno(int err, QString item = {});
    // A GIO call's error (null counts as a failure without a text).
    static CShellError FromGError(const GError *error, QString item = {});
    // The file operations' reading of a GIO error: more codes told apart.
    static CShellError FromOperationGError(const GError *error, QString item = {});
    static Severity SeverityOf(Code code);

    bool IsError() const { return code != None; }
    explicit operator bool() const { return IsError(); }

    Code code = None;
    QString systemText;
    QString item;
    Severity severity = Failure;
};
