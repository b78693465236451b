// The menu's background: twenty star layers turning at different speeds, each star twinkling.

#include "common/LogColor.h"
#include "common/ZelkUtil.h"
#include "engine/base/PortableMath.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Sprite.h"
#include "menu/MenuScene.h"

#include <cmath>

using namespace engine;

namespace {

constexpr int kStarLayerCount = 20;
constexpr float kFirstPeriod = 23.0f;
constexpr float kPeriodStep = 9.0f;
constexpr int kStarAttempts = 500;
constexpr int kZoomActionTag = 902;

/// One star with its colour, size and twinkle drawn at random.
Ptr<Sprite> makeStar(ZelkUtil& random) {
    Ptr<Sprite> star = Sprite::createWithSpriteFrameName("star.png");
    if (!star) return nullptr;
    star->setBlendMode(BlendMode::Additive);
    star->setOpacity(uint8_t(random.randomInt(150, 255)));
    Color3B color{uint8_t(random.randomInt(20, 255)), uint8_t(random.randomInt(20, 255)),
                  uint8_t(random.randomInt(20, 255))};
    if (random.yesWithPercent(40.0f)) color = Color3B::WHITE;
    star->setColor(color);
    star->setScale(random.randomFloat(0.0f, 0.5f));
    float wait = random.randomFloat(0.0f, 5.0f);
    // One draw per statement: argument order is unspecified, and a seeded run must draw alike everywhere.
    float grownScale = random.randomFloat(0.3f, 0.5f);
    float growSeconds = random.randomFloat(2.0f, 8.0f);
    Ptr<FiniteTimeAction> grow = ScaleTo::create(growSeconds, grownScale);
    float rest = random.randomFloat(1.0f, 3.0f);
    Ptr<FiniteTimeAction> shrink = ScaleTo::create(random.randomFloat(2.0f, 8.0f), 0.0f);
    star->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(wait), grow, DelayTime::create(rest), shrink})));
    return star;
}

} // namespace

void MenuScene::initStars() {
    const float W = visibleWidth, H = visibleHeight;
    const Vec2 centre(0.5f * W, 0.5f * H);
    for (int i = 0; i < kStarLayerCount; ++i) {
        Ptr<Node> layer = Layer::create();
        layer->setAnchorPoint({0.5f, 0.5f});
        layer->setPosition(centre);
        layer->runAction(
            RepeatForever::create(RotateBy::create(kFirstPeriod + kPeriodStep * float(i), 360.0f)));
        addChild(layer, 0);
        starLayers.push_back(layer);
    }
    ZelkUtil& random = ZelkUtil::getInstance();
    const float reach = centre.length();
    starCount = 0;
    for (int attempt = 0; attempt < kStarAttempts; ++attempt) {
        float r = random.randomFloat(0.0f, reach);
        // Fewer stars crowd the middle, where the pages put their content.
        if (r < 0.1f * W && random.yesWithPercent(50.0f)) continue;
        Ptr<Sprite> star = makeStar(random);
        if (!star) continue;
        float angle = degreesToRadians(float(random.randomInt(0, 360)));
        star->setPosition(centre + Vec2(PortableMath::cos(angle), PortableMath::sin(angle)) * r);
        Node* layer = starLayers[size_t(random.randomInt(0, kStarLayerCount - 1))];
        layer->addChild(star, 0);
        ++starCount;
    }
    LogColor::green("[INFO] Background star count = %d", starCount);
}

void MenuScene::zoomBgStarLayer(float scale) {
    for (const Ptr<Node>& layer : starLayers) {
        if (layer->getScale() == scale) continue;
        // A new zoom takes over from one still running; the rotation goes on.
        layer->stopActionByTag(kZoomActionTag);
        Ptr<EaseAction> zoom = EaseOut(ScaleTo::create(0.24f, scale), 3.0f);
        zoom->setTag(kZoomActionTag);
        layer->runAction(zoom);
    }
}
