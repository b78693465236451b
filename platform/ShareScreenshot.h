#pragma once
// The screenshot a share sends: "screen" + N + ".png", N being the stored share count.

#include <functional>
#include <string>

/// Captures the screen for a share: names the file after the stored share count, captures it after
/// the current frame is drawn, and raises the count at once (before the capture completes).
class ShareScreenshot {
  public:
    /// `done` receives success and the full path of the written file.
    static void capture(std::function<void(bool, const std::string&)> done);
    /// The file name the next capture writes.
    static std::string nextFileName();
};
