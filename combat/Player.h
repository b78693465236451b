#pragma once
// The ship the user flies: lives, god time, banking, warp, guns from weapon items, specials, drone.

#include "combat/PlayerShipConfig.h"
#include "common/Enums.h"
#include "common/ProcessState.h"
#include "engine/core/Action.h"
#include "engine/core/Sprite.h"

#include <array>
#include <deque>
#include <string>

class Buddy;

/// The player's ship, a process-wide singleton for the length of a run (null between runs).
/// The battle layer calls update(dt) itself each running frame; the ship does not schedule it.
class Player : public engine::Sprite {
  public:
    /// The ship's node tag in the battle layer (tools and tests find it on screen).
    static constexpr int TAG_SHIP = 200;
    /// Destroys any current ship and makes a new one with its ship type and the two pre-game bonuses
    /// (coin slot, video slot); the singleton stays empty when the ship's frame is missing.
    static void createPlayer(_playershiptype type, _bonustype coinBonus, _bonustype videoBonus);
    /// The current ship or null.
    static Player* getInstance();

    /// Stores the type, resets, applies the bonuses and sets up the sprite and ship type.
    void initPlayer(_playershiptype type, _bonustype coinBonus, _bonustype videoBonus);
    /// Stops everything, shows the ship's frame, rebuilds guns, body and exhaust.
    void setShipType(_playershiptype type);
    /// Centre of the screen, counters and flags cleared, queue emptied, lives from the table.
    void reset();
    /// The entry flight from below the screen; announces the life count.
    void onPlayerAddedToGameScene();
    /// Removes the ship from its parent and clears the singleton.
    static void exit();
    /// Fingers on the screen changed: the guns fire while at least one is down.
    void onScreenTap(int fingers);
    /// A horizontal drag step: banks the ship toward it.
    void bodyTurn(float dx);
    /// Three-frame banking animation of a ship toward a side (reversed ends level).
    static engine::Ptr<engine::ActionInterval> getTurningAction(_playershiptype type,
                                                                _turndirection direction, bool reverse);
    /// Jumps to a point, invisible for 0.28 s.
    void warpTo(const engine::Vec2& position);
    /// A contact began with another node (null allowed): enemies and enemy bullets cost a life.
    void onContact(engine::Node* other);
    /// The battle layer of the ship's scene (null when the ship is in no battle scene).
    engine::Node* getGameLayer() const;
    /// Game over: ghost off, drone fades, everything stops, the ship hides.
    void onGameOver();
    /// Stage clear: ghost off, drone flies off, everything stops, level frame shown.
    void onStageClear();
    /// Creates the ghost twin for SHIP_BUMMY (true) — the battle layer adds it; false for other ships.
    bool setGhostShip();
    /// Shows (yellow, opacity 180) or hides the ghost twin.
    void enableGhostShip(bool on);
    /// The ship's position mirrored about the screen's vertical centre line.
    engine::Vec2 getGhostShipPosition() const;
    /// Replaces the drone by a new one of that type; always true.
    bool setBuddyShip(_buddytype type);
    /// Every ship takes weapon items.
    static bool isPowerUpItemBased(_playershiptype type);

    // Ship table accessors ("" or 0 outside 0-4).
    static std::string getShipName(int type);
    static std::string getShipFileNameMiddle(int type);
    static std::string getShipSpButtonFileName(int type);
    /// The catalogue text of the ship's special weapon in the stored language.
    static std::string getSpecialWeaponName(int type);
    /// Cooldown of the flown ship's special, seconds.
    float getCoolDownMax() const;

    /// Timers, item ageing, warp, banking return, special end, ghost and drone (seconds).
    void update(float dt) override;

    // Weapon items and guns.
    /// An item was picked up: weapon items feed the queue; every pick plays the pick sound.
    void onItemPick(_itemtype type);
    /// Adds a weapon colour to the queue (dropping the oldest of four) and rebuilds the guns.
    void normalFireItemPicked(_normalfiretype type);
    /// Rebuilds the gun schedules from the queue.
    void normalItemUpdate();
    /// Drops the oldest item and rebuilds the guns.
    void normalItemExpired();
    /// Remaining life of the oldest item, 0-1 (0 with an empty queue); the argument is ignored.
    float getHudItemTimeRatio(int unused) const;
    /// Weapon item to gun colour: identity on 0-3, -1 otherwise.
    static int itemTypeToNormalFireType(int itemType);
    /// Gun colour to weapon item: identity on 0-3, -1 otherwise.
    static int normalFireTypeToItemType(int fireType);
    /// Stops the basic, colour and rainbow gun schedules.
    void removeAllOneFingerTypeFireSchedules();
    /// Starts a colour's gun schedule at a level.
    void startNoramlFireSchedule(_normalfiretype type, int level);
    void fireGreen(float dt);   ///< green volley while touching
    void fireBlue(float dt);    ///< blue volley while touching
    void fireRed(float dt);     ///< red volley while touching
    void fireWhite(float dt);   ///< white volley while touching
    void fireRainbow(float dt); ///< rainbow volley while touching

    // Special weapon.
    /// Fires the ship's special when it has recharged; false during the cooldown.
    bool fireSpecial();
    /// One lightning volley (also from the ghost when active).
    void fireLightning(float dt);
    /// One steel-rain volley.
    void fireSteelRain(float dt);

    /// Volley counters shared by the ship and the ghost, process-wide: green, blue, red, white (0-9),
    /// rainbow (0-19).
    static ProcessWide<std::array<int, 5>> gunCounters;

    bool lightningActive = false;
    bool steelRainActive = false;
    float specialTimeLeft = 0.0f;          ///< seconds of the running special left
    float specialCooldownLeft = 0.0f;      ///< seconds until the special may fire again
    engine::Ptr<Buddy> buddy;              ///< the drone of this run, or null
    engine::Ptr<engine::Sprite> ghostShip; ///< SHIP_BUMMY's mirrored twin
    bool ghostActive = false;
    float godTimeLeft = 0.0f; ///< the ship can be hit only while this is below 0
    int lives = 0;
    float turnIdleTime = 0.0f;
    bool turnedLeft = false;
    bool turnedRight = false;
    bool ready = false; ///< the entry flight has finished
    float warpTime = 0.0f;
    std::deque<_normalfiretype> itemQueue; ///< weapon items, oldest first, at most four
    float itemTime = 0.0f;                 ///< age of the current weapon item, seconds
    std::array<int, 4> fireLevel{};        ///< items of each colour in the queue
    _playershiptype shipType = SHIP_K123;
    bool warping = false;
    bool touching = false;

    static constexpr float kScale = 1.4f;
    static constexpr int kZOrder = 200;
    static constexpr int kExhaustTag = 70;
    static constexpr int kTurnActionTag = 76;

  protected:
    Player() = default;

  private:
    const _playershipconfig& config() const;
    void applyBonuses(_bonustype coinBonus, _bonustype videoBonus);
    void initExhauseAnimation();
    void replaceBody();
    void loseLife();
    void deathExplosions();
    void endSpecialIfDue(float dt);
    void returnFromBank(float dt);
    template <class Fire> void fireGun(int counterIndex, int modulo, Fire&& fire);
};
