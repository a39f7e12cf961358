#pragma once

#include <QString>
#include <functional>

// Where the program and its settings live. The settings folder is the program
// folder plus the user's name; when the program folder cannot hold it (a
// system-wide install), it is $XDG_CONFIG_HOME/Kestrune/<user>/ and the
// shipped defaults still come from the program folder. Every folder text ends
// with "/". Both deliverables compute the same answer on their own.
class CSettingsLocation
{
public:
    enum class PrepareResult { Created, Existed, Failed };

    // Folder of the running program file ("" when it cannot be read). In the
    // plug-in this is still the host program's folder.
    static QString ProgramFolder();
    // Login name from the password database ("" when the uid has no entry).
    static QString UserName();
    static QString SettingsFolder();
    // Settings folder + name, or program folder + name without a settings folder.
    static QString SettingsPath(const QString &fileName);

    // Creates the settings folder; on creation copies every shipped "*.ini" of
    // the program folder into it. An existing folder is left alone, unless
    // a copy into it failed before: then each missing default is copied
    // again (an existing file is never overwritten). Temporary files of
    // saves that were cut short are removed.
    static PrepareResult PrepareSettingsFolder();

    // Removes "*.ini.XXXXXX" files (the temporary files of saves) of this
    // user last written before the given time, in seconds since the epoch.
    static void RemoveStaleTemporaryFiles(const QString &folder, qint64 before);
    // When this process started, in seconds since the epoch.
    static qint64 ProcessStartTime();

    // Test seams: a program folder and a user name of the test's choosing;
    // an empty text removes the override.
    static void SetProgramFolderOverride(const QString &folder);
    static void SetUserNameOverride(const QString &name, bool unavailable = false);
    // Test seam: called with each default's file name before it is copied;
    // returning false makes that copy fail.
    static void SetCopyHook(std::function<bool(const QString &fileName)> hook);

private:
    static QString FallbackFolder();
    static bool CopyShippedDefaults(const QString &target);
};
