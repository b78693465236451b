// Which of the game's bodies report contacts to each other and which push each other apart, taken
// from the bodies the enemies, bullets and ship really carry.
#include "CombatFixture.h"

#include "engine/physics/PhysicsBody.h"

#include <string>
#include <variant>

using namespace engine;

namespace {

/// One body of the game: the ship, an enemy kind or a bullet kind.
using Body = std::variant<std::monostate, _enemyid, _bullettype>;

// The report flag is checked from both sides, so the order of first and second does not matter for
// it. The push flag is checked only from first towards second, so swapping the bodies of a row
// changes what that check asks.
struct PairCase {
    const char* name;
    Body first, second;
    bool reported, pushed;
};

// The empty alternative of the variant stands for the ship, because a ship needs no kind here.
// bodyOf reaches it by ruling out the other two alternatives.
constexpr std::monostate kShip{};

const PairCase kPairCases[] = {
    {"enemy_and_ship_report", ENEMY_ROCK, kShip, true, false},
    {"enemy_and_ship_shot_report", ENEMY_TRI, BULLET_RED, true, false},
    {"enemy_and_ship_laser_report", ENEMY_DISK, BULLET_LASER_GREEN, true, false},
    {"boss_part_and_ship_shot_report", ENEMY_BOSS1_LEFT, BULLET_PLASMA, true, false},
    {"enemy_ignores_enemy_shots", ENEMY_TRI, BULLET_ENEMY, false, false},
    {"enemy_ignores_emp_wave", ENEMY_HOVER, BULLET_EMP_WAVE, false, false},
    {"enemies_push_each_other_silently", ENEMY_ROCK, ENEMY_TRI, false, true},
    {"hovering_kinds_pass_through_fliers", ENEMY_HOVER, ENEMY_ROCK, false, false},
    {"orb_pushes_enemies_silently", ENEMY_ORB, ENEMY_HOVER, false, true},
    {"orb_and_ship_report", ENEMY_ORB, kShip, true, false},
    {"orb_stops_ship_shots", ENEMY_ORB, BULLET_RED, true, false},
    {"orb_lets_ship_lasers_through", ENEMY_ORB, BULLET_LASER_WHITE, false, false},
    {"orb_stops_enemy_shots", ENEMY_ORB, BULLET_ENEMY, true, false},
    {"enemy_shot_and_ship_report", BULLET_ENEMY, kShip, true, false},
    {"enemy_laser_and_ship_report", BULLET_ENEMY_LASER, kShip, true, false},
    {"emp_wave_eats_enemy_shots", BULLET_EMP_WAVE, BULLET_ENEMY, true, false},
    {"emp_wave_eats_enemy_lasers", BULLET_EMP_WAVE, BULLET_ENEMY_LASER, true, false},
    {"ship_ignores_its_own_shots", BULLET_PLASMA, kShip, false, false},
    {"ship_shots_ignore_enemy_shots", BULLET_RED, BULLET_ENEMY, false, false},
};

class ContactPairs : public CombatFixture, public ::testing::WithParamInterface<PairCase> {
  protected:
    /// The body the game gives this kind of object.
    PhysicsBody* bodyOf(const Body& body) {
        // Objects are made afresh for each body asked for, at fixed places. The positions play no
        // part in the expectations, since the test asks the bodies directly and runs no frames
        // itself.
        if (std::holds_alternative<_enemyid>(body))
            return spawn(std::get<_enemyid>(body), {550, 900})->getPhysicsBody();
        if (std::holds_alternative<_bullettype>(body))
            return place(std::get<_bullettype>(body), {550, 600})->getPhysicsBody();
        return ship()->getPhysicsBody();
    }
};

TEST_P(ContactPairs, ReportAndPushAsTheGameIntends) {
    const PairCase& c = GetParam();
    PhysicsBody* first = bodyOf(c.first);
    PhysicsBody* second = bodyOf(c.second);
    // Both pointers are dereferenced below, so a kind without a body has to stop the test here. A
    // boss that still has its parts is such a kind, which is why the table uses a boss part
    // instead.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A contact has to look the same from either body, otherwise the outcome would depend on which
    // one is asked.
    EXPECT_EQ(first->reportsContactWith(*second), c.reported);
    EXPECT_EQ(second->reportsContactWith(*first), c.reported);
    EXPECT_EQ(first->pushesAgainst(*second), c.pushed);
}

INSTANTIATE_TEST_SUITE_P(Game, ContactPairs, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             // GoogleTest builds the test name from this string, so each row needs
                             // a unique, non-empty name made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
