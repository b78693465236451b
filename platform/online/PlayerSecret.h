#pragma once
// The player's key to the online boards: 256 random bits, made once and kept only by the player.

#include <string>

/// The secret that stands for a player with the games service (sent as a bearer token; the service
/// keeps only its hash). Kept as 64 lowercase hex digits in one file readable by its owner alone
/// (mode 0600). Never log it or show it.
class PlayerSecret {
  public:
    /// Name of the secret's file in the data folder.
    static constexpr char kFileName[] = "online-secret";

    /// The secret in `path`, made and written there first when the file does not exist. Several
    /// instances starting at once all end up with the one secret that reached the disk first. ""
    /// with `error` set when the file holds something else or cannot be written.
    static std::string loadOrCreate(const std::string& path, std::string& error);
    /// Whether `text` is 64 lowercase hex digits.
    static bool wellFormed(const std::string& text);
    /// 64 lowercase hex digits from the system's random source.
    static std::string generate();
};
