#pragma once
// The drone that flies beside the ship and fires on its own schedule.

#include "common/Enums.h"
#include "common/ProcessState.h"
#include "engine/core/Sprite.h"

/// One of five drone types, bought before a run. The ship's update drives its following.
class Buddy : public engine::Sprite {
  public:
    /// A drone of a type; null when its frame is missing or the type is unknown.
    static engine::Ptr<Buddy> create(_buddytype type);
    /// Price in coins: 300 for yellow and pink, 100 for the others.
    static int getCost(int type);
    /// Stores the type, places the drone below the screen, schedules its fire and adds its exhaust.
    void initBuddy(_buddytype type);
    /// Follows the ship once it is ready (called by the ship's update with the frame time).
    void update(float dt) override;
    /// Closes 8% of the gap to the ship's offset (or slides under the nearest enemy).
    void updatePosition(float dt);
    /// Stops firing and flies off the top.
    void onStageClear();
    /// Stops firing and fades out.
    void onGameOver();

    void fireRed(float dt);    ///< two red shots when something is on screen
    void fireBlue(float dt);   ///< a targeted beam at a random enemy
    void fireGreen(float dt);  ///< a green beam when something is on screen
    void fireYellow(float dt); ///< yellow beams on counts 11-17 of 0-31
    void firePink(float dt);   ///< five curving red shots

    /// The yellow drone's beam counter, 0-31 (process-wide).
    static ProcessWide<int> yellowCounter;

    float offsetX = 0.0f; ///< wanted place relative to the ship
    float offsetY = 0.0f;
    float flightTime = 0.0f; ///< seconds flown since the ship became ready
    _buddytype buddyType = BUDDY_RED;

  protected:
    Buddy() = default;
};
