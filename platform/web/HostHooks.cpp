#include "platform/HostHooks.h"

#include <emscripten.h>

#include <string>
#include <utility>

namespace {

// clang-format off
EM_JS(void, qf_console_analytics, (const char* line), { console.info("[analytics] " + UTF8ToString(line)); });
// clang-format on

// Offers the written PNG to the player as a download named after the file.
// clang-format off
EM_JS(void, qf_download_file, (const char* path), {
    const file = UTF8ToString(path);
    const blob = new Blob([FS.readFile(file)], {type: "image/png"});
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = file.split("/").pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});
// clang-format on

// Opens a top run in a new tab of the page, which downloads its replay and plays it (pre.js).
// clang-format off
EM_JS(void, qf_watch_in_new_tab, (double run, const char* server), {
    const query = "?watch=" + run + "&server=" + encodeURIComponent(UTF8ToString(server));
    window.open(location.pathname + query, "_blank");
});
// clang-format on

} // namespace

void HostHooks::attach(DesktopPlatformBridge& bridge) {
    bridge.analytics().onRecord = [](const std::string& line) { qf_console_analytics(line.c_str()); };
    bridge.onShareSaved = [notice = std::move(bridge.onShareSaved)](const std::string& imagePath) {
        if (notice) notice(imagePath);
        qf_download_file(imagePath.c_str());
    };
    bridge.onWatchReplay = [](int64_t run, const std::string&, const std::string& server) {
        qf_watch_in_new_tab(double(run), server.c_str());
    };
}
