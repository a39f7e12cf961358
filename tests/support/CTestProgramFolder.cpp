/*
 * Points CSettingsLocation at a temporary folder for as long as the object lives, and reads and
 * writes files there. The destructor sets an empty override instead of restoring an earlier one,
 * so instances must not overlap.
 */
#include "CTestProgramFolder.h"

#include "platform/CSettingsLocation.h"

#include <QFile>

CTestProgramFolder::CTestProgramFolder()
{
    CSettingsLocation::SetProgramFolderOverride(m_dir.path());
}

CTestProgramFolder::~CTestProgramFolder()
{
    CSettingsLocation::SetProgramFolderOverride(QString());
}

QString CTestProgramFolder::Path() const
{
    return m_dir.path() + u'/';
}

QString CTestProgramFolder::SettingsFolder() const
{
    return Path() + CSettingsLocation::UserName() + u'/';
}

void CTestProgramFolder::WriteFile(const QString &name, const QByteArray &content) const
{
    QFile file(Path() + name);
    // An existing file is replaced whole; a folder named in the path must already exist.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QByteArray CTestProgramFolder::ReadSettingsFile(const QString &name) const
{
    QFile file(SettingsFolder() + name);
    // A file that cannot be opened reads as empty, so the result does not tell a missing file from
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
