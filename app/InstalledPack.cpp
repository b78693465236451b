/*
 * Derives the pack's folder from the program's path and accepts it only when the marker file is
 * there.
 */
#include "app/InstalledPack.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string InstalledPack::besideProgram(const std::string& programPath) {
    if (programPath.empty()) return "";
    std::error_code error;
    // Resolved as text: /opt/bin/quillfire gives /opt/share/quillfire.
    fs::path pack = (fs::path(programPath).parent_path() / kRelativeDir).lexically_normal();
    if (!fs::is_regular_file(pack / kMarker, error)) return "";
    return pack.string();
}

std::string InstalledPack::runningProgram() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? "" : self.string();
}
