/*
 * Translates errno values and GIO errors into the shell's own error codes, keeping the system's
 * message and the item beside the code. The three factories each pick a code through a helper and
 * build the error from it, and the constructor derives the severity from that code. GIO errors
 * have two readings: a plain one, and a finer one for file operations that falls back on the plain
 * one.
 */
#include "CShellError.h"

#include <cerrno>
#include <cstring>
#include <gio/gio.h>

namespace {
CShellError::Code CodeOfErrno(int err)
{
    switch (err) {
    case ENOENT:
        return CShellError::NotFound;
    case EACCES:
    case EPERM:
        return CShellError::AccessDenied;
    case EEXIST:
    // A folder that is not empty counts as Exists here, while the file operations' reading of GIO
    // errors has a separate NotEmpty.
    case ENOTEMPTY:
        return CShellError::Exists;
    case ENAMETOOLONG:
        return CShellError::NameTooLong;
    case EROFS:
        return CShellError::ReadOnly;
    case ENOSPC:
        return CShellError::NoSpace;
    case EXDEV:
        return CShellError::CrossDevice;
    case ENOTDIR:
        return CShellError::NotFolder;
    case ELOOP:
        return CShellError::LinkLoop;
    case EBUSY:
        return CShellError::Busy;
    default:
        return CShellError::Other;
    }
}

CShellError::Code CodeOfGio(const GError *error)
{
    // A GError code has meaning only within its domain; the same number from another domain would
    // be misread.
    if (!error || error->domain != G_IO_ERROR)
        return CShellError::Other;
    switch (error->code) {
    case G_IO_ERROR_NOT_FOUND:
        return CShellError::NotFound;
    case G_IO_ERROR_EXISTS:
        return CShellError::Exists;
    case G_IO_ERROR_PERMISSION_DENIED:
        return CShellError::AccessDenied;
    case G_IO_ERROR_NOT_SUPPORTED:
        return CShellError::NotSupported;
    default:
        return CShellError::Other;
    }
}
// The folders' reading and more: a file operation tells the user more.
CShellError::Code CodeOfOperationGio(const GError *error)
{
    // Null must be caught before the fallback, which would answer Other instead of Failed.
    if (!error)
        return CShellError::Failed;
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_NO_SPACE:
            return CShellError::NoSpace;
        case G_IO_ERROR_READ_ONLY:
            return CShellError::ReadOnly;
        case G_IO_ERROR_FILENAME_TOO_LONG:
            return CShellError::NameTooLong;
        case G_IO_ERROR_INVALID_FILENAME:
            return CShellError::InvalidName;
        case G_IO_ERROR_NOT_EMPTY:
            return CShellError::NotEmpty;
        case G_IO_ERROR_BUSY:
            return CShellError::Busy;
        // Decided here so that the fallback's plain NotSupported is not reached for an operation.
        case G_IO_ERROR_NOT_SUPPORTED:
            return CShellError::OperationNotSupported;
        case G_IO_ERROR_TOO_MANY_LINKS:
            return CShellError::LinkLoop;
        case G_IO_ERROR_CANCELLED:
            return CShellError::OperationCancelled;
        case G_IO_ERROR_HOST_NOT_FOUND:
        case G_IO_ERROR_TIMED_OUT:
        case G_IO_ERROR_NOT_MOUNTED:
            return CShellError::NotAnswering;
        default:
            break;
        }
    }
    // Supplies the codes both readings share, such as NotFound, Exists and AccessDenied, and Other
    // for the rest or for a foreign domain.
    return CodeOfGio(error);
}
} // namespace

CShellError::Severity CShellError::SeverityOf(Code code)
{
    // Codes not listed, new ones included, count as failures; None does too, so severity means
    // something only once IsError is true.
    switch (code) {
    case Cancelled:
    case OperationCancelled:
    case NothingToUndo:
        return Warning;
    default:
        return Failure;
    }
}

CShellError CShellError::FromErrno(int err, QString item)
{
    return {CodeOfErrno(err), QString::fromLocal8Bit(std::strerror(err)), std::move(item)};
}

CShellError CShellError::FromGError(const GError *error, QString item)
{
    // The message is copied, so the caller keeps ownership of the GError and may free it
    // afterwards.
    return {
        CodeOfGio(error), error ? QString::fromUtf8(error->message) : QString(), std::move(item)};
}

CShellError CShellError::FromOperationGError(const GError *error, QString item)
{
    return {CodeOfOperationGio(error), error ? QString::fromUtf8(error->message) : QString(),
        std::move(item)};
}
