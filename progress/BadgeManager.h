#pragma once
// Coins, long-term counters, planet progress, the best infinity time and the ten badges.

#include <string>

/// Stateless keeper of everything that outlives a run. Every value lives in the settings store: each
/// read goes to the store and each change is written and flushed at once. Every stored number is
/// brought into its valid range where it is read (StoredRange); counters saturate at the limits of
/// int instead of wrapping.
class BadgeManager {
  public:
    /// The single instance.
    static BadgeManager& getInstance();

    /// Kills needed for BADGE_KILL_COUNT.
    int getBadgeKillCount() const;
    /// Game overs needed for BADGE_DEATH.
    int getBadgeDeathCount() const;
    /// Screenshot shares needed for BADGE_SNS.
    int getBadgeSnsCount() const;
    /// Coins earned in total needed for BADGE_I_AM_RICH.
    int getBadgeCoinCount() const;
    /// Tracked planets conquered without firing needed for BADGE_CLEAR_WITH_NO_BULLET.
    int getBadgePeaceMakerCount() const;
    /// Conquered planets needed for BADGE_CLEAR_ALL_PLANET.
    int getBadgePlanet() const;
    /// Warps needed for BADGE_WARP_MASTER.
    int getBadgeWarpCount() const;
    /// Game launches needed for BADGE_RUN_IT.
    int getBadgeRunCount() const;
    /// Best infinity time needed for BADGE_ENDLESS_TIME, seconds.
    float getBadgeEndlessTime() const;

    /// The stored flag of an _achievements value; false for any other value.
    bool getBadgeUnlocked(int badge) const;
    /// Enemies killed in total.
    int getKillCount() const;
    /// Game overs in total.
    int getDeathCount() const;
    /// Screenshot shares in total.
    int getSnsCount() const;
    /// Coins held.
    int getCoin() const;
    /// Coins earned in total.
    int getTotalCoinCount() const;
    /// Warps in total.
    int getWarpCount() const;
    /// Game launches.
    int getRunCount() const;
    /// Planets conquered; also the _planetid of the next planet to conquer.
    int getCurrentPlanet() const;
    /// Best infinity-mode survival time, seconds.
    float getEndlessTime() const;
    /// How many of the six tracked planets were conquered without firing (0-6).
    int getPeaceMakerCount() const;
    /// Progress toward BADGE_BEGINNER: 1 once a planet is conquered, else 0.
    int getBeginnerProgress() const;

    /// Adds `n` kills.
    void addKillCount(int n);
    /// Adds one game over.
    void addDeathCount();
    /// Adds one screenshot share.
    void addSnsCount();
    /// Adds one warp.
    void addWarpCount();
    /// Adds one game launch.
    void addRunCount();
    /// Adds `n` coins collected in a run to the lifetime total and to the purse.
    void addTotalCoinCount(int n);
    /// Adds `n` coins to the purse.
    void earnCoin(int n);
    /// Pays `n` coins from the purse; paying more than is held leaves 0.
    void useCoin(int n);

    /// Records `planet` (a _planetid) as conquered: "DataCurrentPlanet" becomes planet + 1. The caller
    /// skips replays of planets already conquered.
    void unlockPlanet(int planet);
    /// Records `planet` as conquered without firing, when it is one of the six tracked planets.
    void unlockPeaceMaker(int planet);
    /// Keeps `seconds` as the best infinity time when it beats the stored one; otherwise writes nothing.
    void reportEndlessTime(float seconds);
    /// Recomputes every badge flag (true or false) from the counters.
    void checkAllBadges();
    /// The badge's title, statistic label and "value/threshold" in the stored language; "" for any
    /// other value. The infinity time prints as m:ss of whole seconds.
    std::string getBadgeUnlockedText(int badge) const;

    /// "m:ss" of `seconds` rounded to whole seconds (65.4 -> "1:05", 59.6 -> "1:00").
    static std::string formatMinutes(float seconds);

  private:
    BadgeManager() = default;
    void addToCounter(const char* key, int n, int badge);
    void setBadge(int badge, bool earned);
    bool badgeEarned(int badge) const;
};
