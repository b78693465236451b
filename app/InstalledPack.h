#pragma once
// Where an installed program finds its resource pack.

#include <string>

/// An installed tree keeps the pack in share/quillfire beside the program's bin folder, so a tree
/// unpacked anywhere (a .deb's root, a prefix in the home folder) plays without --assets.
class InstalledPack {
  public:
    /// The pack's folder relative to the program's folder.
    static constexpr const char* kRelativeDir = "../share/quillfire";
    /// A file every pack holds, to tell a pack from an empty or foreign folder.
    static constexpr const char* kMarker = "atlas_0.plist";

    /// The pack beside the program at `programPath`, normalised; "" when there is none.
    static std::string besideProgram(const std::string& programPath);
    /// The running program's own path ("" when the system does not tell).
    static std::string runningProgram();
};
