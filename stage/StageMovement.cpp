// Spawn positions and movement paths of scripted objects.

#include "combat/Item.h"
#include "common/TuningManager.h"
#include "common/ZelkUtil.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "stage/StageManager.h"

#include <vector>

using namespace engine;

namespace {

// Spawn points above the screen lie this far past the top edge, and those below it this far under
// zero.
constexpr float kTopMargin = 150.0f;
constexpr float kEdgeInset = 20.0f;
// Every straight path covers this distance whatever the screen height, so its duration alone sets
// the pace. It must exceed the screen height plus kTopMargin, because the object is deleted as
// soon as the distance is covered.
constexpr float kTravel = 3000.0f;
constexpr int kItemColumns = 10;

Size visible() {
    return Director::getInstance().getVisibleSize();
}

ZelkUtil& util() {
    return ZelkUtil::getInstance();
}

// Belongs at the end of a sequence: CallFuncN hands over the node that ran the action, so a path
// need not know its object in advance.
Ptr<FiniteTimeAction> deleteStep() {
    return CallFuncN::create([](Node* node) { StageManager::getInstance()->deleteObjectCallback(node); });
}

Ptr<FiniteTimeAction> straightPath(float seconds, float dy) {
    return Sequence::create({MoveBy::create(seconds, Vec2(0.0f, dy)), deleteStep()});
}

// The side of the start decides the direction. On a screen 1000 wide, a start at 1010 moves by
// -1500 and ends at -490; a start exactly in the middle moves right.
Ptr<FiniteTimeAction> acrossPath(const Vec2& start) {
    double w = visible().width;
    double dx = start.x > w / 2.0 ? -1.5 * w : 1.5 * w;
    return Sequence::create({MoveBy::create(6.0f, Vec2(static_cast<float>(dx), 0.0f)), deleteStep()});
}

// Takes ten seconds and ends 100 below its start: from y = -150 it rises to 150, waits there, then
// sinks to -250.
Ptr<FiniteTimeAction> riseHoldSinkPath() {
    return Sequence::create({EaseOut(MoveBy::create(3.0f, Vec2(0.0f, 300.0f)), 2.0f), DelayTime::create(5.0f),
                             MoveBy::create(2.0f, Vec2(0.0f, -400.0f)), deleteStep()});
}

} // namespace

Vec2 StageManager::getPositionFromPositionID(_spawnid id) {
    Size size = visible();
    float w = size.width;
    float top = size.height + kTopMargin;
    switch (id) {
    case POS_ITEM_SLOT:
        return getFreeItemSlotPosition();
    case POS_TOP_RANDOM:
        return {w * util().randomFloat(), top};
    case POS_TOP_CENTER:
        return {w / 2.0f, top};
    case POS_TOP_LEFT_EDGE:
        return {kEdgeInset, top};
    case POS_TOP_RIGHT_EDGE:
        return {w - kEdgeInset, top};
    case POS_TOP_SIXTH_1:
        return {w / 6.0f, top};
    case POS_TOP_SIXTH_5:
        return {(w / 6.0f) * 5.0f, top};
    case POS_TOP_THIRD_1:
        return {w / 3.0f, top};
    case POS_TOP_THIRD_2:
        return {w / 3.0f + w / 3.0f, top};
    case POS_TOP_LEFT_RANDOM:
        return {w * util().randomFloat(0.05f, 0.45f), top};
    case POS_TOP_RIGHT_RANDOM:
        return {w * util().randomFloat(0.55f, 0.95f), top};
    // Only 10 units outside the screen, on either side; acrossPath then reads this x and sends the
    // object over to the other side.
    case POS_SIDE_RANDOM: {
        float x = util().yesWithPercent(50.0f) ? -10.0f : w + 10.0f;
        return {x, size.height * util().randomFloat(0.5f, 0.9f)};
    }
    case POS_SCREEN_CENTER:
        return {w / 2.0f, size.height / 2.0f};
    case POS_BELOW_RANDOM:
        return {w * util().randomFloat(), -kTopMargin};
    default:
        return {w / 2.0f, size.height};
    }
}

Vec2 StageManager::getFreeItemSlotPosition() {
    Size size = visible();
    float top = size.height + kTopMargin;
    std::vector<Vec2> all;
    std::vector<Vec2> free;
    for (int k = 1; k <= kItemColumns; ++k) {
        // Ten columns at elevenths of the width leave the same gap at both edges as between
        // neighbours, so the divisor has to stay one above kItemColumns.
        Vec2 column(static_cast<float>(k) * (size.width / 11.0f), top);
        all.push_back(column);
        bool taken = false;
        // A distance is never negative, so an item blocks its column only while it stands exactly
        // on the spawn point.
        for (const Ptr<Item>& item : items) taken = taken || item->getPosition().distance(column) <= 0.0f;
        if (!taken) free.push_back(column);
    }
    // With all ten columns taken, the item shares one of them, chosen uniformly like a free one.
    return util().pickOne(free.empty() ? all : free);
}

// Only MOVE_ACROSS uses `position`; the other paths are relative. An id without a path gives null,
// which callers must test before running it.
Ptr<FiniteTimeAction> StageManager::getMovementFromMovementID(const Vec2& position, _moveid id) {
    switch (id) {
    case MOVE_DOWN_7S:
    case MOVE_DOWN_5S:
    case MOVE_DOWN_2S:
    case MOVE_DOWN_9S:
    case MOVE_DOWN_30S:
    case MOVE_DOWN_15S:
    case MOVE_DOWN_10_14S:
    case MOVE_DOWN_6_8S:
    case MOVE_DOWN_RUSH:
    case MOVE_DOWN_ITEM:
    case MOVE_DOWN_8_11S:
        // The looked-up value serves as a duration in seconds, so a larger one means a slower
        // fall: 5 gives 600 units per second.
        return straightPath(TuningManager::getInstance().getSpeedFromMoveId(id), -kTravel);
    case MOVE_UP_26S:
        return straightPath(TuningManager::getInstance().getSpeedFromMoveId(id), kTravel);
    case MOVE_HOLD:
        return Sequence::create({DelayTime::create(600.0f), deleteStep()});
    case MOVE_ACROSS:
        return acrossPath(position);
    case MOVE_RISE_HOLD_SINK:
        return riseHoldSinkPath();
    default:
        return nullptr;
    }
}
