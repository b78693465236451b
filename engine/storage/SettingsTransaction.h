#pragma once
// A scope whose settings reads and writes commit together.

#include "engine/storage/Settings.h"

namespace engine {

/// Holds a settings transaction open for its lifetime: everything set inside commits as one, with
/// one flush, once the outermost scope ends (a crash keeps all or none of it).
class SettingsTransaction {
  public:
    explicit SettingsTransaction(Settings& settings) : settings_(settings) { settings_.beginTransaction(); }
    ~SettingsTransaction() { settings_.endTransaction(); }
    SettingsTransaction(const SettingsTransaction&) = delete;
    SettingsTransaction& operator=(const SettingsTransaction&) = delete;

  private:
    Settings& settings_;
};

} // namespace engine
