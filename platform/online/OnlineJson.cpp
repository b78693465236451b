/*
 * Turns the service's JSON bodies into the client's structs and builds one-field JSON objects.
 * Each reader parses without exceptions, gives up unless the body is a JSON object, and copies
 * fields through helpers that check the type before converting. Results go into the caller's
 * struct, and lists are appended to without being cleared, so pass a freshly made one and do not
 * rely on its contents after a false return.
 */
#include "platform/online/OnlineJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::json;

namespace {

// The JSON library reports a field of the wrong type by throwing; these read a field or a default.
int64_t number(const Json& object, const char* key) {
    auto it = object.find(key);
    // Only whole numbers count: 12 reads as 12, while 12.5, "12" and a missing key all read as 0.
    return it != object.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}
std::string text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

OnlineEntry entryFrom(const Json& object) {
    OnlineEntry entry;
    entry.rank = int(number(object, "rank"));
    entry.name = text(object, "name");
    entry.score = number(object, "score");
    entry.kills = number(object, "kills");
    entry.coins = number(object, "coins");
    entry.frames = number(object, "frames");
    entry.run = number(object, "run");
    entry.date = text(object, "date");
    auto autopilot = object.find("autopilot");
    entry.autopilot = autopilot != object.end() && autopilot->is_boolean() && autopilot->get<bool>();
    return entry;
}

bool readBoard(const std::string& body, OnlineBoard& board) {
    // With exceptions off, malformed text parses to a discarded value; that is not an object, so
    // the next test refuses it as well.
    Json json = Json::parse(body, nullptr, false);
    if (!json.is_object()) return false;
    board.board = text(json, "board");
    board.day = text(json, "day");
    auto entries = json.find("entries");
    if (entries != json.end() && entries->is_array()) {
        for (const Json& entry : *entries) {
            // An element that is not an object is left out, and the rest of the board still loads.
            if (entry.is_object()) board.entries.push_back(entryFrom(entry));
        }
    }
    auto me = json.find("me");
    if (me != json.end() && me->is_object()) board.me = entryFrom(*me);
    return true;
}

bool readDaily(const std::string& body, DailyChallenge& daily) {
    Json json = Json::parse(body, nullptr, false);
    if (!json.is_object()) return false;
    daily.day = text(json, "day");
    // Read as a signed 64-bit number first, so seeds from 2147483648 to 4294967295 survive until
    // the cast.
    daily.seed = uint32_t(number(json, "seed"));
    daily.planet = text(json, "planet");
    daily.ship = text(json, "ship");
    // The seed is not tested, because a real 0 looks the same as a missing one.
    return !daily.day.empty() && !daily.planet.empty() && !daily.ship.empty();
}

bool readGhost(const std::string& body, DailyGhost& ghost) {
    Json json = Json::parse(body, nullptr, false);
    if (!json.is_object()) return false;
    ghost.run = number(json, "run");
    // A missing, zero or negative value becomes a step of 1.
    ghost.every = std::max<int64_t>(1, number(json, "every"));
    auto points = json.find("points");
    // Unlike a board without entries, a ghost without a points array is a failure; an empty array
    // is accepted.
    if (points == json.end() || !points->is_array()) return false;
    for (const Json& point : *points) {
        if (point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number())
            ghost.points.emplace_back(point[0].get<float>(), point[1].get<float>());
    }
    return true;
}

} // namespace

bool OnlineJson::board(const std::string& body, OnlineBoard& board) {
    return readBoard(body, board);
}

bool OnlineJson::daily(const std::string& body, DailyChallenge& daily) {
    return readDaily(body, daily);
}

bool OnlineJson::ghost(const std::string& body, DailyGhost& ghost) {
    return readGhost(body, ghost);
}

bool OnlineJson::runStatus(const std::string& body, RunStatus& run) {
    Json json = Json::parse(body, nullptr, false);
    if (!json.is_object()) return false;
    run.id = number(json, "id");
    run.status = text(json, "status");
    run.reason = text(json, "reason");
    run.name = text(json, "name");
    auto summary = json.find("summary");
    // The object is kept as compact JSON text; when there is none, the field stays as the caller
    // had it.
    if (summary != json.end() && summary->is_object()) run.summary = summary->dump();
    return !run.status.empty();
}

int64_t OnlineJson::idOf(const std::string& body) {
    Json json = Json::parse(body, nullptr, false);
    return json.is_object() ? number(json, "id") : 0;
}

std::string OnlineJson::nameOf(const std::string& body) {
    Json json = Json::parse(body, nullptr, false);
    return json.is_object() ? text(json, "name") : "";
}

std::string OnlineJson::errorOf(int status, const std::string& body) {
    Json json = Json::parse(body, nullptr, false);
    std::string error = json.is_object() ? text(json, "error") : "";
    // A body that is not JSON, or whose "error" is empty, falls back to the status: 502 gives "the
    // service answered 502".
    return error.empty() ? "the service answered " + std::to_string(status) : error;
}

std::string OnlineJson::object(const std::string& key, const std::string& value) {
    // dump() escapes quotes and control characters but throws on a string that is not valid UTF-8,
    // so both arguments must be valid.
    return Json{{key, value}}.dump();
}
