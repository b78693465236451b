#pragma once
// SHA-256 as lowercase hex, for replay hashes and the players' secrets (only hashes are stored).

#include <string>

namespace server {

/// The SHA-256 of `bytes`, 64 lowercase hex characters.
std::string sha256Hex(const std::string& bytes);

} // namespace server
