#pragma once
// The player's notice that a damaged store was restored from its last good copy, or what was lost.

#include "engine/storage/StoreRecovery.h"

#include <string>

/// Words the storage's recovery reports in English or Korean and shows them once over the running
/// scene. These are the store's own messages, not catalogue texts.
class RecoveryNotice {
  public:
    /// One report in a _langoption (1 Korean, anything else English): the copy's date and time and
    /// whether the last run (or the last scores) could not be recovered.
    static std::string detail(const engine::StoreRecovery::Report& report, int language);
    /// Takes the reports waiting and, when there are any and a scene runs, logs them and shows them in
    /// the stored language; true when a notice was shown. Reports wait while no scene runs.
    static bool showWaiting();
};
