/*
 * Turns keyboard and pad input into touches, so the game is driven as if by fingers. The input
 * handlers record what is held and send taps and warps at once; update then turns the held state
 * into motion. In a running battle that motion drags a steering finger, while anywhere else it
 * moves a drawn pointer at which Fire taps. A listener notes when and where the last touch began,
 * and both landing and warping consult it so that two unrelated touches do not make a double tap.
 */
#include "app/desktop/DesktopControls.h"

#include "battle/GameScene.h"
#include "combat/Player.h"
#include "common/Enums.h"
#include "engine/base/Clock.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "menu/MenuScene.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine;

namespace {

/// Ahead of every listener, and it lets every touch through: it only watches.
constexpr int kMonitorPriority = -300;
constexpr float kPointerSide = 18.0f;

// Left, right, up, down: the index order shared by held_, padHeld_ and the offset of an action
// from DesktopAction::Left.
const std::array<Vec2, 4> kDirections{Vec2(-1, 0), Vec2(1, 0), Vec2(0, 1), Vec2(0, -1)};

Vec2 worldPosition(const Node& node) {
    Node* parent = node.getParent();
    return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

Vec2 clampedToVisible(const Vec2& point) {
    Size visible = Director::getInstance().getVisibleSize();
    return {std::clamp(point.x, 0.0f, visible.width), std::clamp(point.y, 0.0f, visible.height)};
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
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(monitor_,
                                                                                   kMonitorPriority);
    Size visible = Director::getInstance().getVisibleSize();
    pointer_ = Vec2(0.5f * visible.width, 0.5f * visible.height);
}

DesktopControls::~DesktopControls() {
    // The listener's callback captures this, so it must be unregistered before the object goes
    // away.
    Director::getInstance().getEventDispatcher().removeEventListener(monitor_);
    showPointer(false);
}

// A battle in any state but running counts as none, so the pointer and its taps take over there.
GameScene* DesktopControls::runningBattle() {
    GameScene* battle = GameScene::of(Director::getInstance().getRunningScene());
    return battle && battle->state == GAME_STATE_RUNNING ? battle : nullptr;
}

bool DesktopControls::isPointerShown() const {
    return pointerNode_ && pointerNode_->getParent();
}

void DesktopControls::onAction(DesktopAction action, bool down, bool shift) {
    switch (action) {
    case DesktopAction::Left:
    case DesktopAction::Right:
    case DesktopAction::Up:
    case DesktopAction::Down:
        direction(action, down, shift);
        break;
    case DesktopAction::Fire:
        // Recorded outside a battle too: if Fire is still held when one starts running, the next
        // update lands the steering finger.
        fireHeld_ = down;
        if (down && !runningBattle()) tap(pointer_);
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
    // A release gets here whatever Shift or the warp key is doing by then, so a direction cannot
    // stay stuck.
    held_[index] = down;
    if (down && !runningBattle()) pointerUsed_ = true;
}

void DesktopControls::onPadButton(PadButton button, bool down) {
    if (down && !runningBattle()) pointerUsed_ = true;
    switch (button) {
    case PadButton::A:
        onAction(DesktopAction::Fire, down, false);
        break;
    case PadButton::B:
        if (!down) break;
        if (runningBattle()) {
            // A zero direction would put the taps on the ship itself, so with nothing held the
            // warp goes straight up.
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
        padHeld_[0] = down;
        break;
    case PadButton::DpadRight:
        padHeld_[1] = down;
        break;
    case PadButton::DpadUp:
        padHeld_[2] = down;
        break;
    case PadButton::DpadDown:
        padHeld_[3] = down;
        break;
    default:
        break;
    }
}

void DesktopControls::onStick(PadAxis axis, float value) {
    if (!runningBattle()) pointerUsed_ = true;
    // Values past the dead zone are not rescaled, so motion starts at the dead zone's speed
    // instead of creeping up from zero.
    float v = std::fabs(value) < kStickDeadZone ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    // Pads report down as positive; the scene's y grows upward.
    if (axis == PadAxis::LeftX) stick_.x = v;
    if (axis == PadAxis::LeftY) stick_.y = -v;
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
    Vec2 direction = heldDirection();
    if (GameScene* battle = runningBattle()) {
        showPointer(false);
        updateBattle(*battle, direction, seconds);
        return;
    }
    // Once the battle stops running, the steering touch has to end, or the game would be left with
    // a finger down. A waiting warp is dropped, since its taps would land on whatever is shown
    // now.
    if (fingerDown_) lift();
    pendingWarp_.reset();
    updatePointer(direction, seconds);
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

void DesktopControls::updatePointer(const Vec2& direction, float seconds) {
    if (direction.x != 0.0f || direction.y != 0.0f)
        pointer_ = clampedToVisible(pointer_ + direction * (kPointerSpeed * seconds));
    showPointer(pointerUsed_);
    // Shifts by half a side so the square is centred on the tap point: a pointer at (100, 100)
    // puts the node at (91, 91).
    if (pointerNode_)
        pointerNode_->setPosition(pointer_.x - 0.5f * kPointerSide, pointer_.y - 0.5f * kPointerSide);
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

void DesktopControls::tapBackArrow() {
    MenuScene* menu = runningMenu();
    Node* back = menu ? menu->getChildByTag(MenuScene::TAG_BACK) : nullptr;
    if (back) tap(worldPosition(*back));
}

// Forgets all held input and ends the steering touch properly instead of just dropping the flag.
// pointerUsed_ is kept, so the next update outside a battle shows the pointer again.
void DesktopControls::releaseAll() {
    for (bool& h : held_) h = false;
    for (bool& h : padHeld_) h = false;
    stick_ = Vec2();
    fireHeld_ = warpHeld_ = false;
    pendingWarp_.reset();
    if (fingerDown_) lift();
    showPointer(false);
}

// Hiding only detaches the node; it is built on first use and then attached again when needed.
void DesktopControls::showPointer(bool shown) {
    if (!shown) {
        if (pointerNode_) pointerNode_->removeFromParent();
        return;
    }
    if (!pointerNode_) {
        Ptr<ColorRect> outer = ColorRect::create({255, 255, 255, 220}, kPointerSide, kPointerSide);
        // The inner square is 12 wide and sits at (3, 3), which leaves an even border of 3 around
        // it.
        Ptr<ColorRect> inner = ColorRect::create({40, 200, 160, 255}, kPointerSide - 6, kPointerSide - 6);
        inner->setPosition(3, 3);
        outer->addChild(inner);
        pointerNode_ = outer;
    }
    // Runs on each update outside a battle, so a node that is already attached must not be added
    // twice.
    if (!pointerNode_->getParent()) Director::getInstance().getOverlay().addChild(pointerNode_, 100);
}
