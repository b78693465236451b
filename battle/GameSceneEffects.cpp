// GameScene: scrolling background, drifting stars, explosions and the screen shake.

#include "battle/BattleRules.h"
#include "battle/GameScene.h"

#include "common/LogColor.h"
#include "common/ZelkUtil.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/Settings.h"
#include "progress/StoredKeys.h"
#include "stage/StageManager.h"

using namespace engine;

namespace {

// Builds the battle's moving backdrop and plays the screen shake. The background is two stacked
// copies of a tile grid and the stars are separate sprites; both move through endlessly repeated
// actions, so no per-frame code here drives them. The damage flash is added as an invisible,
// tagged layer. A shake is a chain of short delayed callbacks sharing shaking, shakeStepsLeft and
// positionBeforeShake, which have room for one shake at a time.
constexpr int kBackgroundZ = -100;
constexpr uint8_t kBackgroundOpacity = 200;
constexpr int kStarZ = -10;
constexpr int kStarCount = 30;
constexpr float kScrollSeconds = 15.0f;
constexpr float kShakeOffset = 4.0f;
constexpr float kShakeStepSeconds = 0.01f;

void useNearest(Sprite* sprite) {
    if (sprite->getTexture() != nullptr) sprite->getTexture()->setFilter(TextureFilter::Nearest);
}

} // namespace

void GameScene::initBackground() {
    const char* file = BattleRules::backgroundFile(StageManager::getInstance()->currentPlanet);
    Ptr<Sprite> probe = Sprite::create(file);
    // An empty picture would divide by zero in the scale and the tile counts. Without a usable
    // picture the tiles are skipped, and the damage flash is still added.
    if (probe && probe->getContentSize().width > 0 && probe->getContentSize().height > 0) {
        Size size = Director::getInstance().getVisibleSize();
        float scale = size.width / probe->getContentSize().width;
        float tileWidth = probe->getContentSize().width * scale;
        float tileHeight = probe->getContentSize().height * scale;
        int columns = static_cast<int>(size.width / tileWidth + 1);
        // Adding one before rounding down makes the grid taller than the screen: a height of 1000
        // with tiles 400 high gives int(2.5 + 1) = 3 rows, or 1200.
        int rows = static_cast<int>(size.height / tileHeight + 1);
        LogColor::green("[INFO] bg xcont = %d, ycount = %d", columns, rows);
        // The tiles are the lowest layer, over the frame's black clear: their blended look is worked out
        // once, and the tiles then draw opaque, without reading the screen beneath.
        useNearest(probe);
        Ptr<Texture> flat = probe->getTexture()->flattenedOver(Color3B::BLACK, kBackgroundOpacity);
        if (flat) {
            for (int copy = 0; copy < 2; ++copy) addBackgroundCopy(flat, copy, columns, rows);
        }
    }
    addDamageFlash();
}

// Copy 0 starts at the bottom of the screen and copy 1 one grid height above it. Both slide down
// by exactly one grid height and jump back; at that moment copy 1 stands where copy 0 began, so
// the jump does not show.
void GameScene::addBackgroundCopy(Texture* texture, int copy, int columns, int rows) {
    float width = Director::getInstance().getVisibleSize().width;
    for (int k = 0; k < rows; ++k) {
        for (int j = 0; j < columns; ++j) {
            Ptr<Sprite> tile = Sprite::createWithTexture(texture);
            if (!tile) return;
            float scale = width / tile->getContentSize().width;
            float tileWidth = tile->getContentSize().width * scale;
            float tileHeight = tile->getContentSize().height * scale;
            float gridHeight = float(rows) * tileHeight;
            Vec2 start(float(j) * tileWidth, float(k) * tileHeight + float(copy) * gridHeight);
            tile->setScale(scale);
            tile->setBlendMode(BlendMode::Opaque);
            tile->setAnchorPoint(Vec2(0, 0));
            tile->setPosition(start);
            tile->runAction(RepeatForever::create(Sequence::create(
                {MoveBy::create(kScrollSeconds, Vec2(0, -gridHeight)), Place::create(start)})));
            addChild(tile, kBackgroundZ);
        }
    }
}

void GameScene::addDamageFlash() {
    Size size = Director::getInstance().getVisibleSize();
    Ptr<ColorRect> flash = ColorRect::create(Color4B{255, 0, 0, 255}, size.width, size.height);
    flash->setAnchorPoint(Vec2(0, 0));
    flash->setPosition(0, 0);
    flash->setOpacity(0);
    addChild(flash, 0, TAG_DAMAGE_FLASH);
}

void GameScene::initStars() {
    for (int i = 0; i < kStarCount; ++i) addStar();
}

// The random values are drawn once per star, so its loop repeats the same two falls.
void GameScene::addStar() {
    ZelkUtil& random = ZelkUtil::getInstance();
    Size size = Director::getInstance().getVisibleSize();
    Ptr<Sprite> star = Sprite::createWithSpriteFrameName("star.png");
    if (!star) return;
    float x = random.randomFloat(0, size.width);
    float y = random.randomFloat(0, size.height);
    star->setPosition(x, y);
    star->setScale(random.randomFloat(0.2f, 0.9f));
    star->setOpacity(static_cast<uint8_t>(random.randomInt(0, 150)));
    useNearest(star);
    star->setBlendMode(BlendMode::Additive);
    int red = random.randomInt(0, 255);
    int green = random.randomInt(0, 255);
    int blue = random.randomInt(0, 255);
    Color3B color{uint8_t(red), uint8_t(green), uint8_t(blue)};
    if (random.yesWithPercent(10)) color = Color3B::WHITE;
    star->setColor(color);

    double scaledHeight = double(star->getContentSize().height) * double(star->getScale());
    // Sideways drift grows with the distance from the centre, up to 175 either way: on a width of
    // 700, x = 525 gives 175 / 700 * 350 = 87.5.
    float dx = (x - size.width / 2) / size.width * 350.0f;
    float dy = static_cast<float>(-(1.2 * double(size.height) + scaledHeight));
    Vec2 drift(dx, dy);
    // A fall from here ends at x, 0.2 screen heights below the bottom edge: for height 1000 and a
    // star 10 high, 1010 - 1210 = -200. Subtracting dx keeps the path from wandering sideways over
    // the loops.
    Vec2 reset(x - dx, static_cast<float>(double(size.height) + scaledHeight));

    float firstScale = random.randomFloat(0.2f, 0.9f);
    float firstMove = random.randomFloat(0.6f, 3.0f);
    float firstFade = random.randomFloat(0.0f, 3.0f);
    // The scale is set again on each loop because the second leg leaves it changed. Spawn lasts as
    // long as its longer action, so a slow fade can hold the star below the screen before Place
    // moves it up.
    Ptr<FiniteTimeAction> firstLeg = Sequence::create({
        CallFuncN::create([firstScale](Node* node) { node->setScale(firstScale); }),
        Spawn::create({MoveBy::create(firstMove, drift), FadeTo::create(firstFade, 200)}),
        Place::create(reset),
    });
    float secondMove = random.randomFloat(1.5f, 3.0f);
    float secondScale = random.randomFloat(0.0f, 0.9f);
    float secondScaleTime = random.randomFloat(0.2f, 1.0f);
    Ptr<FiniteTimeAction> secondLeg = Sequence::create({
        Spawn::create({MoveBy::create(secondMove, drift), ScaleTo::create(secondScaleTime, secondScale)}),
        Place::create(reset),
    });
    star->runAction(RepeatForever::create(Sequence::create({firstLeg, secondLeg})));
    addChild(star, kStarZ);
}

void GameScene::showExplode(const Vec2& point, int scale, bool red) {
    BattleContext::makeExplosion(this, point, scale, red);
}

void GameScene::shakeScreen(int steps) {
    if (!Settings::getInstance().getBool(keys::DataScreenShake)) return;
    // A second shake started during the first would save a displaced position as the one to
    // restore.
    if (shaking) return;
    shakeStepsLeft = steps;
    positionBeforeShake = getPosition();
    shaking = true;
    shakeScreenCallback();
}

void GameScene::shakeScreenCallback() {
    ZelkUtil& random = ZelkUtil::getInstance();
    float x = random.randomFloat(-kShakeOffset, kShakeOffset);
    float y = random.randomFloat(-kShakeOffset, kShakeOffset);
    setPosition(x, y);
    // For steps = 3 the count reads 3, 2, 1, 0 over four calls: three leave the scene displaced,
    // and the fourth puts the saved position back.
    if (shakeStepsLeft < 1) {
        setPosition(positionBeforeShake);
        shaking = false;
        return;
    }
    runAction(Sequence::create(
        {DelayTime::create(kShakeStepSeconds), CallFunc::create([this] { shakeScreenCallback(); })}));
    shakeStepsLeft -= 1;
}
