#pragma once
// The settings store's contents at the start of a run, so a replay starts from the same state.

#include "engine/host/headless/ReplayFile.h"

#include <vector>

/// Reads every stored key of the game (those that have a value) from the process-wide settings
/// store, and writes such a list back into a fresh store.
class SettingsSnapshot {
  public:
    /// The keys that have a value, with their types and values as text.
    static std::vector<engine::ReplaySetting> capture();
    /// Stores every value and flushes; unknown keys and unreadable values are skipped, and numbers are
    /// brought into their valid range by the rules the game's readers apply (StoredRange).
    static void restore(const std::vector<engine::ReplaySetting>& settings);
};
