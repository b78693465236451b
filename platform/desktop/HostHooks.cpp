#include "platform/HostHooks.h"

#include "common/LogColor.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

/// Plays a downloaded replay in a window of its own: this program again, with --replay.
void playInNewWindow(const std::string& replayPath) {
    std::string program = "/proc/self/exe";
    std::string name = "quillfire";
    std::string option = "--replay";
    std::string path = replayPath;
    char* argv[] = {name.data(), option.data(), path.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogColor::red("[ERROR] cannot start the replay of %s", replayPath.c_str());
        return;
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach(); // reaped when its window closes
}

} // namespace

// The desktop keeps analytics in their file and shared screenshots where they were written; a top
// run to watch plays in a second window, so the game stays where it was.
void HostHooks::attach(DesktopPlatformBridge& bridge) {
    bridge.onWatchReplay = [](int64_t, const std::string& replayPath, const std::string&) {
        playInNewWindow(replayPath);
    };
}
