#pragma once

#include "commands/CKeyCommandArray.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>

class ICommandDispatcher;
class QWidget;

// The binding store: key strings ("Ctrl+W", "F5") and gesture strings
// ("↑↓") to their bindings. One store serves the whole program; the frame
// owns it, the settings sheet edits it in place. Key strings are matched
// exactly, letter case included.
//
// The key file "KR_KEY.ini" holds one section per key string with
// Name_0/Command_0, Name_1/Command_1, ...; a command list is its names
// joined by "," (no escaping).
class CKeyCommandManager
{
public:
    CKeyCommandManager();
    ~CKeyCommandManager();
    CKeyCommandManager(const CKeyCommandManager &) = delete;
    CKeyCommandManager &operator=(const CKeyCommandManager &) = delete;

    // Where RunKeyString and RunCommandList send commands (not owned).
    void SetDispatcher(ICommandDispatcher *dispatcher) { m_dispatcher = dispatcher; }
    // The window at whose centre the choice menu opens (the main frame).
    void SetMenuOwner(QWidget *owner);

    // Adds every binding of the file to what the store holds. Numbering in
    // a section stops at the first missing or empty Name_i or Command_i. A
    // missing file adds nothing; false only when the file could not be read.
    bool LoadKeyCommands(const QString &path);
    // Replaces the file by the store in one atomic write: sections in
    // ascending order of character codes, empty arrays left out, and no file
    // at all for an empty store. A binding that could not be read back (empty
    // name or empty command list) is left out rather than hiding the ones
    // after it. False, with the old file kept, when the write failed or a
    // text cannot be stored (line breaks; "]" in a key string).
    bool SaveKeyCommands(const QString &path) const;

    // The array of a key string, made empty and entered when missing; null
    // for a key string the key file cannot hold.
    CKeyCommandArray *FindOrAddKeyArray(const QString &key);
    // The array of a key string, or null.
    CKeyCommandArray *FindKeyArray(const QString &key) const;
    // A new binding with no commands at the array's end (the caller fills
    // them); null for a name the key file cannot hold.
    CKeyCommand *AddKeyCommand(CKeyCommandArray *array, const QString &name);
    // Destroys the binding; the array stays, empty or not. False when the
    // binding is not in the array.
    bool RemoveKeyCommand(CKeyCommandArray *array, CKeyCommand *command);
    // Every key string that has an array, in ascending character-code order.
    QStringList Keys() const;
    void RemoveAll();

    // Runs the key string's binding; with two or more a choice menu at the
    // owner's centre picks one (dismissed: nothing runs). True when some
    // command reported handled.
    bool RunKeyString(const QString &key);
    // Runs every command in order, whatever each one answers; true when any
    // reported handled. The store may be destroyed by a command only if the
    // caller guarantees nothing touches it afterwards.
    bool RunCommandList(const QStringList &commands);
    // "" when unbound, the name of a single binding, "..." for several.
    QString BindingLabel(const QString &key) const;
    // Whether the key string has at least one binding.
    bool IsBound(const QString &key) const;

    // The key file's command-list codec: "," splits, an empty inner item is
    // kept, a trailing empty one dropped; joining leaves out the comma before
    // the first item, so a leading empty item vanishes.
    static QStringList SplitCommands(const QString &value);
    static QString JoinCommands(const QStringList &commands);
    // Texts the key file can carry.
    static bool IsValidKeyString(const QString &key);
    static bool IsValidName(const QString &name);
    static bool IsValidCommand(const QString &command);

private:
    std::unordered_map<QString, std::unique_ptr<CKeyCommandArray>> m_arrays;
    ICommandDispatcher *m_dispatcher = nullptr;
    QPointer<QWidget> m_menuOwner;
};
