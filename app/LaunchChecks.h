#pragma once
// What must hold before the game plays: a data folder that can keep progress, a complete resource pack.

#include "engine/host/Host.h"

#include <string>

/// Checks run once at launch; each returns "" when all is well, else one line saying what is wrong.
class LaunchChecks {
  public:
    /// The folder named with --data-dir must hold the settings store on disk (not a file, writable,
    /// not too long a path, not full, the store not write-protected, no link planted for its files).
    /// Opens the store once, quietly, and closes it again; a link planted in the write probe's place
    /// is removed and the probe tried again.
    static std::string dataFolderProblem(const std::string& folder);
    /// A file the run will write (--screenshot, --record): not a folder, and a file can be made beside
    /// it (its folder exists and takes files, the name is not too long). `option` names it in the line.
    static std::string outputProblem(const std::string& option, const std::string& path);
    /// Every atlas (with its texture), picture file and font of the pack loads; the first that does
    /// not is named. Uses the search paths the options give.
    static std::string resourcePackProblem(const engine::HostOptions& options);
};
