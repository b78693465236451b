/*
 * Turns the start of a battle into replay arguments and back into game state. One table ties each
 * carried value's name and range to a getter and a setter, and capturing, restoring, writing and
 * reading walk it in the same order, so entry i of `carried` belongs to row i. Recording goes
 * through capture and then arguments; playback goes through read and then restore. read changes no
 * game state, it only checks and collects, and restore leaves `run` to its caller, who has to
 * start the battle with it.
 */
#include "app/BattleStartState.h"

#include "battle/GameScene.h"
#include "combat/Buddy.h"
#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "combat/Player.h"
#include "engine/base/Clock.h"
#include "menu/MenuScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

/// One value the game keeps between runs, by its replay name, with the range the game keeps it in.
struct CarriedValue {
    // arguments writes this text before the equals sign and read looks it up again; read also
    // compares it to find the two rows that need an extra check.
    const char* name;
    int min;
    // Inclusive, like min: read accepts both ends.
    int max;
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // constexpr.
    int (*get)();
    void (*set)(int);
};

/// The gun volley counters wrap at 10 (20 for the rainbow gun); the bosses reset their move count
/// after two moves, the yellow drone's beam counter wraps at 32 and the pink curve stays in 1-10.
constexpr CarriedValue kCarried[] = {
    {.name = "boss1-moves",
     .min = 0,
     .max = 8,
     .get = [] { return int(Enemy::boss1MoveCount); },
     .set = [](int v) { Enemy::boss1MoveCount = v; }},
    {.name = "boss2-moves",
     .min = 0,
     .max = 8,
     .get = [] { return int(Enemy::boss2MoveCount); },
     .set = [](int v) { Enemy::boss2MoveCount = v; }},
    {.name = "yellow-beam",
     .min = 0,
     .max = 31,
     .get = [] { return int(Buddy::yellowCounter); },
     .set = [](int v) { Buddy::yellowCounter = v; }},
    {.name = "volley-green",
     .min = 0,
     .max = 9,
     .get = [] { return Player::gunCounters.get()[0]; },
     .set = [](int v) { Player::gunCounters.get()[0] = v; }},
    {.name = "volley-blue",
     .min = 0,
     .max = 9,
     .get = [] { return Player::gunCounters.get()[1]; },
     .set = [](int v) { Player::gunCounters.get()[1] = v; }},
    {.name = "volley-red",
     .min = 0,
     .max = 9,
     .get = [] { return Player::gunCounters.get()[2]; },
     .set = [](int v) { Player::gunCounters.get()[2] = v; }},
    {.name = "volley-white",
     .min = 0,
     .max = 9,
     .get = [] { return Player::gunCounters.get()[3]; },
     .set = [](int v) { Player::gunCounters.get()[3] = v; }},
    {.name = "volley-rainbow",
     .min = 0,
     .max = 19,
     .get = [] { return Player::gunCounters.get()[4]; },
     .set = [](int v) { Player::gunCounters.get()[4] = v; }},
    {.name = "pink-curve",
     .min = 1,
     .max = 10,
     .get = [] { return BulletManager::getInstance().getPinkCurve().tenths; },
     .set =
         [](int v) {
             // Fetches the whole curve first so that its step survives; the pink-step row does the
             // reverse, so the two rows can be restored in either order.
             BulletManager::PinkCurve curve = BulletManager::getInstance().getPinkCurve();
             curve.tenths = v;
             BulletManager::getInstance().setPinkCurve(curve);
         }},
    {.name = "pink-step",
     .min = -1,
     .max = 1,
     .get = [] { return BulletManager::getInstance().getPinkCurve().step; },
     .set =
         [](int v) {
             BulletManager::PinkCurve curve = BulletManager::getInstance().getPinkCurve();
             curve.step = v;
             BulletManager::getInstance().setPinkCurve(curve);
         }},
    {.name = "next-planet",
     .min = PLANET_1,
     .max = PLANET_NONE,
     .get = [] { return int(kNextPlanetId.get()); },
     .set = [](int v) { kNextPlanetId = _planetid(v); }},
};
// A new row also adds a replay argument that read insists on, so replays written without it would
// be refused.
static_assert(std::size(kCarried) == 11);

/// How far from the scene's origin a tap point may lie, scene units: well past any frame's edge.
constexpr float kFarthestTap = 100000.0f;

/// The bonus names of the replay's coin= and video= arguments, by slot order (drones, then life).
constexpr const char* kBonusNames[] = {"red", "blue", "green", "yellow", "pink", "life"};

// Replays count planets from 1 while the enum counts from 0: value 0 is written as "1", and read
// subtracts the 1 again.
std::string planetName(_planetid planet) {
    return planet == PLANET_INFINITY ? "infinity" : std::to_string(int(planet) + 1);
}

/// A slot's bonus by name; a bonus of the other slot (which no menu offers) is written as such, and
/// refused when read.
std::string bonusName(_bonustype bonus, _bonustype first) {
    // Tested before the subtraction because both slots share this value and it has no place in the
    // name table.
    if (bonus == BONUS_NONE) return "none";
    // Relies on a slot's six bonuses having consecutive values in the order of the names: two past
    // `first` gives "green".
    int index = int(bonus) - int(first);
    if (index < 0 || index >= int(std::size(kBonusNames))) return "other-slot-" + std::to_string(int(bonus));
    return kBonusNames[index];
}

// The whole text must be the number, so "12x" is refused, although `out` then already holds 12.
// Callers must go by the result, not by `out`.
template <class T> bool number(const std::string& text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

// Any 32-bit pattern is accepted here, including infinities and NaN, so the caller has to check
// the value itself.
bool readFloatBits(const std::string& text, float& out) {
    uint32_t bits = 0;
    if (!number(text, bits)) return false;
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

// An unknown name gives nullopt, which keeps it apart from the valid answer BONUS_NONE.
std::optional<_bonustype> readBonus(const std::string& text, _bonustype first) {
    if (text == "none") return BONUS_NONE;
    for (int i = 0; i < int(std::size(kBonusNames)); ++i)
        if (text == kBonusNames[i]) return _bonustype(int(first) + i);
    return std::nullopt;
}

// Stricter than the table's min and max, which would also let through any value lying between
// PLANET_INFINITY and PLANET_NONE.
bool validNextPlanet(int planet) {
    return (planet >= PLANET_1 && planet <= PLANET_INFINITY) || planet == PLANET_NONE;
}

} // namespace

std::vector<BattleStartState::CarriedRange> BattleStartState::carriedRanges() {
    std::vector<CarriedRange> ranges;
    for (const CarriedValue& value : kCarried) ranges.push_back({value.name, value.min, value.max});
    return ranges;
}

BattleStartState BattleStartState::capture(const RunStart& run) {
    BattleStartState state;
    state.run = run;
    for (const CarriedValue& value : kCarried) state.carried.push_back(value.get());
    state.lastTap = GameScene::previousTapPoint;
    state.clockMicros = engine::Clock::nowMicros();
    return state;
}

void BattleStartState::restore() const {
    // The second bound lets a state with fewer values, such as a default one, restore just the
    // rows it has.
    for (size_t i = 0; i < std::size(kCarried) && i < carried.size(); ++i) kCarried[i].set(carried[i]);
    GameScene::previousTapPoint = lastTap;
    engine::Clock::useVirtual(clockMicros);
}

std::vector<std::string> BattleStartState::arguments() const {
    std::vector<std::string> out{kStartArgument, "planet=" + planetName(run.planet),
                                 "ship=" + std::to_string(int(run.ship)),
                                 "coin=" + bonusName(run.bonuses.coin, BONUS_BUDDY_RED),
                                 "video=" + bonusName(run.bonuses.video, BONUS_AD_BUDDY_RED)};
    for (size_t i = 0; i < std::size(kCarried) && i < carried.size(); ++i)
        out.push_back(std::string(kCarried[i].name) + "=" + std::to_string(carried[i]));
    out.push_back("last-tap=" + floatBits(lastTap.x) + "," + floatBits(lastTap.y));
    out.push_back("clock=" + std::to_string(clockMicros));
    return out;
}

bool BattleStartState::startsAtBattle(const engine::ReplayFile& file) {
    // Compares whole arguments, so the marker may stand anywhere in the list, but another value
    // after "start=" does not count.
    return std::find(file.arguments.begin(), file.arguments.end(), kStartArgument) != file.arguments.end();
}

// The first problem found is the one reported: later checks still parse their text but leave a
// message that is already set alone.
std::optional<BattleStartState> BattleStartState::read(const engine::ReplayFile& file, std::string& problem) {
    BattleStartState state;
    std::string planet = file.argument("planet");
    int number1 = 0;
    if (planet == "infinity")
        state.run.planet = PLANET_INFINITY;
    else if (number(planet, number1) && number1 >= 1 && number1 <= 16)
        state.run.planet = _planetid(number1 - 1);
    else
        problem = "the planet \"" + planet + "\" is not 1 to 16 or infinity";
    int ship = -1;
    if (problem.empty() && (!number(file.argument("ship"), ship) || ship < SHIP_K123 || ship > SHIP_ASG))
        problem = "the ship \"" + file.argument("ship") + "\" is not one of the five ships";
    state.run.ship = _playershiptype(ship);
    std::optional<_bonustype> coin = readBonus(file.argument("coin"), BONUS_BUDDY_RED);
    std::optional<_bonustype> video = readBonus(file.argument("video"), BONUS_AD_BUDDY_RED);
    if (problem.empty() && (!coin || !video))
        problem = "the bonuses \"" + file.argument("coin") + "\" and \"" + file.argument("video") +
                  "\" are not none, red, blue, green, yellow, pink or life";
    // Both must hold a value before they are dereferenced; if one does not, a problem is already
    // set and the state is dropped at the end.
    if (coin && video) state.run.bonuses = {*coin, *video};
    for (const CarriedValue& value : kCarried) {
        int read = 0;
        std::string text = file.argument(value.name);
        bool inRange = number(text, read) && read >= value.min && read <= value.max;
        if (inRange && std::string(value.name) == "next-planet") inRange = validNextPlanet(read);
        // Zero lies within the row's range of -1 to 1, so it needs its own refusal.
        if (inRange && std::string(value.name) == "pink-step") inRange = read != 0;
        if (problem.empty() && !inRange)
            problem = "the carried value " + std::string(value.name) + "=\"" + text +
                      "\" is beyond what the game reaches";
        // Added even when refused, so that positions keep matching the table's rows.
        state.carried.push_back(read);
    }
    std::string tap = file.argument("last-tap");
    size_t comma = tap.find(',');
    float x = 0.0f, y = 0.0f;
    // The comma test comes first because the cuts on both sides depend on it. A second comma ends
    // up in the y part and makes that fail to parse.
    bool tapRead = comma != std::string::npos && readFloatBits(tap.substr(0, comma), x) &&
                   readFloatBits(tap.substr(comma + 1), y);
    // A NaN compares false with every limit, so the distance tests alone would let it pass.
    if (problem.empty() && (!tapRead || !std::isfinite(x) || !std::isfinite(y) ||
                            std::fabs(x) > kFarthestTap || std::fabs(y) > kFarthestTap))
        problem = "the last tap point \"" + tap + "\" is not a point of the screen";
    state.lastTap = engine::Vec2(x, y);
    if (problem.empty() && !number(file.argument("clock"), state.clockMicros))
        problem = "the clock \"" + file.argument("clock") + "\" is not a count of microseconds";
    if (!problem.empty()) return std::nullopt;
    return state;
}
