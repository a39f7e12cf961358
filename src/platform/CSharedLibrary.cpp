/*
 * Wraps dlopen, dlsym and dlclose around one handle, which is null whenever no library is open.
 */
#include "CSharedLibrary.h"

#include <QFile>

#include <dlfcn.h>

CSharedLibrary::~CSharedLibrary()
{
    Close();
}

bool CSharedLibrary::Open(const QString &absolutePath)
{
    // A failed Open therefore leaves nothing open, not even the earlier library.
    Close();
    m_error.clear();
    if (!absolutePath.startsWith(u'/')) {
        m_error = QStringLiteral("not an absolute path: ") + absolutePath;
        return false;
    }
    m_handle = ::dlopen(
        QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        const char *error = ::dlerror();
        m_error = error ? QString::fromLocal8Bit(error) : absolutePath;
        return false;
    }
    return true;
}

void CSharedLibrary::Close()
{
    if (m_handle)
        ::dlclose(m_handle);
    // Makes a second Close, such as the destructor's, do nothing.
    m_handle = nullptr;
}

void *CSharedLibrary::Symbol(const char *name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}
