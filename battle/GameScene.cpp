/*
 * Sets up and runs the battle layer: creation within a physics scene, listeners, the ship's entry
 * and the per-frame step. createScene builds the layer, whose init reads the settings, lays out
 * scenery and HUD, registers input and game events and starts the stage, so the run is already
 * going when the scene is returned. Each running frame then steers, advances sound, bullets, stage
 * and ship, and refreshes the HUD. Game events arrive through the dispatcher and are passed on to
 * the layer's handlers.
 */
#include "battle/GameScene.h"

#include "combat/Buddy.h"
#include "combat/BulletManager.h"
#include "combat/Player.h"
#include "common/DevManager.h"
#include "common/GameEvents.h"
#include "common/SoundManager.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/Settings.h"
#include "platform/PlatformBridge.h"
#include "progress/StoredKeys.h"
#include "stage/StageManager.h"

using namespace engine;

namespace {

constexpr int kListenerPriority = 1;

} // namespace

ProcessWide<Vec2> GameScene::previousTapPoint{Vec2()};

Ptr<Scene> GameScene::createScene() {
    Ptr<Scene> scene = Scene::createWithPhysics();
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity(Vec2(0.0f, GRAVITY_Y));
    if (DevManager::getInstance().debugDraw()) world->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_ALL);
    Ptr<GameScene> layer = create();
    if (!layer) return nullptr;
    layer->setTag(BattleContext::TAG_GAME_LAYER);
    // init has already run inside create, so physicsWorld is still null throughout init and the
    // stage start; code called from there cannot use it.
    layer->physicsWorld = world;
    scene->addChild(layer);
    return scene;
}

Ptr<GameScene> GameScene::create() {
    Ptr<GameScene> layer(new GameScene());
    if (!layer->init()) return nullptr;
    return layer;
}

// The cast also gives null when the layer found is of another class, so callers have to check the
// result.
GameScene* GameScene::of(const Scene* scene) {
    return dynamic_cast<GameScene*>(BattleContext::layerOf(scene));
}

GameScene::~GameScene() {
    removeFixedListeners();
}

void GameScene::cleanup() {
    removeFixedListeners();
    Layer::cleanup();
}

// Runs from cleanup and again from the destructor. Clearing the list makes the second call do
// nothing, and the isRegistered test skips listeners the dispatcher has already dropped.
void GameScene::removeFixedListeners() {
    for (const Ptr<EventListener>& listener : fixedListeners) {
        if (listener->isRegistered())
            Director::getInstance().getEventDispatcher().removeEventListener(listener);
    }
    fixedListeners.clear();
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    steeringDelta = Vec2();
    fingersDown = 0;
    lastTapTime = getTimeTick();
    shownSpecialCountdown = 0;
    shownEndlessScore = 0;
    Settings& settings = Settings::getInstance();
    highSensitivity = settings.getBool(keys::DataHighSensitivity);
    autoFireOn = settings.getBool(keys::DataAutoFireOn);
    initBackground();
    initStars();
    initHud();
    initEventListener();
    enableKeyEvents();
    // Comes after the HUD is built: the stage receives this layer as its host, and getTopBgHeight
    // would answer 0 if asked before the top bar exists.
    switchToGameRunning();
    scheduleUpdate();
    // Auto-fire counts as one finger that never lifts, so the count starts at 1. The call below is
    // made for 0 too, which gives the ship and the weapon HUD a defined starting state.
    if (autoFireOn) fingersDown = 1;
    onTapCountChange(fingersDown);
    sendScreenName();
    return true;
}

// Two kinds of registration are used. The contact listener is tied to this node by scene-graph
// priority; the touch and custom listeners have a fixed priority and capture `this`, so each must
// also go into fixedListeners, or it could fire after the layer is gone.
void GameScene::initEventListener() {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    Ptr<EventListenerTouchAllAtOnce> touch = EventListenerTouchAllAtOnce::create();
    touch->onTouchesBegan = [this](const TouchList& touches) { onTouchesBegan(touches); };
    touch->onTouchesMoved = [this](const TouchList& touches) { onTouchesMoved(touches); };
    touch->onTouchesEnded = [this](const TouchList& touches) { onTouchesEnded(touches); };
    dispatcher.addEventListenerWithFixedPriority(touch, kListenerPriority);
    fixedListeners.push_back(touch);

    Ptr<EventListenerPhysicsContact> contact = EventListenerPhysicsContact::create();
    contact->onContactBegin = [this](PhysicsContact& c) { return onContactBegin(c); };
    dispatcher.addEventListenerWithSceneGraphPriority(contact, this);

    struct Custom {
        const char* name;
        void (*handle)(GameScene&, intptr_t);
    };
    // Lambdas without captures convert to plain function pointers, which keeps the table
    // constexpr. The event's integer payload is used only by the enemy-dead and life-change rows.
    // A new game event needs just another row here.
    static constexpr Custom kCustom[] = {
        {game_events::kEnterBackground, [](GameScene& s, intptr_t) { s.onGameEnterBackground(); }},
        {game_events::kGameOver, [](GameScene& s, intptr_t) { s.onGameOver(); }},
        {game_events::kStageClear, [](GameScene& s, intptr_t) { s.onStageClear(); }},
        {game_events::kEnemyDead, [](GameScene& s, intptr_t d) { s.onEnemyDead(static_cast<int>(d)); }},
        {game_events::kLifeChange,
         [](GameScene& s, intptr_t d) { s.onPlayerLifeChange(static_cast<int>(d)); }},
    };
    for (const Custom& entry : kCustom) {
        auto handle = entry.handle;
        Ptr<EventListenerCustom> listener = EventListenerCustom::create(
            entry.name, [this, handle](EventCustom& e) { handle(*this, e.data); });
        dispatcher.addEventListenerWithFixedPriority(listener, kListenerPriority);
        fixedListeners.push_back(listener);
    }
}

void GameScene::enableKeyEvents() {
    Ptr<EventListenerKeyboard> keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code) { onKeyReleased(code); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

void GameScene::sendScreenName() {
    bool infinity = StageManager::getInstance()->currentPlanet == PLANET_INFINITY;
    PlatformBridge::getInstance().setScreenName(infinity ? PlatformBridge::kScreenInfinity
                                                         : PlatformBridge::kScreenConquest);
}

void GameScene::update(float dt) {
    if (state == GAME_STATE_RUNNING) updateGameRunning(dt);
}

// Steering comes first, so bullets, stage and ship all work with this frame's movement.
// elapsedTime grows only here and therefore stands still once the state leaves GAME_STATE_RUNNING.
void GameScene::updateGameRunning(float dt) {
    elapsedTime += dt;
    steerShip();
    SoundManager::getInstance().update(dt);
    BulletManager::getInstance().update(dt);
    StageManager::getInstance()->update(dt);
    // The stage step may have ended the run (stage clear); the ship and HUD still take this frame.
    if (Player* ship = Player::getInstance()) ship->update(dt);
    updateHudTimerBar();
    if (StageManager::getInstance()->currentPlanet == PLANET_INFINITY) updateEndlessLabels();
    updateSpecialButton(dt);
}

// The state is set and the ship added before the stage starts, so the stage script finds a running
// battle with its ship in place.
void GameScene::switchToGameRunning() {
    state = GAME_STATE_RUNNING;
    addPlayerShip();
    StageManager::getInstance()->start(this);
}

void GameScene::addPlayerShip() {
    Player* ship = Player::getInstance();
    // A ship that already has a parent is left alone, since a node can hang under only one parent.
    if (ship == nullptr || ship->getParent() != nullptr) return;
    addChild(ship, ship->getLocalZOrder());
    // Ghost and buddy become children of the layer beside the ship, not of the ship itself, each
    // with its own z order.
    if (ship->setGhostShip() && ship->ghostShip) addChild(ship->ghostShip, ship->ghostShip->getLocalZOrder());
    if (ship->buddy) addChild(ship->buddy, ship->buddy->getLocalZOrder());
    // Centred and 100 units below the lower edge: the ship waits out of sight until
    // onEnterTransitionDidFinish tells it that the scene is fully shown.
    ship->setPosition(Director::getInstance().getVisibleSize().width * 0.5f, -100.0f);
}

// The tick wraps after about 49.7 days. Unsigned subtraction still gives the right gap: from
// 4294967290 to 5 is 11 ms, whereas a direct "greater than" test would fail there.
uint32_t GameScene::getTimeTick() {
    // Milliseconds reduced modulo 2^32: unsigned arithmetic wraps with a defined result.
    return static_cast<uint32_t>(Clock::nowMicros() / 1000u);
}

float GameScene::getTopBgHeight() {
    Node* bar = getChildByTag(TAG_TOP_BAR);
    return bar != nullptr ? bar->getBoundingBox().size.height : 0.0f;
}

float GameScene::getSpecialButtonYPosition() {
    Node* icon = getChildByTag(TAG_SP_ICON);
    return icon != nullptr ? icon->getPositionY() : 0.0f;
}

void GameScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (Player* ship = Player::getInstance()) ship->onPlayerAddedToGameScene();
}

void GameScene::onKeyReleased(KeyCode code) {
    if (code == KeyCode::Back) Director::getInstance().end();
}

// The count is assigned, not reduced, so fingers that were down when the app left the screen do
// not keep the ship firing.
void GameScene::onGameEnterBackground() {
    fingersDown = autoFireOn ? 1 : 0;
    onTapCountChange(fingersDown);
}

void GameScene::onPlayerLifeChange(int lives) {
    setLifeCount(lives);
}

void GameScene::onEnemyDead(int strength) {
    shakeScreen(strength);
}
