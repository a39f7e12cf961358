#pragma once

#include "app/CSettingsStore.h"
#include "commands/CToolCommand.h"

#include <memory>
#include <vector>

class CIniFile;

// The ordered tool commands of the command tool bar, kept in section
// "ToolBar" of "Kestrune.ini" as Name_i, IconFile_i, IconIndex_i and
// Command_i. The frame owns one; the settings sheet edits it in place.
class CToolCommandManager : public CSettingsStore
{
public:
    static inline const QString Section = QStringLiteral("ToolBar");

    int GetSize() const { return int(m_commands.size()); }
    // Null outside 0 .. GetSize() - 1.
    CToolCommand *GetAt(int index) const;
    void Add(const CToolCommand &command);
    // At a position from 0 to GetSize(); false outside.
    bool InsertAt(int index, const CToolCommand &command);
    bool RemoveAt(int index);
    // Exchanges two entries; false when either is outside.
    bool Swap(int a, int b);
    void RemoveAll() { m_commands.clear(); }

    // Appends the file's entries. Numbering stops at the first empty name or
    // empty command list. A missing file or section adds nothing; false when
    // the file could not be read.
    bool LoadToolCommands(const QString &path);
    // Replaces the section in one atomic save of the file, every other line
    // kept as it was; no section at all for an empty manager. False, with the
    // old file kept, when the save failed or a text cannot be stored (line
    // breaks).
    bool SaveToolCommands(const QString &path) const;

    // With the frame's settings, on "Kestrune.ini" of the settings folder.
    void LoadSettings() override;
    bool SaveSettings() override;

private:
    bool Matches(const CIniFile &ini) const;

    std::vector<std::unique_ptr<CToolCommand>> m_commands;
};
