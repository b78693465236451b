#pragma once
// The settings store and the local leaderboards kept in the browser's storage.

namespace engine {

/// The data folder the page mounts on the browser's IndexedDB (see the page's start-up script): the
/// same SQLite files as on the desktop, copied to IndexedDB after every commit, so a reload or a
/// closed tab keeps every flushed value.
class BrowserStore {
  public:
    /// Where the page mounts the persisted folder.
    static constexpr const char* DATA_DIR = "/quillfire";
    /// Sets the stores' journal mode and their commit observer; call before any store opens.
    static void prepare();
};

} // namespace engine
