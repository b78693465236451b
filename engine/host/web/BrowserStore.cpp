#include "engine/host/web/BrowserStore.h"

#include "engine/storage/Settings.h"
#include "engine/storage/SqliteDatabase.h"

#include <emscripten.h>

namespace engine {

namespace {

// Asks the page to copy the data folder to IndexedDB once the current frame has returned to the
// browser (the commit completes first); the page merges requests made while a copy is running.
// clang-format off
EM_JS(void, qf_request_store_sync, (), {
    if (Module.quillfireStore) Module.quillfireStore.requestSync();
});
// clang-format on

} // namespace

void BrowserStore::prepare() {
    // A rollback journal, not WAL: the browser's file system has no shared memory for the WAL index,
    // and the copy to IndexedDB takes whole files. With a rollback journal the database file alone
    // holds every committed value between transactions (the journal is deleted at each commit), so
    // any copy made between frames is complete and consistent.
    SqliteDatabase::setJournalMode("DELETE");
    // One thread: every commit completes on the frame that asks for it, before the copy is scheduled.
    Settings::setWritesInBackground(false);
    SqliteDatabase::setCommitObserver(qf_request_store_sync);
}

} // namespace engine

// Reads a stored whole number for the page: the player's language ("DataLanguage") for the page's
// own words, and what tests check ("DataRunCount" after a reload).
extern "C" EMSCRIPTEN_KEEPALIVE int quillfire_setting_int(const char* key) {
    return engine::Settings::getInstance().getInt(key);
}

// The page's call when another tab takes the store over: every value the game holds is committed
// now (the commit observer then asks for the copy to IndexedDB). Runs between frames.
extern "C" EMSCRIPTEN_KEEPALIVE void quillfire_store_flush() {
    engine::Settings& settings = engine::Settings::getInstance();
    settings.flush();
    settings.waitForWrites();
}
