/*
 * Keeps counters, coins, planet progress and badge flags in the settings store and holds no values
 * of its own. The table kBadges ties each badge to its flag, its getter and its threshold; the
 * counters, the full recheck and the badge text all work from it. A change opens a transaction,
 * reads, writes and flushes before the transaction ends. Single changes can only raise a flag,
 * while checkAllBadges recomputes them and may also clear one.
 */
#include "progress/BadgeManager.h"

#include "common/DevManager.h"
#include "common/Enums.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsTransaction.h"
#include "progress/StoredKeys.h"
#include "progress/StoredRange.h"
#include "progress/TextManager.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

engine::Settings& store() {
    return engine::Settings::getInstance();
}

// Every change reads and writes inside one transaction: another instance on the same folder cannot
// slip a write in between, and a caller's enclosing transaction makes several changes one commit.
using Change = engine::SettingsTransaction;

// A stored number brought into its valid range (a damaged or edited store may hold anything).
int storedInt(const char* key) {
    // The key is used twice: to fetch the number and to choose the range it is held to.
    return StoredRange::clampInt(key, store().getInt(key));
}

constexpr int kKillThreshold = 20000;
constexpr int kDeathThreshold = 30;
constexpr int kSnsThreshold = 3;
constexpr int kCoinThreshold = 3000;
constexpr int kPeaceMakerThreshold = 5;
constexpr int kPlanetThreshold = 16;
constexpr int kWarpThreshold = 200;
constexpr int kRunThreshold = 11;
// In seconds, so the badge text shows it as 15:00.
constexpr float kEndlessThreshold = 900.0f;

// One row per _achievements value, in value order. The infinity time is the one float statistic: its
// row has no integer getter and is compared and printed on its own.
struct BadgeRow {
    const char* flagKey;
    int titleText;
    int statText;
    // The getter whose result is compared with threshold; null marks the float row, whose
    // threshold is not read.
    int (BadgeManager::*value)() const;
    int threshold;
};

// A badge value is used directly as the index, so a new or moved value needs its row in the same
// place.
constexpr BadgeRow kBadges[] = {
    {.flagKey = keys::BadgeBeginner,
     .titleText = TEXT_BADGE_BEGINNER_TITLE,
     .statText = TEXT_BADGE_BEGINNER_STAT,
     .value = &BadgeManager::getBeginnerProgress,
     .threshold = 1},
    {.flagKey = keys::BadgeKillCount,
     .titleText = TEXT_BADGE_KILL_TITLE,
     .statText = TEXT_BADGE_KILL_STAT,
     .value = &BadgeManager::getKillCount,
     .threshold = kKillThreshold},
    {.flagKey = keys::BadgeWarpMaster,
     .titleText = TEXT_BADGE_WARP_TITLE,
     .statText = TEXT_BADGE_WARP_STAT,
     .value = &BadgeManager::getWarpCount,
     .threshold = kWarpThreshold},
    {.flagKey = keys::BadgeClearAllPlanet,
     .titleText = TEXT_BADGE_CONQUEROR_TITLE,
     .statText = TEXT_BADGE_CONQUEROR_STAT,
     .value = &BadgeManager::getCurrentPlanet,
     .threshold = kPlanetThreshold},
    {.flagKey = keys::BadgeSns,
     .titleText = TEXT_BADGE_SNS_TITLE,
     .statText = TEXT_BADGE_SNS_STAT,
     .value = &BadgeManager::getSnsCount,
     .threshold = kSnsThreshold},
    {.flagKey = keys::BadgeIAmRich,
     .titleText = TEXT_BADGE_RICH_TITLE,
     .statText = TEXT_BADGE_RICH_STAT,
     .value = &BadgeManager::getTotalCoinCount,
     .threshold = kCoinThreshold},
    {.flagKey = keys::BadgeClearWithNoBullet,
     .titleText = TEXT_BADGE_PEACE_TITLE,
     .statText = TEXT_BADGE_PEACE_STAT,
     .value = &BadgeManager::getPeaceMakerCount,
     .threshold = kPeaceMakerThreshold},
    {.flagKey = keys::BadgeDeath,
     .titleText = TEXT_BADGE_DEATH_TITLE,
     .statText = TEXT_BADGE_DEATH_STAT,
     .value = &BadgeManager::getDeathCount,
     .threshold = kDeathThreshold},
    {.flagKey = keys::BadgeRunIt,
     .titleText = TEXT_BADGE_RUN_TITLE,
     .statText = TEXT_BADGE_RUN_STAT,
     .value = &BadgeManager::getRunCount,
     .threshold = kRunThreshold},
    {.flagKey = keys::BadgeEndlessTime,
     .titleText = TEXT_BADGE_ENDLESS_TITLE,
     .statText = TEXT_BADGE_ENDLESS_STAT,
     .value = nullptr,
     .threshold = 0},
};

constexpr int kBadgeCount = static_cast<int>(sizeof kBadges / sizeof kBadges[0]);
// Catches a row too few or too many, but not two rows swapped.
static_assert(kBadgeCount == BADGE_ENDLESS_TIME + 1, "one row per badge");

// The bounds check for badge numbers from outside. setBadge and badgeEarned index the table
// directly and rely on their callers to pass a valid value.
const BadgeRow* badgeRow(int badge) {
    return badge >= 0 && badge < kBadgeCount ? &kBadges[badge] : nullptr;
}

// The order in which checkAllBadges rewrites the flags.
constexpr int kCheckOrder[] = {BADGE_DEATH,     BADGE_CLEAR_ALL_PLANET,     BADGE_KILL_COUNT,  BADGE_SNS,
                               BADGE_I_AM_RICH, BADGE_CLEAR_WITH_NO_BULLET, BADGE_WARP_MASTER, BADGE_RUN_IT,
                               BADGE_BEGINNER,  BADGE_ENDLESS_TIME};

// The planets whose conquest without firing is tracked.
struct PeaceMakerRow {
    int planet;
    const char* key;
};

// Six planets are tracked and kPeaceMakerThreshold asks for five, so the badge can be earned with
// one of them left out.
constexpr PeaceMakerRow kPeaceMakerPlanets[] = {
    {.planet = PLANET_1, .key = keys::DataPeaceMaker1}, {.planet = PLANET_2, .key = keys::DataPeaceMaker2},
    {.planet = PLANET_3, .key = keys::DataPeaceMaker3}, {.planet = PLANET_4, .key = keys::DataPeaceMaker4},
    {.planet = PLANET_6, .key = keys::DataPeaceMaker6}, {.planet = PLANET_11, .key = keys::DataPeaceMaker11},
};

// Counters stop at the limits of int rather than wrapping round to negative values.
int saturatingAdd(int value, long long n) {
    // Added in long long, where the sum cannot wrap for the values passed here: INT_MAX + 1 comes
    // out as 2147483648, is seen to be too large and is returned as INT_MAX.
    long long sum = static_cast<long long>(value) + n;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

} // namespace

BadgeManager& BadgeManager::getInstance() {
    static BadgeManager instance;
    return instance;
}

// These getters return the same constants the kBadges rows use, so what a caller shows and what
// earns a badge agree.
int BadgeManager::getBadgeKillCount() const {
    return kKillThreshold;
}
int BadgeManager::getBadgeDeathCount() const {
    return kDeathThreshold;
}
int BadgeManager::getBadgeSnsCount() const {
    return kSnsThreshold;
}
int BadgeManager::getBadgeCoinCount() const {
    return kCoinThreshold;
}
int BadgeManager::getBadgePeaceMakerCount() const {
    return kPeaceMakerThreshold;
}
int BadgeManager::getBadgePlanet() const {
    return kPlanetThreshold;
}
int BadgeManager::getBadgeWarpCount() const {
    return kWarpThreshold;
}
int BadgeManager::getBadgeRunCount() const {
    return kRunThreshold;
}
float BadgeManager::getBadgeEndlessTime() const {
    return kEndlessThreshold;
}

// Reads the flag as stored and does not look at the counter behind it; checkAllBadges brings the
// two into line.
bool BadgeManager::getBadgeUnlocked(int badge) const {
    const BadgeRow* row = badgeRow(badge);
    return row && store().getBool(row->flagKey);
}

int BadgeManager::getKillCount() const {
    return storedInt(keys::DataKillCount);
}
int BadgeManager::getDeathCount() const {
    return storedInt(keys::DataDeathCount);
}
int BadgeManager::getSnsCount() const {
    return storedInt(keys::DataSnsCount);
}
int BadgeManager::getCoin() const {
    return storedInt(keys::DataCoinCount);
}
int BadgeManager::getTotalCoinCount() const {
    return storedInt(keys::DataTotalCoinCount);
}
int BadgeManager::getWarpCount() const {
    return storedInt(keys::DataWarpCount);
}
int BadgeManager::getRunCount() const {
    return storedInt(keys::DataRunCount);
}
int BadgeManager::getCurrentPlanet() const {
    return storedInt(keys::DataCurrentPlanet);
}
float BadgeManager::getEndlessTime() const {
    return StoredRange::clampFloat(keys::DataEndlessTime, store().getFloat(keys::DataEndlessTime));
}

int BadgeManager::getPeaceMakerCount() const {
    int count = 0;
    // Each planet has one flag, so conquering the same one again without firing does not raise the
    // count.
    for (const PeaceMakerRow& row : kPeaceMakerPlanets) count += store().getBool(row.key) ? 1 : 0;
    return count;
}

// Turns planet progress into 0 or 1 so that the badge fits the table's threshold of 1: 0 planets
// give 0, 7 planets give 1.
int BadgeManager::getBeginnerProgress() const {
    return getCurrentPlanet() >= 1 ? 1 : 0;
}

// Writes without flushing; the callers do that at the end of their own transaction.
void BadgeManager::setBadge(int badge, bool earned) {
    store().setBool(kBadges[badge].flagKey, earned);
}

// Works the badge out from the stored statistics, not from its flag. Reaching the threshold is
// enough: 19999 kills give false, 20000 give true.
bool BadgeManager::badgeEarned(int badge) const {
    const BadgeRow& row = kBadges[badge];
    if (!row.value) return getEndlessTime() >= kEndlessThreshold;
    return (this->*row.value)() >= row.threshold;
}

// The shared path of the int counters. `key` and `badge` must belong together, and `badge` must
// not be BADGE_ENDLESS_TIME, whose row has threshold 0 and would be granted at once.
void BadgeManager::addToCounter(const char* key, int n, int badge) {
    Change change(store());
    int value = saturatingAdd(storedInt(key), n);
    store().setInt(key, value);
    // Sets the flag only on success; a value below the threshold leaves an earned badge alone.
    if (value >= kBadges[badge].threshold) setBadge(badge, true);
    store().flush();
}

void BadgeManager::addKillCount(int n) {
    addToCounter(keys::DataKillCount, n, BADGE_KILL_COUNT);
}
void BadgeManager::addDeathCount() {
    addToCounter(keys::DataDeathCount, 1, BADGE_DEATH);
}
void BadgeManager::addSnsCount() {
    addToCounter(keys::DataSnsCount, 1, BADGE_SNS);
}
void BadgeManager::addWarpCount() {
    addToCounter(keys::DataWarpCount, 1, BADGE_WARP_MASTER);
}
void BadgeManager::addRunCount() {
    addToCounter(keys::DataRunCount, 1, BADGE_RUN_IT);
}

void BadgeManager::addTotalCoinCount(int n) {
    // Encloses the transactions of both calls below, so the lifetime total and the purse change
    // together.
    Change change(store());
    addToCounter(keys::DataTotalCoinCount, n, BADGE_I_AM_RICH);
    earnCoin(n);
}

// Touches the purse alone: coins that arrive this way do not count toward BADGE_I_AM_RICH.
void BadgeManager::earnCoin(int n) {
    Change change(store());
    store().setInt(keys::DataCoinCount, saturatingAdd(getCoin(), n));
    store().flush();
}

void BadgeManager::useCoin(int n) {
    Change change(store());
    int coins = getCoin();
    // With 50 coins held, paying 30 leaves 20 and paying 80 leaves 0. The amount is widened before
    // it is negated because the negative of INT_MIN does not fit an int.
    store().setInt(keys::DataCoinCount, n <= coins ? saturatingAdd(coins, -static_cast<long long>(n)) : 0);
    store().flush();
}

void BadgeManager::unlockPlanet(int planet) {
    Change change(store());
    // Overwrites the progress without comparing: planet id 3 stores 4 even if 9 was stored, which
    // is why replays must not get here.
    store().setInt(keys::DataCurrentPlanet, saturatingAdd(planet, 1));
    if (planet == PLANET_1) setBadge(BADGE_BEGINNER, true);
    if (planet == PLANET_16) setBadge(BADGE_CLEAR_ALL_PLANET, true);
    store().flush();
}

void BadgeManager::unlockPeaceMaker(int planet) {
    Change change(store());
    // A planet outside the table matches no row, so no planet flag is written for it.
    for (const PeaceMakerRow& row : kPeaceMakerPlanets)
        if (row.planet == planet) store().setBool(row.key, true);
    // Counted after the flag is set, so that this conquest is included.
    if (getPeaceMakerCount() >= kPeaceMakerThreshold) setBadge(BADGE_CLEAR_WITH_NO_BULLET, true);
    store().flush();
}

void BadgeManager::reportEndlessTime(float seconds) {
    Change change(store());
    // Written as a negation so that NaN, which compares false with everything, is turned away too
    // and never stored.
    if (!(seconds > getEndlessTime())) return;
    store().setFloat(keys::DataEndlessTime, seconds);
    // Strictly above here; checkAllBadges at the next start also grants exactly 900 s.
    if (seconds > kEndlessThreshold) setBadge(BADGE_ENDLESS_TIME, true);
    store().flush();
}

void BadgeManager::checkAllBadges() {
    Change change(store());
    // Passes false as well as true, so a flag whose counter is below its threshold is cleared.
    for (int badge : kCheckOrder) setBadge(badge, badgeEarned(badge));
    // Must follow the recomputation, which would otherwise overwrite these flags. They are stored
    // like earned ones and last until a later check runs without the switch.
    if (DevManager::getInstance().showAllBadges())
        for (int badge = 0; badge < kBadgeCount; ++badge) setBadge(badge, true);
    store().flush();
}

std::string BadgeManager::formatMinutes(float seconds) {
    // Rounded before it is split, so the seconds part stays within 00 to 59: 119.7 becomes 120 and
    // prints "2:00", not "1:60".
    long long whole = std::llround(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

std::string BadgeManager::getBadgeUnlockedText(int badge) const {
    const BadgeRow* row = badgeRow(badge);
    if (!row) return {};
    TextManager& texts = TextManager::getInstance();
    std::string text = texts.getText(row->titleText) + texts.getText(row->statText);
    // The time row prints both sides as minutes: a best of 754 seconds ends in "12:34/15:00".
    if (!row->value) return text + formatMinutes(getEndlessTime()) + "/" + formatMinutes(kEndlessThreshold);
    // The value is not capped at the threshold, so 25000 kills print "25000/20000".
    return text + std::to_string((this->*row->value)()) + "/" + std::to_string(row->threshold);
}
