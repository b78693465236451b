#pragma once
// Reads the games service's JSON answers into the client's types; shared by both builds' clients.

#include "platform/online/OnlineBoard.h"

#include <cstdint>
#include <string>

/// Each reader takes an answer's body and fills its type; false when the body is not that answer.
/// A field that is missing or of another type reads as empty (0, "", false), never as a failure.
class OnlineJson {
  public:
    static bool board(const std::string& body, OnlineBoard& board);
    static bool daily(const std::string& body, DailyChallenge& daily);
    static bool ghost(const std::string& body, DailyGhost& ghost);
    static bool runStatus(const std::string& body, RunStatus& run);
    /// The "id" of a run answer (0 when none).
    static int64_t idOf(const std::string& body);
    /// The "name" of a player answer ("" when none).
    static std::string nameOf(const std::string& body);
    /// The body's "error" text, or "the service answered STATUS" when it has none.
    static std::string errorOf(int status, const std::string& body);
    /// `{"<key>":"<value>"}`, the value escaped.
    static std::string object(const std::string& key, const std::string& value);
};
