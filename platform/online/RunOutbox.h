#pragma once
// Finished runs waiting to reach the games service: one replay file each in the data folder.

#include <string>
#include <vector>

/// A folder of replays not yet accepted by the service. A run goes in before it is sent and leaves
/// only once the service has answered for it, so a run that ends offline, or a program that dies
/// mid-send, loses nothing. Each file is written whole (temporary file, synced, renamed) and named
/// by its contents' hash, so several instances may share the folder and a run is kept once.
class RunOutbox {
  public:
    /// Name of the outbox folder in the data folder.
    static constexpr char kFolderName[] = "outbox";
    /// Name of the folder inside it where runs the service refused are set aside.
    static constexpr char kRefusedFolderName[] = "refused";

    /// The outbox at `folder` (created when first written).
    explicit RunOutbox(std::string folder) : folder_(std::move(folder)) {}

    /// Keeps `replay` until it is delivered; returns its entry name, or "" with `error` set when it
    /// cannot be written (a full disk, an unwritable folder).
    std::string add(const std::string& replay, std::string& error);
    /// Names of the runs waiting, oldest first.
    std::vector<std::string> pending() const;
    /// The bytes of entry `name` ("" when it is gone).
    std::string read(const std::string& name) const;
    /// Drops a delivered entry.
    void remove(const std::string& name);
    /// Moves an entry the service refused into the refused folder, with the reason beside it, so it
    /// is not sent again but is not lost either.
    void setAside(const std::string& name, const std::string& reason);
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};
