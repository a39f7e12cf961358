#pragma once

#include <QString>

// A shared library loaded by absolute path. Symbols are resolved at load time
// (a library with an unresolved symbol is refused instead of ending the
// process at its first call), kept local to the library, and the code stays
// mapped after Close(): events, callbacks or jobs may still point into it.
class CSharedLibrary
{
public:
    CSharedLibrary() = default;
    ~CSharedLibrary();
    CSharedLibrary(const CSharedLibrary &) = delete;
    CSharedLibrary &operator=(const CSharedLibrary &) = delete;

    // Only absolute paths: a bare name would make the loader search elsewhere.
    bool Open(const QString &absolutePath);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    // The text of the last failure of Open.
    QString ErrorString() const { return m_error; }

    void *Symbol(const char *name) const;

private:
    void *m_handle = nullptr;
    QString m_error;
};
