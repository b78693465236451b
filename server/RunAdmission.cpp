#include "server/RunAdmission.h"

#include "server/DailyChallenge.h"
#include "server/Limits.h"

#include <charconv>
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
    return "";
}

} // namespace server
