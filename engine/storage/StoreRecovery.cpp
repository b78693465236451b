/*
 * Collects damage reports from stores in one process-wide list behind a mutex, hands them out
 * once, and turns a single report into a line of log text.
 */
#include "engine/storage/StoreRecovery.h"

#include <mutex>

namespace engine {

namespace {

// Stores open on the game's thread, but a report may be recorded while a host's thread reads them.
struct Reports {
    std::mutex mutex;
    std::vector<StoreRecovery::Report> waiting;
};

// Built on first use, so a store that opens during static initialisation still finds a ready list.
Reports& reports() {
    static Reports instance;
    return instance;
}

} // namespace

void StoreRecovery::record(Report report) {
    std::lock_guard<std::mutex> hold(reports().mutex);
    reports().waiting.push_back(std::move(report));
}

std::vector<StoreRecovery::Report> StoreRecovery::take() {
    std::lock_guard<std::mutex> hold(reports().mutex);
    std::vector<Report> taken;
    // The swap empties the list under the same lock, so no report is handed out twice or dropped
    // between copying and clearing.
    taken.swap(reports().waiting);
    return taken;
}

std::string StoreRecovery::describe(const Report& report) {
    std::string text = report.path + " was damaged";
    if (!report.movedAside.empty()) text += " (moved to " + report.movedAside + ")";
    // A restored copy is tested first, so `empty` only matters when there was none.
    if (report.copyTime) {
        char when[32];
        std::tm local{};
        localtime_r(&*report.copyTime, &local);
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        text += std::string("; restored the copy of ") + when;
        if (report.lost) text += "; what was saved after it could not be recovered";
    } else if (report.empty) {
        text += "; no copy could be restored and what it held is lost";
    } else {
        text += "; kept what it still held; its last commits could not be recovered";
    }
    return text;
}

} // namespace engine
