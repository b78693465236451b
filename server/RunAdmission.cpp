#include "server/RunAdmission.h"

#include "server/DailyChallenge.h"
#include "server/Limits.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace server {

namespace {

// The stored keys of the start state the checks read, as the game stores them.
constexpr const char* kCoinsHeld = "DataCoinCount";
constexpr const char* kCoinsEarned = "DataTotalCoinCount";
constexpr const char* kPlanetsConquered = "DataCurrentPlanet";
/// Planets conquered before the infinity mode opens, as in the game.
constexpr int64_t kInfinityUnlock = 4;
constexpr int64_t kPlanetCount = 16;

/// A value the game carries from one battle to the next, by its replay argument, with the range the
/// game keeps it in (as the game's BattleStartState table; a test holds the two together).
struct CarriedLimit {
    const char* name;
    int64_t min;
    int64_t max;
};
constexpr CarriedLimit kCarriedLimits[] = {
    {.name = "boss1-moves", .min = 0, .max = 8},  {.name = "boss2-moves", .min = 0, .max = 8},
    {.name = "yellow-beam", .min = 0, .max = 31}, {.name = "volley-green", .min = 0, .max = 9},
    {.name = "volley-blue", .min = 0, .max = 9},  {.name = "volley-red", .min = 0, .max = 9},
    {.name = "volley-white", .min = 0, .max = 9}, {.name = "volley-rainbow", .min = 0, .max = 19},
    {.name = "pink-curve", .min = 1, .max = 10},  {.name = "pink-step", .min = -1, .max = 1},
    {.name = "next-planet", .min = 0, .max = 18},
};
/// The menu's next planet: 0-15 a planet, 16 the infinity mode, 18 none (17 is no planet).
constexpr int64_t kNoPlanetId = 17;

/// A bonus slot's names, and what the coin slot's bonuses cost in coins (drones, then the life).
struct BonusPrice {
    const char* name;
    int64_t coins;
};
constexpr BonusPrice kBonuses[] = {{"red", 100},    {"blue", 100}, {"green", 100},
                                   {"yellow", 300}, {"pink", 300}, {"life", 100}};
/// How far from the scene's origin a tap point may lie, scene units (as in the game).
constexpr float kFarthestTap = 100000.0f;

std::optional<int64_t> integer(const std::string& text);

/// The price of the coin slot's bonus `name` (0 for "none"); nullopt for an unknown name.
std::optional<int64_t> bonusPrice(const std::string& name) {
    if (name == "none") return 0;
    for (const BonusPrice& bonus : kBonuses)
        if (name == bonus.name) return bonus.coins;
    return std::nullopt;
}

/// A float stored as its bit pattern, as the game writes it.
std::optional<float> floatBits(const std::string& text) {
    std::optional<int64_t> bits = integer(text);
    if (!bits || *bits < 0 || *bits > int64_t(UINT32_MAX)) return std::nullopt;
    uint32_t word = uint32_t(*bits);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

bool tapOnScreen(const std::string& text) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    std::optional<float> x = floatBits(text.substr(0, comma)), y = floatBits(text.substr(comma + 1));
    return x && y && std::isfinite(*x) && std::isfinite(*y) && std::fabs(*x) <= kFarthestTap &&
           std::fabs(*y) <= kFarthestTap;
}

std::optional<int64_t> integer(const std::string& text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The integer setting `key` of the start state: 0 when absent (as the game reads a missing key),
/// nullopt when it is present but not an integer.
std::optional<int64_t> setting(const engine::ReplayFile& file, const char* key) {
    for (const engine::ReplaySetting& s : file.settings)
        if (s.key == key) return s.type == 'i' ? integer(s.value) : std::nullopt;
    return 0;
}

} // namespace

RunAdmission::RunAdmission(std::string buildId, std::string dailySalt)
    : buildId_(std::move(buildId)), dailySalt_(std::move(dailySalt)) {}

std::string RunAdmission::rulesProblem(const engine::ReplayFile& file) const {
    if (file.buildId == buildId_) return "";
    return "the run was recorded under other rules (\"" + file.buildId + "\"); this server verifies \"" +
           buildId_ + "\": update the game";
}

Admission RunAdmission::admit(const std::string& bytes, const std::string& today) const {
    Admission admission;
    engine::ReplayLoad load = engine::ReplayFile::parse(bytes);
    if (!load.ok) {
        admission.error = "the body is not a replay: " + load.error;
        return admission;
    }
    const engine::ReplayFile& file = load.file;
    if (std::string problem = rulesProblem(file); !problem.empty()) {
        admission.error = problem;
        return admission;
    }
    AdmittedRun& run = admission.run;
    if (file.frames > limits::MAX_RUN_FRAMES || file.frames == 0) {
        admission.error = "the run lasts " + std::to_string(file.frames) + " frames; a run lasts 1 to " +
                          std::to_string(limits::MAX_RUN_FRAMES);
        return admission;
    }
    std::string planet = file.argument("planet");
    std::optional<int64_t> planetNumber = integer(planet);
    std::optional<int64_t> ship = integer(file.argument("ship"));
    if (planet == "infinity")
        run.planet = 0;
    else if (planetNumber && *planetNumber >= 1 && *planetNumber <= kPlanetCount)
        run.planet = int(*planetNumber);
    else {
        admission.error = "the replay's planet \"" + planet + "\" is not 1 to 16 or infinity";
        return admission;
    }
    if (!ship || *ship < 0 || *ship > 4) {
        admission.error = "the replay's ship \"" + file.argument("ship") + "\" is not one of the five ships";
        return admission;
    }
    run.ship = int(*ship);
    run.seed = file.seed;
    run.frames = file.frames;
    run.daily = file.argument("daily");
    run.autopilot = file.argument("autopilot") == "1";
    admission.error = startStateProblem(file, run);
    if (admission.error.empty()) admission.error = battleStartProblem(file);
    if (admission.error.empty()) admission.error = dailyProblem(file, run, today);
    admission.ok = admission.error.empty();
    return admission;
}

std::string RunAdmission::startStateProblem(const engine::ReplayFile& file, const AdmittedRun& run) const {
    std::optional<int64_t> held = setting(file, kCoinsHeld);
    std::optional<int64_t> earned = setting(file, kCoinsEarned);
    std::optional<int64_t> conquered = setting(file, kPlanetsConquered);
    if (!held || !earned || !conquered) return "the start state holds a damaged coin or planet count";
    if (*held < 0 || *held > limits::MAX_COINS_HELD)
        return "the start state holds " + std::to_string(*held) + " coins; an account holds 0 to " +
               std::to_string(limits::MAX_COINS_HELD);
    // Coins held can only come from coins earned, so a start holding more is made up.
    if (*held > *earned)
        return "the start state holds " + std::to_string(*held) + " coins but has earned only " +
               std::to_string(*earned);
    if (*conquered < 0 || *conquered > kPlanetCount)
        return "the start state has conquered " + std::to_string(*conquered) + " planets; there are 16";
    int64_t needed = run.planet == 0 ? kInfinityUnlock : run.planet - 1;
    if (*conquered < needed)
        return "the start state has conquered " + std::to_string(*conquered) + " planets, too few to play " +
               (run.planet == 0 ? std::string("the infinity mode") : "planet " + std::to_string(run.planet));
    return "";
}

std::string RunAdmission::battleStartProblem(const engine::ReplayFile& file) const {
    if (std::find(file.arguments.begin(), file.arguments.end(), "start=battle") == file.arguments.end())
        return "";
    std::optional<int64_t> price = bonusPrice(file.argument("coin"));
    if (!price || !bonusPrice(file.argument("video")))
        return "the run's bonuses (\"" + file.argument("coin") + "\", \"" + file.argument("video") +
               "\") are not none, red, blue, green, yellow, pink or life";
    // The start state is the store before the coin bonus is paid for, so it must hold the price.
    int64_t held = setting(file, kCoinsHeld).value_or(0);
    if (*price > held)
        return "the run's " + file.argument("coin") + " bonus costs " + std::to_string(*price) +
               " coins; the start state holds " + std::to_string(held);
    for (const CarriedLimit& limit : kCarriedLimits) {
        std::optional<int64_t> value = integer(file.argument(limit.name));
        bool reachable = value && *value >= limit.min && *value <= limit.max;
        if (reachable && std::string(limit.name) == "pink-step") reachable = *value != 0;
        if (reachable && std::string(limit.name) == "next-planet") reachable = *value != kNoPlanetId;
        if (!reachable)
            return "the run's carried value " + std::string(limit.name) + " (\"" + file.argument(limit.name) +
                   "\") is beyond what the game reaches (" + std::to_string(limit.min) + " to " +
                   std::to_string(limit.max) + ")";
    }
    if (!tapOnScreen(file.argument("last-tap")))
        return "the run's last tap point (\"" + file.argument("last-tap") +
               "\") is not a point of the screen";
    if (!integer(file.argument("clock")) || *integer(file.argument("clock")) < 0)
        return "the run's clock (\"" + file.argument("clock") + "\") is not a count of microseconds";
    return "";
}

std::string RunAdmission::dailyProblem(const engine::ReplayFile& file, const AdmittedRun& run,
                                       const std::string& today) const {
    if (run.daily.empty()) return "";
    // A run begun just before midnight (UTC) still counts for the day it began.
    if (run.daily != today && run.daily != DailyChallenge::today(-1))
        return "the daily challenge of " + run.daily + " is closed; today's is " + today;
    DailyChallenge challenge = DailyChallenge::of(run.daily, dailySalt_);
    if (run.seed != challenge.seed) return "the daily run has the wrong seed for " + run.daily;
    if (run.planet != challenge.planet)
        return "the daily run plays the wrong planet; " + run.daily + " plays " + challenge.planetName();
    if (run.ship != challenge.ship)
        return "the daily run flies the wrong ship; " + run.daily + " flies " + challenge.shipName();
    // Everyone starts the day's run alike: no coins to buy bonuses with.
    if (setting(file, kCoinsHeld).value_or(1) != 0)
        return "the daily run must start with no coins (no bought bonuses)";
    for (const char* slot : {"coin", "video"}) {
        std::string bonus = file.argument(slot);
        if (!bonus.empty() && bonus != "none") return "the daily run must start without bonuses";
    }
    return "";
}

} // namespace server
