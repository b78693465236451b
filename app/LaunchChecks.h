#pragma once
// What must hold before the game plays: a data folder that can keep progress, a complete resource pack.

#include "engine/host/Host.h"

#include <string>

/// Checks run once at launch; each returns "" when all is well, else one line saying what is wrong.
class LaunchChecks {
  public:
    /// The folder named with --data-dir must hold the settings store on disk (not a file, writable,
    /// not too long a path, not full). Opens the store once and closes it again.
    static std::string dataFolderProblem(const std::string& folder);
    /// Every atlas (with its texture), picture file and font of the pack loads; the first that does
    /// not is named. Uses the search paths the options give.
    static std::string resourcePackProblem(const engine::HostOptions& options);
};
