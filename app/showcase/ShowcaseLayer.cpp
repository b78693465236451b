/*
 * Builds one screen that exercises sprites, blending, labels, actions, physics and touch, and
 * counts what happens on it. init() runs the add methods in turn; after that the screen is driven
 * by repeating actions, a timer that restarts the two balls, and listeners for contacts and
 * touches. The per-frame update, the listeners and the builders write to one static ShowcaseStats,
 * which outlives the layer and is not reset here. Missing atlas, font or sound files lead to a
 * substitute or a skipped step instead of a failed init().
 */
#include "app/showcase/ShowcaseLayer.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/base/Resources.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/render/SpriteFrameCache.h"

#include <array>
#include <cmath>
#include <string_view>

using namespace engine;

namespace {

constexpr const char* ATLAS = "atlas_0.plist";
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* TAP_EFFECT = "menu_tap.wav";
constexpr float BALL_RADIUS = 28.0f;
constexpr float BALL_SPEED = 160.0f;
// One bit per ball, so that a mask can name the other ball without matching its own kind.
constexpr uint32_t LEFT_BALL = 1u << 0, RIGHT_BALL = 1u << 1;

/// Frames of the game's atlas worth showing, tried in order; the first few present are used.
constexpr std::array<std::string_view, 8> ATLAS_FRAMES{
    "player_f_middle.png", "buddy_red.png",  "buddy_blue.png",   "buddy_green.png",
    "buddy_yellow.png",    "buddy_pink.png", "hud_item_red.png", "star.png",
};
constexpr size_t MAX_ATLAS_SPRITES = 5;

/// A disc of `size` pixels whose alpha falls off from the centre with the power `falloff`
/// (large: a hard-edged disc, 1: a soft glow).
Ptr<Texture> makeDisc(int size, float falloff) {
    // Starts as opaque white, and the loop rewrites only alpha, so setColor on a sprite decides
    // the visible colour.
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 255);
    float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre and scaled so that 1 is the rim.
            // Halfway out (d = 0.5), falloff 1 gives alpha of about 128 and falloff 8 gives 254.
            // Corners lie beyond the rim and are forced to 0, since a negative alpha would not fit
            // the byte.
            float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            float a = d >= 1.0f ? 0.0f : 1.0f - PortableMath::pow(d, falloff);
            rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(std::lround(a * 255.0f));
        }
    }
    return Texture::createWithPixels(size, size, std::move(rgba));
}

// The fallback path is returned without checking that it exists, so the caller has to cope with a
// label that cannot be created.
std::string fontOr(const char* preferred) {
    return Resources::exists(preferred) ? std::string(preferred) : std::string(FALLBACK_FONT);
}

// The second move undoes the first, so a sprite is back at its start after 2 x seconds and does
// not drift over the repeats.
Ptr<ActionInterval> bob(float seconds, const Vec2& delta) {
    return RepeatForever::create(Sequence::create(
        {EaseSineInOut(MoveBy::create(seconds, delta)), EaseSineInOut(MoveBy::create(seconds, -delta))}));
}

} // namespace

ShowcaseStats& ShowcaseLayer::stats() {
    // Constructed on first use and shared by all layers, so the counts of successive layers add
    // up.
    static ShowcaseStats instance;
    return instance;
}

Ptr<ShowcaseLayer> ShowcaseLayer::create() {
    Ptr<ShowcaseLayer> layer(new ShowcaseLayer());
    return layer->init() ? layer : nullptr;
}

bool ShowcaseLayer::init() {
    if (!Layer::init()) return false;
    addBackground();
    addAtlasSprites();
    addGlow();
    addLabels();
    addPhysicsPair();
    addTouchFollower();
    scheduleUpdate();
    return true;
}

void ShowcaseLayer::update(float) {
    ++stats().frames;
}

void ShowcaseLayer::addBackground() {
    Size size = getContentSize();
    // Negative z orders keep the backdrop and its band behind the sprites, which use the default
    // order; glow, labels, balls and follower stack above at 1 to 4.
    addChild(ColorRect::create({12, 16, 40, 255}, size.width, size.height), -10);
    Ptr<ColorRect> band = ColorRect::create({40, 60, 120, 160}, size.width, size.height * 0.25f);
    band->setPosition(0, size.height * 0.5f);
    addChild(band, -9);
}

void ShowcaseLayer::addAtlasSprites() {
    Size size = getContentSize();
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    if (Resources::exists(ATLAS)) cache.addSpriteFramesWithFile(ATLAS);
    std::vector<Ptr<Sprite>> sprites;
    for (std::string_view name : ATLAS_FRAMES) {
        // Skips absent names but keeps looking, so gaps in the atlas do not end the search. Once
        // five sprites are held, the remaining names fall through.
        if (sprites.size() == MAX_ATLAS_SPRITES || !cache.hasFrame(std::string(name))) continue;
        sprites.push_back(Sprite::createWithSpriteFrameName(std::string(name)));
        stats().atlasFrames.emplace_back(name);
    }
    // The substitutes share one white disc and differ by tint. They are not recorded in
    // atlasFrames, so that list stays empty and the summary prints "none".
    if (sprites.empty()) {
        Log::warn("[showcase] %s not found: drawing the sprites in code", ATLAS);
        Ptr<Texture> disc = makeDisc(48, 8.0f);
        constexpr std::array<Color3B, 3> tints{Color3B::ORANGE, Color3B::GREEN, Color3B::MAGENTA};
        for (const Color3B& tint : tints) {
            Ptr<Sprite> sprite = Sprite::createWithTexture(disc);
            sprite->setColor(tint);
            sprites.push_back(sprite);
        }
    }
    // Dividing by count + 1 leaves equal margins at both ends: at a width of 540, five sprites
    // stand at 90, 180, 270, 360 and 450, three at 135, 270 and 405.
    float step = size.width / float(sprites.size() + 1);
    for (size_t i = 0; i < sprites.size(); ++i) {
        Sprite* sprite = sprites[i];
        sprite->setPosition(step * float(i + 1), size.height * 0.62f);
        sprite->setScale(1.5f);
        addChild(sprite);
        // Each sprite bobs 0.25 s slower per half-cycle than the one before, so the row drifts out
        // of step.
        sprite->runAction(bob(1.0f + 0.25f * float(i), Vec2(0, 60)));
    }
    // Every other sprite also turns and breathes, so rotation and scaling are on screen.
    for (size_t i = 0; i < sprites.size(); i += 2) {
        sprites[i]->runAction(RepeatForever::create(RotateBy::create(3.0f, 360.0f)));
        // Bob, turn and scale run at once because they change different properties. The sequence
        // ends at 1.5, the scale set above, so the repeat joins without a jump.
        sprites[i]->runAction(RepeatForever::create(Sequence::create(
            {EaseElasticOut(ScaleTo::create(1.2f, 2.0f)), EaseBounceOut(ScaleTo::create(0.8f, 1.5f))})));
    }
}

void ShowcaseLayer::addGlow() {
    Size size = getContentSize();
    Ptr<Texture> glow = makeDisc(128, 1.0f);
    for (int i = 0; i < 2; ++i) {
        Ptr<Sprite> sprite = Sprite::createWithTexture(glow);
        sprite->setBlendMode(BlendMode::Additive);
        sprite->setColor(i == 0 ? Color3B{80, 160, 255} : Color3B{255, 120, 40});
        // At a width of 540 the centres are about 86 apart while each glow is 128 x 1.6, about
        // 205, wide, so the two overlap and the additive blend shows where they meet.
        sprite->setPosition(size.width * (0.42f + 0.16f * float(i)), size.height * 0.78f);
        sprite->setScale(1.6f);
        addChild(sprite, 1);
        sprite->runAction(
            RepeatForever::create(Sequence::create({EaseExponentialInOut(FadeTo::create(1.0f, 90)),
                                                    EaseExponentialInOut(FadeTo::create(1.0f, 255))})));
    }
}

void ShowcaseLayer::addLabels() {
    Size size = getContentSize();
    struct LabelSpec {
        const char* text;
        const char* font;
        float fontSize;
        float height; ///< fraction of the visible height
    };
    constexpr std::array<LabelSpec, 3> labels{{
        {"QUILLFIRE ENGINE SHOWCASE", "04b.ttf", 26.0f, 0.92f},
        {"엔진 쇼케이스: 스프라이트, 글꼴, 물리", "hanna.ttf", 30.0f, 0.86f},
        {"Touch or drag anywhere", "04b.ttf", 20.0f, 0.08f},
    }};
    for (const LabelSpec& spec : labels) {
        std::string font = fontOr(spec.font);
        Ptr<Label> label = Label::createWithTTF(spec.text, font, spec.fontSize);
        // A label that could not be created is left out of the screen and of the font list. The
        // list gets one entry per label, so a font used twice appears twice.
        if (!label) continue;
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(size.width * 0.5f, size.height * spec.height);
        label->enableShadow();
        addChild(label, 2);
        stats().fonts.push_back(font);
    }
}

void ShowcaseLayer::addPhysicsPair() {
    Ptr<Texture> disc = makeDisc(64, 8.0f);
    auto makeBall = [&](uint32_t category, uint32_t other, const Color3B& tint) {
        Ptr<Sprite> ball = Sprite::createWithTexture(disc);
        ball->setColor(tint);
        // Scales the 64-pixel disc by 0.875 to 56 across, matching the diameter of the body's
        // circle.
        ball->setScale(BALL_RADIUS * 2.0f / 64.0f);
        Ptr<PhysicsBody> body = PhysicsBody::createCircle(BALL_RADIUS);
        body->setGravityEnable(false);
        body->setCategoryBitmask(category);
        // Both masks name the other ball's category, so the pair is set to report and collide with
        // each other.
        body->setContactTestBitmask(other);
        body->setCollisionBitmask(other);
        ball->setPhysicsBody(body);
        addChild(ball, 3);
        return ball;
    };
    leftBall_ = makeBall(LEFT_BALL, RIGHT_BALL, Color3B{255, 90, 90});
    rightBall_ = makeBall(RIGHT_BALL, LEFT_BALL, Color3B{90, 255, 140});
    resetPhysicsPair();
    // Both balls must exist before the first reset. At a width of 540 they start 378 apart and
    // close at 320 per second, so they touch after about 1 s, well before the 2.5 s restart.
    schedule([this](float) { resetPhysicsPair(); }, 2.5f, "physics-reset");

    Ptr<EventListenerPhysicsContact> contacts = EventListenerPhysicsContact::create();
    contacts->onContactBegin = [](PhysicsContact& contact) {
        ++stats().contacts;
        Log::print("[showcase] contact %d: bodies %d and %d touched", stats().contacts,
                   contact.getShapeA()->getBody()->getTag(), contact.getShapeB()->getBody()->getTag());
        return true;
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(contacts, this);
}

void ShowcaseLayer::resetPhysicsPair() {
    Size size = getContentSize();
    float y = size.height * 0.35f;
    leftBall_->setPosition(size.width * 0.15f, y);
    // The 10-unit height difference makes the hit slightly off-centre.
    rightBall_->setPosition(size.width * 0.85f, y + 10.0f);
    leftBall_->getPhysicsBody()->setTag(1);
    rightBall_->getPhysicsBody()->setTag(2);
    // Velocities are set again along with positions, because the collision has changed them since
    // the last reset.
    leftBall_->getPhysicsBody()->setVelocity({BALL_SPEED, 0});
    rightBall_->getPhysicsBody()->setVelocity({-BALL_SPEED, 0});
}

void ShowcaseLayer::addTouchFollower() {
    follower_ = Sprite::createWithTexture(makeDisc(40, 3.0f));
    follower_->setColor(Color3B::YELLOW);
    follower_->setVisible(false);
    addChild(follower_, 4);

    Ptr<EventListenerTouchAllAtOnce> touches = EventListenerTouchAllAtOnce::create();
    // Counts events, not fingers: a list with several touches adds one, and the follower jumps to
    // the first of them.
    touches->onTouchesBegan = [this](const TouchList& list) {
        ++stats().touchesBegan;
        follower_->setVisible(true);
        follower_->setPosition(list.front()->getLocation());
        // The sound is requested only if its file exists, and counted only when playEffect returns
        // a non-zero value.
        if (Resources::exists(TAP_EFFECT) && Audio::get().playEffect(TAP_EFFECT) != 0)
            ++stats().effectsPlayed;
    };
    touches->onTouchesMoved = [this](const TouchList& list) {
        ++stats().touchesMoved;
        // Adds the movement to the current position, so the follower continues from where the
        // began handler put it.
        follower_->setPosition(follower_->getPosition() + list.front()->getDelta());
    };
    // Ignores which finger ended, so with several down the first ended event already hides the
    // follower.
    touches->onTouchesEnded = [this](const TouchList&) { follower_->setVisible(false); };
    // Copies the handler as it is now, so this has to come after onTouchesEnded is assigned.
    touches->onTouchesCancelled = touches->onTouchesEnded;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
}
