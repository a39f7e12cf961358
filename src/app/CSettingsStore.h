#pragma once

// A store of the frame that keeps its own sections in the settings folder
// (gestures, favourites, key bindings, tool commands, bar contents). The
// frame loads and saves them in a fixed order; a store not built yet is null.
class CSettingsStore
{
public:
    virtual ~CSettingsStore() = default;
    virtual void LoadSettings() = 0;
    // False when the store's file could not be written.
    virtual bool SaveSettings() = 0;
};
