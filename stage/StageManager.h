#pragma once
// The stage manager: spawn lists of every stage, the wave schedule and the per-frame sweep of the field.

#include "combat/Enemy.h"
#include "combat/Item.h"
#include "common/Enums.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "stage/ObjectSpawn.h"

#include <array>
#include <vector>

/// Action tag of the battle-layer actions that carry endless repeats; stopped when the next wave starts.
inline constexpr int ACTION_TAG_ENDLESS_SPAWN = 110;

/// Which random wave follows a wave of the infinity list.
enum _randomwavekind : int {
    RANDOM_WAVE_NONE = 0,
    RANDOM_WAVE_EASY = 1,
    RANDOM_WAVE_NORMAL = 2,
    RANDOM_WAVE_HARD = 3,
};

/// Drives every run: builds the sixteen planet scripts and the infinity list, schedules the current wave's
/// entries as actions on the battle layer, keeps the list of live items, spawns enemies into the
/// EnemyField and sweeps both once per frame. A process-wide singleton; never added to a scene.
class StageManager {
  public:
    /// Number of spawn lists: PLANET_1..PLANET_16 at 0..15, PLANET_INFINITY at 16.
    static constexpr int kSpawnListCount = 17;
    /// Font sizes of the texts the stage shows in the language font: titles, hints and captions,
    /// and the "don't shoot" warning.
    static constexpr float kTitleTextSize = 90.0f;
    static constexpr float kHintTextSize = 50.0f;
    static constexpr float kWarningTextSize = 40.0f;

    /// The single instance, created on first use and kept until the process ends.
    static StageManager* getInstance();

    // --- run lifecycle ---------------------------------------------------------------------------
    /// Prepares a new run for `currentPlanet`: round 1, lists rebuilt, counters cleared, waves counted.
    void reset();
    /// Empties `items` and the enemy field and rebuilds every spawn list (planets 1-16, then infinity).
    void initStageData();
    /// Schedules the first wave on the battle layer (beginSpawn(scene, 0)).
    void start(engine::Node* scene);
    /// Stops the endless repeats on `scene` and schedules the wave after the first `wavesToSkip` markers.
    void beginSpawn(engine::Node* scene, int wavesToSkip);
    /// The per-frame sweep: coin magnet, pick-ups, fallen items, dead enemies, deletion, wave end.
    /// `dt` (seconds) is not used: the magnet works per frame.
    void update(float dt);

    // --- spawn callbacks (run by the scheduled actions on the battle layer) ----------------------
    /// Spawns one enemy of an enemy entry (with its boss parts).
    void enemySpawnCallback(engine::Node* scene, const ObjectSpawn& entry);
    /// Spawns one item of an item entry.
    void itemSpawnCallback(engine::Node* scene, const ObjectSpawn& entry);
    /// Flies a text entry's title across the screen.
    void textSpawnCallback(engine::Node* scene, const ObjectSpawn& entry);
    /// Runs the scripted event of a manual entry; ids outside 0-17 do nothing.
    void manualSpawnCallback(engine::Node* scene, const ObjectSpawn& entry);
    /// Deletes an item or an enemy from the field; null, other nodes and a second call are harmless.
    void deleteObjectCallback(engine::Node* node);

    // --- paths and positions ---------------------------------------------------------------------
    /// Spawn point of a position id (top line y = h + 150); unknown ids give (w / 2, h).
    engine::Vec2 getPositionFromPositionID(_spawnid id);
    /// A ready-to-run path from `position` that ends by deleting its object; null for MOVE_NONE and
    /// ids outside 1-15.
    engine::Ptr<engine::FiniteTimeAction> getMovementFromMovementID(const engine::Vec2& position, _moveid id);

    // --- planet scripts --------------------------------------------------------------------------
    /// Builds the tutorial planet's list.
    void initPlanet1();
    /// Builds planet 2's list.
    void initPlanet2();
    /// Builds planet 3's list.
    void initPlanet3();
    /// Builds planet 4's list.
    void initPlanet4();
    /// Builds planet 5's list.
    void initPlanet5();
    /// Builds planet 6's list (four intervals drawn at build time).
    void initPlanet6();
    /// Builds planet 7's list.
    void initPlanet7();
    /// Builds planet 8's list (first boss fight).
    void initPlanet8();
    /// Builds planet 9's list.
    void initPlanet9();
    /// Builds planet 10's list.
    void initPlanet10();
    /// Builds planet 11's list.
    void initPlanet11();
    /// Builds planet 12's list.
    void initPlanet12();
    /// Builds planet 13's list.
    void initPlanet13();
    /// Builds planet 14's list (second boss fight).
    void initPlanet14();
    /// Builds planet 15's list.
    void initPlanet15();
    /// Builds planet 16's list (the last planet).
    void initPlanet16();

    // --- infinity mode ---------------------------------------------------------------------------
    /// Rebuilds the infinity list for `round` from planets 2 and 5-16 plus random waves.
    void initUnlimitedRandom(int round);
    /// Starts the next, harder round of the infinity list; coins and kills carry on.
    void startUnlimitedRandomAgain(engine::Node* scene);
    /// Appends one easy random wave with its marker to the list of `planet`.
    void addRandomWaveEasy(_planetid planet);
    /// Appends one normal random wave (or, 5 %, the coin bonus) with its marker to the list of `planet`.
    void addRandomWaveNormal(_planetid planet);
    /// Appends one hard random wave with its marker to the list of `planet`.
    void addRandomWaveHard(_planetid planet);
    /// Draws the random wave that follows a wave of `source` in the infinity list: 65 % a wave, its kind by
    /// the source (planets 2-7 easy, 8-11 normal, 12-16 hard), one kind harder 70 % of the time with a
    /// drone costing 300 or more (planets 2-11 only).
    _randomwavekind pickRandomWaveKind(_planetid source);
    /// Interval factor of an infinity round: 1.1 - 0.1 x round in single precision, at least 0.4.
    static float getRoundFactor(int round);

    // --- coins, item groups (the target queries are EnemyField's) ------------------------------
    /// One coin at `position` falling on the item path, scattered up to `spread` units when spread > 0.
    void spawnCoin(const engine::Vec2& position, float spread);
    /// One rushing popcorn at the second boss's height, somewhere across its width.
    void spawnBoss2Popcorns(Enemy* boss);
    /// A uniform pick among the group's item types; -1 for an unknown group.
    _itemtype getRandomItemTypeFromGroup(_itemgroup group);
    /// Drops the coins of a dead enemy by the coin-drop rule.
    void spawnCoinsForDeadEnemy(Enemy* enemy);
    /// Coins a dead enemy of `kind` drops at once (before the single-coin chance), given the run's coins.
    int getCoinDropCount(_enemyid kind, int coins, bool infinity);
    /// Chance in percent that a dead enemy of `kind` dropping a single coin drops it, given the run's coins.
    static double getCoinDropPercent(_enemyid kind, int coins, bool infinity);

    // --- state -----------------------------------------------------------------------------------
    /// Round of the infinity mode (1 on the first pass of a run).
    int infinityRound = 1;
    /// Coins picked up in the current run.
    int coinCount = 0;
    /// Enemies destroyed in the current run.
    int killCount = 0;
    /// Number of wave markers in the current stage's list.
    int waveCount = 0;
    /// Number of wave markers reached so far in this list.
    int waveIndex = 0;
    /// A wave marker has fired; the wave ends as soon as the field is clear.
    bool waitingForWaveEnd = false;
    /// The stage being played; set by the menu before reset().
    _planetid currentPlanet = PLANET_1;
    /// One spawn list per stage, indexed by _planetid.
    std::array<std::vector<ObjectSpawn>, kSpawnListCount> spawnLists;
    /// Every live item and coin on the field.
    std::vector<engine::Ptr<Item>> items;

    /// Every field back to its initial value, as in a new process.
    void startFresh();

  private:
    StageManager() = default;
    ~StageManager() = default;

    std::vector<ObjectSpawn>& list(_planetid planet) { return spawnLists[planet]; }
    void scheduleEntry(engine::Node* scene, const ObjectSpawn& entry);
    void sweepItems(std::vector<Item*>& removals);
    void sweepEnemies(std::vector<Enemy*>& removals);
    void checkWaveEnd();
    void addBossParts(engine::Node* scene, Enemy* boss);
    void removeItem(Item* item);
    engine::Vec2 getFreeItemSlotPosition();
    void showTutorialHint(engine::Node* scene, _enumText text, const engine::Vec2& anchor,
                          const engine::Vec2& position);
    void showItemCaption(engine::Node* scene, _enumText text);
    void showDontShootCaption(engine::Node* scene);
    void spawnOrbRow(engine::Node* scene, int count, float spacing, _moveid path);
    void showWarningFlash(engine::Node* scene);
    void addRandomWaveAfter(_planetid source);
};
