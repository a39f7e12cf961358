#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder for the process: settings land in
// <folder>/<user>/, nothing outside the temporary folder is touched.
class CTestProgramFolder
{
public:
    CTestProgramFolder();
    ~CTestProgramFolder();

    QString Path() const; // with trailing "/"
    QString SettingsFolder() const;
    // Writes a file into the program folder (a shipped default).
    void WriteFile(const QString &name, const QByteArray &content) const;
    QByteArray ReadSettingsFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
