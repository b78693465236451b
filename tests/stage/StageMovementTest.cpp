// Spawn positions, item columns and movement paths.

#include "StageFixture.h"

namespace {

using engine::Vec2;

// Covers where things appear and how they travel. Some tests turn position ids into points and
// compare these with the screen size, while others start a movement path on a node and advance
// frames until its end point can be read. Item slots also depend on manager->items, since the
// positions of the items listed there decide which columns are taken. The last test has no path at
// all and lets physics move the body.
class StageMovementTest : public StageFixture {
  protected:
    /// A plain node in the layer running the path of `id` from `start`.
    engine::Ptr<engine::Node> runPath(_moveid id, const Vec2& start) {
        engine::Ptr<engine::Node> node = engine::Node::create();
        node->setPosition(start);
        layer->addChild(node);
        // The start point is passed in because a path may depend on it: MOVE_ACROSS picks its
        // direction from the side on which it begins.
        engine::Ptr<engine::FiniteTimeAction> path = manager->getMovementFromMovementID(start, id);
        // A missing path is reported here, and the node is still returned without an action, so
        // the caller's position checks can run on.
        EXPECT_TRUE(path);
        if (path) node->runAction(path);
        return node;
    }
};

// The expected point for one position id, given relative to the screen's width and height so that
// the table holds for any screen size.
struct FixedPosition {
    _spawnid id;
    float x; // times w, plus xOffset
    float xOffset;
    float yOffset; // y = h + yOffset
};

TEST_F(StageMovementTest, FixedPositionsLieOnTheTopSpawnLine) {
    // The last two ids are cast from plain numbers and show the fallback: the middle of the top
    // edge at y = h exactly, not 150 above it like the others.
    const FixedPosition kFixed[] = {
        {POS_TOP_CENTER, 0.5f, 0, 150},          {POS_TOP_LEFT_EDGE, 0, 20, 150},
        {POS_TOP_RIGHT_EDGE, 1, -20, 150},       {POS_TOP_SIXTH_1, 1.0f / 6, 0, 150},
        {POS_TOP_SIXTH_5, 5.0f / 6, 0, 150},     {POS_TOP_THIRD_1, 1.0f / 3, 0, 150},
        {POS_TOP_THIRD_2, 2.0f / 3, 0, 150},     {static_cast<_spawnid>(14), 0.5f, 0, 0},
        {static_cast<_spawnid>(-3), 0.5f, 0, 0},
    };
    for (const FixedPosition& c : kFixed) {
        Vec2 at = manager->getPositionFromPositionID(c.id);
        // x gets a tolerance because thirds and sixths of the width are rounded; y is a plain sum.
        EXPECT_NEAR(at.x, width() * c.x + c.xOffset, 0.01f) << c.id;
        EXPECT_FLOAT_EQ(at.y, height() + c.yOffset) << c.id;
    }
    Vec2 centre = manager->getPositionFromPositionID(POS_SCREEN_CENTER);
    EXPECT_FLOAT_EQ(centre.y, height() / 2);
}

TEST_F(StageMovementTest, RandomPositionsStayInsideTheirRanges) {
    for (int i = 0; i < 200; ++i) {
        Vec2 left = manager->getPositionFromPositionID(POS_TOP_LEFT_RANDOM);
        // The left band covers 5 to 45 % of the width and the right band 55 to 95 %, so neither
        // reaches the middle tenth. The 0.01 absorbs float rounding at the ends.
        EXPECT_GE(left.x, width() * 0.05f - 0.01f);
        EXPECT_LE(left.x, width() * 0.45f + 0.01f);
        Vec2 right = manager->getPositionFromPositionID(POS_TOP_RIGHT_RANDOM);
        EXPECT_GE(right.x, width() * 0.55f - 0.01f);
        EXPECT_LE(right.x, width() * 0.95f + 0.01f);
        Vec2 side = manager->getPositionFromPositionID(POS_SIDE_RANDOM);
        // Side spawns have just two possible x values, 10 units outside either edge; only y is
        // drawn from a range.
        EXPECT_TRUE(side.x == -10.0f || side.x == width() + 10.0f) << side.x;
        EXPECT_GE(side.y, height() * 0.5f - 0.01f);
        EXPECT_LE(side.y, height() * 0.9f + 0.01f);
        EXPECT_FLOAT_EQ(manager->getPositionFromPositionID(POS_BELOW_RANDOM).y, -150.0f);
    }
}

TEST_F(StageMovementTest, ItemSlotsAvoidTakenColumnsAndShareOneWhenAllAreTaken) {
    // Eleven steps across the width give ten columns, k = 1 to 10, with a full step left free at
    // each edge.
    auto column = [this](int k) { return Vec2(k * (width() / 11), height() + 150); };
    for (int k = 1; k <= 9; ++k) {
        engine::Ptr<Item> item = Item::create(ITEM_RED);
        item->setPosition(column(k));
        // Being in manager->items is enough to take a column; the item is not added to the layer
        // here.
        manager->items.emplace_back(item);
    }
    // Columns 1 to 9 are taken, so the random choice has a single outcome left and can be compared
    // exactly.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(manager->getPositionFromPositionID(POS_ITEM_SLOT), column(10));
    engine::Ptr<Item> last = Item::create(ITEM_RED);
    last->setPosition(column(10));
    manager->items.emplace_back(last);
    for (int i = 0; i < 20; ++i) {
        Vec2 at = manager->getPositionFromPositionID(POS_ITEM_SLOT);
        // Dividing by the step turns x back into a column number. With all ten taken the slot may
        // be shared, but it must still be a whole column from 1 to 10.
        float k = at.x / (width() / 11);
        EXPECT_NEAR(k, std::round(k), 1e-3f);
        EXPECT_GE(std::round(k), 1.0f);
        EXPECT_LE(std::round(k), 10.0f);
        EXPECT_FLOAT_EQ(at.y, height() + 150);
    }
}

TEST_F(StageMovementTest, TwoItemsDueInTheSameFrameLandInTwoColumns) {
    // Both entries are due at 0 s, and the marker at 50 s keeps the wave open while the two frames
    // run.
    useScript({ObjectSpawn(SPAWN_ITEM, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 1, 1),
               ObjectSpawn(SPAWN_ITEM, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 1, 1),
               ObjectSpawn(SPAWN_MANUAL, CALLBACK_WAVE_END, 50)});
    // Two independent picks from ten columns would differ nine times out of ten anyway, so a
    // single run would prove little.
    for (int run = 0; run < 10; ++run) {
        // Items left from the previous run would take up columns and spoil the count of two.
        manager->items.clear();
        manager->start(layer);
        frames(2); // actions started between frames first advance in the second
        ASSERT_EQ(manager->items.size(), 2u);
        EXPECT_NE(manager->items[0]->getPositionX(), manager->items[1]->getPositionX());
        // Ends this run's schedule, so that it does not go on spawning beside the one started
        // next.
        layer->stopAllActions();
    }
}

TEST_F(StageMovementTest, AcrossMovesTowardTheFarSide) {
    // The exact centre counts as the left half and moves right, while one unit further right moves
    // left. Both cover 1.5 screen widths in 6 s.
    engine::Ptr<engine::Node> fromCentre = runPath(MOVE_ACROSS, Vec2(width() / 2, 300));
    engine::Ptr<engine::Node> fromRight = runPath(MOVE_ACROSS, Vec2(width() / 2 + 1, 300));
    frames(6 * 60 + 1);
    EXPECT_NEAR(fromCentre->getPositionX(), width() / 2 + 1.5f * width(), 0.5f);
    EXPECT_NEAR(fromRight->getPositionX(), width() / 2 + 1 - 1.5f * width(), 0.5f);
}

TEST_F(StageMovementTest, StraightPathsTravel3000InTheirDuration) {
    engine::Ptr<engine::Node> down = runPath(MOVE_DOWN_5S, Vec2(100, 1000));
    engine::Ptr<engine::Node> up = runPath(MOVE_UP_26S, Vec2(100, 0));
    frames(5 * 60 + 1); // paths started between frames first advance in the second
    EXPECT_NEAR(down->getPositionY(), -2000.0f, 0.5f);
    // Together with the frames above this makes 26 * 60 + 1, the full length of the slower path.
    // Both paths cover 3000 units, so only their speed differs.
    frames(21 * 60);
    EXPECT_NEAR(up->getPositionY(), 3000.0f, 0.5f);
    // MOVE_NONE and an unknown id both give a null path, so a caller has to test the result before
    // running it.
    EXPECT_FALSE(manager->getMovementFromMovementID(Vec2(), MOVE_NONE));
    EXPECT_FALSE(manager->getMovementFromMovementID(Vec2(), static_cast<_moveid>(16)));
}

TEST_F(StageMovementTest, HoldKeepsAnItemStillFor600sThenDeletesIt) {
    // This pointer keeps the item alive after the manager drops it, so its parent can still be
    // read at the end.
    engine::Ptr<Item> item = Item::create(ITEM_GREEN);
    Vec2 at(width() / 2, height() / 2);
    item->setPosition(at);
    item->runAction(manager->getMovementFromMovementID(at, MOVE_HOLD));
    layer->addChild(item);
    manager->items.emplace_back(item);
    // Stops one second short of the 600 s hold; the 61 s below then carry it past the end, where
    // the item leaves both the list and the layer.
    frames(599 * 60);
    EXPECT_EQ(item->getPosition(), at);
    EXPECT_EQ(manager->items.size(), 1u);
    frames(61 * 60);
    EXPECT_TRUE(manager->items.empty());
    EXPECT_EQ(item->getParent(), nullptr);
}

TEST_F(StageMovementTest, RiseHoldSinkRisesWaitsAndSinks) {
    engine::Ptr<engine::Node> node = runPath(MOVE_RISE_HOLD_SINK, Vec2(100, 500));
    // The path climbs 300 units in 3 s, from 500 to 800, holds for 5 s, and is 400 units lower
    // after 2 s more.
    frames(3 * 60 + 1);
    EXPECT_NEAR(node->getPositionY(), 800.0f, 0.5f);
    frames(5 * 60);
    EXPECT_NEAR(node->getPositionY(), 800.0f, 0.5f);
    frames(2 * 60);
    EXPECT_NEAR(node->getPositionY(), 400.0f, 0.5f);
}

TEST_F(StageMovementTest, ARockFallsUnderTheBattlesGravity) {
    // A dynamic body with no path falls d = g t^2 / 2: about 15 units in the first second at 30.
    Enemy* rock = placeEnemy(ENEMY_ROCK, Vec2(300, 700));
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(rock->getPhysicsBody(), nullptr);
    frames(61);
    float fallen = 700.0f - rock->getPositionY();
    // The physics world moves in steps, so the sum differs a little from the formula; the band
    // from 13 to 18 leaves room for that.
    EXPECT_GT(fallen, 13.0f);
    EXPECT_LT(fallen, 18.0f);
}

} // namespace
