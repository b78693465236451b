#include "app/desktop/DesktopControls.h"

#include "app/desktop/FocusNavigator.h"

#include "battle/GameScene.h"
#include "combat/Player.h"
#include "common/Enums.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "menu/MenuScene.h"
#include "platform/LeaderboardOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine;

namespace {

/// Ahead of every listener, and it lets every touch through: it only watches.
constexpr int kMonitorPriority = -300;

// Left, right, up, down: the index order shared by held_, padHeld_ and the offset of an action
// from DesktopAction::Left.
const std::array<Vec2, 4> kDirections{Vec2(-1, 0), Vec2(1, 0), Vec2(0, 1), Vec2(0, -1)};

Vec2 worldPosition(const Node& node) {
    Node* parent = node.getParent();
    return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

Vec2 centre(const Rect& box) {
    return {box.getMidX(), box.getMidY()};
}

MenuScene* runningMenu() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (const Ptr<Node>& child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<MenuScene*>(child.get())) return menu;
    }
    return nullptr;
}

} // namespace

DesktopControls::DesktopControls() {
    monitor_ = EventListenerTouchAllAtOnce::create();
    monitor_->onTouchesBegan = [this](const TouchList& touches) {
        if (touches.empty()) return;
        lastBeganMicros_ = Clock::nowMicros();
        lastBeganAt_ = touches.back()->getLocation();
        anyBegan_ = true;
        // The mouse or a real finger took over from the keys.
        int id = touches.back()->getId();
        if (id != kSteerFinger && id != kTapFinger) focusShown_ = false, pointerLast_ = true;
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(monitor_,
                                                                                   kMonitorPriority);
}

DesktopControls::~DesktopControls() {
    Director::getInstance().getEventDispatcher().removeEventListener(monitor_);
}

// A battle in any state but running counts as none, so the pointer and its taps take over there.
GameScene* DesktopControls::runningBattle() {
    GameScene* battle = GameScene::of(Director::getInstance().getRunningScene());
    return battle && battle->state == GAME_STATE_RUNNING ? battle : nullptr;
}

void DesktopControls::onAction(DesktopAction action, bool down, bool shift) {
    if (down) pointerLast_ = false;
    switch (action) {
    case DesktopAction::Left:
    case DesktopAction::Right:
    case DesktopAction::Up:
    case DesktopAction::Down:
        direction(action, down, shift);
        break;
    case DesktopAction::Fire:
        fireHeld_ = down;
        if (down && !runningBattle()) tapFocus();
        break;
    case DesktopAction::Special:
        if (GameScene* battle = runningBattle(); battle && down) tapSpecial(*battle);
        break;
    case DesktopAction::Warp:
        warpHeld_ = down;
        break;
    case DesktopAction::Back:
        if (down && !runningBattle()) tapBackArrow();
        break;
    default:
        break;
    }
}

void DesktopControls::direction(DesktopAction action, bool down, bool shift) {
    int index = int(action) - int(DesktopAction::Left);
    if (down && (shift || warpHeld_) && runningBattle()) {
        // A warp is its own gesture: the direction is not held for steering.
        warp(kDirections[size_t(index)]);
        return;
    }
    held_[index] = down;
    if (down && !runningBattle()) moveFocus(kDirections[size_t(index)]);
}

void DesktopControls::onPadButton(PadButton button, bool down) {
    if (down) pointerLast_ = false;
    switch (button) {
    case PadButton::A:
        onAction(DesktopAction::Fire, down, false);
        break;
    case PadButton::B:
        if (!down) break;
        if (runningBattle()) {
            Vec2 d = heldDirection();
            warp(d.x == 0.0f && d.y == 0.0f ? Vec2(0, 1) : d);
        } else {
            tapBackArrow();
        }
        break;
    case PadButton::X:
        onAction(DesktopAction::Special, down, false);
        break;
    case PadButton::DpadLeft:
    case PadButton::DpadRight:
    case PadButton::DpadUp:
    case PadButton::DpadDown: {
        size_t index = button == PadButton::DpadLeft    ? 0
                       : button == PadButton::DpadRight ? 1
                       : button == PadButton::DpadUp    ? 2
                                                        : 3;
        padHeld_[index] = down;
        if (down && !runningBattle()) moveFocus(kDirections[index]);
        break;
    }
    default:
        break;
    }
}

void DesktopControls::onStick(PadAxis axis, float value) {
    const Vec2 before = stick_;
    if (std::fabs(value) >= kStickDeadZone) pointerLast_ = false;
    float v = std::fabs(value) < kStickDeadZone ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    // Pads report down as positive; the scene's y grows upward.
    if (axis == PadAxis::LeftX) stick_.x = v;
    if (axis == PadAxis::LeftY) stick_.y = -v;
    if (!runningBattle()) stickFocus(before);
}

// The stick moves the focus once as it is pushed out past kStickFocusPush along its main axis.
void DesktopControls::stickFocus(const Vec2& before) {
    auto pushed = [](const Vec2& stick) {
        return std::max(std::fabs(stick.x), std::fabs(stick.y)) >= kStickFocusPush;
    };
    if (pushed(before) || !pushed(stick_)) return;
    bool sideways = std::fabs(stick_.x) >= std::fabs(stick_.y);
    moveFocus(sideways ? Vec2(stick_.x > 0 ? 1.0f : -1.0f, 0) : Vec2(0, stick_.y > 0 ? 1.0f : -1.0f));
}

void DesktopControls::onPointerMoved() {
    focusShown_ = false;
    pointerLast_ = true;
    ring_.hide();
}

// Keys and d-pad win over the stick. Left with up gives (-1, 1), scaled to about (-0.71, 0.71), so
// diagonals are no faster. Left with right cancels to zero, and the stick then decides. The stick
// keeps its strength up to length 1: (0.5, 0) is half speed, while (1, 1) is cut to length 1.
Vec2 DesktopControls::heldDirection() const {
    Vec2 keys;
    for (size_t i = 0; i < 4; ++i) {
        if (held_[i] || padHeld_[i]) keys = keys + kDirections[i];
    }
    float length = keys.length();
    if (length > 0.0f) return keys / length;
    return stick_.length() > 1.0f ? stick_ / stick_.length() : stick_;
}

void DesktopControls::update(float seconds) {
    // A new menu scene and the menu's start of a run remove every listener, this one too.
    if (!monitor_->isRegistered())
        Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(monitor_,
                                                                                       kMonitorPriority);
    Vec2 direction = heldDirection();
    if (GameScene* battle = runningBattle()) {
        ring_.hide();
        updateBattle(*battle, direction, seconds);
        return;
    }
    if (fingerDown_) lift();
    pendingWarp_.reset();
    updateMenuFocus();
}

void DesktopControls::updateBattle(GameScene&, const Vec2& direction, float seconds) {
    // Gives a warp held back on an earlier frame another chance.
    runPendingWarp();
    bool moving = direction.x != 0.0f || direction.y != 0.0f;
    // Fire alone keeps the finger down without moving it; a direction alone also lands it.
    bool wanted = moving || fireHeld_;
    if (wanted && !fingerDown_) land();
    if (!wanted && fingerDown_) lift();
    if (!fingerDown_ || !moving) return;
    // Unlike the pointer, the finger is not clamped to the visible area, so a long hold keeps
    // producing moves.
    finger_ = finger_ + direction * (kFingerSpeed * seconds);
    touches_.dispatch(EventDispatcher::TOUCH_MOVED, {{kSteerFinger, finger_}});
}

namespace {

std::vector<MenuScene::TapTarget> menuTargets() {
    MenuScene* menu = runningMenu();
    if (!menu) return {};
    // The leaderboard overlay's buttons, while it shows any, stand in for the page's under it.
    std::vector<MenuScene::TapTarget> overlay;
    for (const LeaderboardOverlay::Button& button : LeaderboardOverlay::openButtons())
        overlay.push_back({button.tag, button.box});
    return overlay.empty() ? menu->getTapTargets() : overlay;
}

/// The index of `tag` among the targets, or 0 (the page's first control) when it is not there.
size_t indexOf(const std::vector<MenuScene::TapTarget>& targets, int tag) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].tag == tag) return i;
    return 0;
}

bool holds(const std::vector<MenuScene::TapTarget>& targets, int tag) {
    return std::any_of(targets.begin(), targets.end(), [tag](const auto& t) { return t.tag == tag; });
}

} // namespace

// The page's controls are read again every loop: pages change, planets rise into their grid and
// bonus buttons go once taken, and the focus follows onto a control that is still shown.
void DesktopControls::updateMenuFocus() {
    const std::vector<MenuScene::TapTarget> targets = menuTargets();
    if (targets.empty()) {
        focusTag_ = -1;
        focusChosen_ = false;
        ring_.hide();
        return;
    }
    if (!holds(targets, focusTag_)) focusChosen_ = false;
    // Until a key moves it the focus is the page's first control, so one that shows up later and goes
    // first (the boards' daily challenge, once the service answers) takes it: Enter presses it.
    if (!focusChosen_) focusTag_ = targets.front().tag;
    if (focusShown_)
        ring_.showAround(targets[indexOf(targets, focusTag_)].box);
    else
        ring_.hide();
}

// The first press after the mouse only shows where the focus is; later ones move it.
void DesktopControls::moveFocus(const Vec2& direction) {
    const std::vector<MenuScene::TapTarget> targets = menuTargets();
    if (targets.empty()) return;
    bool wasShown = focusShown_ && holds(targets, focusTag_);
    focusShown_ = true;
    if (!holds(targets, focusTag_)) focusTag_ = targets.front().tag;
    if (wasShown) {
        std::vector<Rect> boxes;
        for (const MenuScene::TapTarget& target : targets) boxes.push_back(target.box);
        if (auto next = FocusNavigator::next(boxes, indexOf(targets, focusTag_), direction)) {
            focusTag_ = targets[*next].tag;
            focusChosen_ = true;
        }
    }
    updateMenuFocus();
}

void DesktopControls::tapFocus() {
    const std::vector<MenuScene::TapTarget> targets = menuTargets();
    if (targets.empty()) {
        Size visible = Director::getInstance().getVisibleSize();
        tap(Vec2(0.5f * visible.width, 0.5f * visible.height));
        return;
    }
    if (!holds(targets, focusTag_)) focusTag_ = targets.front().tag;
    focusShown_ = true;
    tap(centre(targets[indexOf(targets, focusTag_)].box));
    updateMenuFocus();
}

// Both limits must be met: a touch that is recent but far off, or near but old, does not count.
// anyBegan_ keeps the initial time and place from being taken for a touch.
bool DesktopControls::landsTooClose(const Vec2& at) const {
    return anyBegan_ && Clock::nowMicros() - lastBeganMicros_ < kLandingWindowMicros &&
           at.distance(lastBeganAt_) < kLandingGap;
}

// The steering finger lands in the middle of the field, or on another spot when a touch began
// close by a moment ago (landing there could make a double tap).
void DesktopControls::land() {
    Size visible = Director::getInstance().getVisibleSize();
    const std::array<Vec2, 3> spots{Vec2(0.5f * visible.width, 0.35f * visible.height),
                                    Vec2(0.5f * visible.width, 0.6f * visible.height),
                                    Vec2(0.25f * visible.width, 0.48f * visible.height)};
    // Used when every spot is refused, so the finger lands in any case.
    finger_ = spots[0];
    for (const Vec2& spot : spots) {
        if (landsTooClose(spot)) continue;
        finger_ = spot;
        break;
    }
    fingerDown_ = true;
    touches_.dispatch(EventDispatcher::TOUCH_BEGAN, {{kSteerFinger, finger_}});
}

void DesktopControls::lift() {
    fingerDown_ = false;
    touches_.dispatch(EventDispatcher::TOUCH_ENDED, {{kSteerFinger, finger_}});
}

// Begins and ends at one point within the call, under its own finger id, so a steering finger that
// is down stays down.
void DesktopControls::tap(const Vec2& at) {
    touches_.dispatch(EventDispatcher::TOUCH_BEGAN, {{kTapFinger, at}});
    touches_.dispatch(EventDispatcher::TOUCH_ENDED, {{kTapFinger, at}});
}

void DesktopControls::tapSpecial(GameScene& battle) {
    Node* ring = battle.getChildByTag(GameScene::TAG_SP_CIRCLE);
    if (ring) tap(worldPosition(*ring));
}

// Two quick taps at one point a fixed distance from the ship, clamped to the field below the top bar.
void DesktopControls::warp(const Vec2& direction) {
    Player* ship = Player::getInstance();
    GameScene* battle = runningBattle();
    // A ship without a parent is not in the scene, so its position gives no usable point on the
    // screen.
    if (!ship || !battle || !ship->getParent()) return;
    Size visible = Director::getInstance().getVisibleSize();
    Node* topBar = battle->getChildByTag(GameScene::TAG_TOP_BAR);
    float top = visible.height - (topBar ? topBar->getBoundingBox().size.height : 0.0f) - kWarpMargin;
    Vec2 target = worldPosition(*ship) + direction * kWarpDistance;
    target.x = std::clamp(target.x, kWarpMargin, visible.width - kWarpMargin);
    // std::clamp needs its upper bound to be no lower than the lower one; the max guarantees that
    // even when a tall top bar leaves no room.
    target.y = std::clamp(target.y, kWarpMargin, std::max(kWarpMargin, top));
    // Replaces a warp that is still waiting, so at most one is ever pending. It goes out at once
    // unless a touch began close by a moment ago.
    pendingWarp_ = target;
    runPendingWarp();
}

// The first of the two taps must not itself complete a double tap with an earlier touch, or the
// warp would count twice: it waits until that touch is far enough away in time or place.
void DesktopControls::runPendingWarp() {
    if (!pendingWarp_ || landsTooClose(*pendingWarp_)) return;
    // Copied out and cleared before tapping, so the same warp is not sent again on the next frame.
    Vec2 target = *pendingWarp_;
    pendingWarp_.reset();
    tap(target);
    tap(target);
}

// Only a page that shows the back arrow answers back; the front page keeps other buttons where the
// arrow would be.
void DesktopControls::tapBackArrow() {
    MenuScene* menu = runningMenu();
    if (menu && !LeaderboardOverlay::openButtons().empty()) {
        // The overlay hears back as the phone's back key, which closes it.
        EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
        dispatcher.dispatchKey(KeyCode::Back, true);
        dispatcher.dispatchKey(KeyCode::Back, false);
        return;
    }
    if (!menu || !menu->showsBackArrow()) return;
    for (const MenuScene::TapTarget& target : menu->getTapTargets())
        if (target.tag == MenuScene::TAG_BACK) tap(centre(target.box));
}

void DesktopControls::releaseAll() {
    for (bool& h : held_) h = false;
    for (bool& h : padHeld_) h = false;
    stick_ = Vec2();
    fireHeld_ = warpHeld_ = false;
    pendingWarp_.reset();
    if (fingerDown_) lift();
    ring_.hide();
}
