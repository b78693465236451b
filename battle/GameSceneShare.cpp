// GameScene: the share button, screenshot capture and the share itself.

#include "battle/GameScene.h"

#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "platform/PlatformBridge.h"
#include "platform/ShareScreenshot.h"

#include <string>

using namespace engine;

namespace {

constexpr char kHashtag[] = "#quillfire";
// Higher than the z orders the HUD uses, which end at 73, so the button is drawn over it.
constexpr int kShareButtonZ = 151;

} // namespace

void GameScene::showShareButtons() {
    Ptr<Sprite> button = Sprite::createWithSpriteFrameName("tw32.png");
    if (!button) return;
    Size size = Director::getInstance().getVisibleSize();
    if (button->getTexture() != nullptr) button->getTexture()->setFilter(TextureFilter::Nearest);
    button->setScale(3.0f);
    button->setAnchorPoint(Vec2(1.0f, 1.0f));
    // Starts with its right edge 50 units left of the screen and slides in to rest 40 units from
    // the right and top edges.
    button->setPosition(-50.0f, size.height - 40.0f);
    button->runAction(
        EaseElasticInOut(MoveTo::create(1.0f, Vec2(size.width - 40.0f, size.height - 40.0f)), 0.5f));
    addChild(button, kShareButtonZ, TAG_SHARE_TW);
}

void GameScene::setShareButtonsVisible(bool visible) {
    for (int tag : {TAG_SHARE_FB, TAG_SHARE_TW}) {
        // A tag with no child is skipped, so this works whichever buttons exist.
        if (Node* button = getChildByTag(tag)) button->setVisible(visible);
    }
}

void GameScene::capture(bool forFacebook) {
    // Hidden so that the buttons do not appear in the picture. Both capture handlers have to show
    // them again.
    setShareButtonsVisible(false);
    // The callback comes after the frame is drawn; the layer must live until then.
    Ptr<GameScene> self(this);
    ShareScreenshot::capture([self, forFacebook](bool succeeded, const std::string& path) {
        if (forFacebook)
            self->onScreenShotCaptureForFB(succeeded, path);
        else
            self->onScreenShotCaptureForTW(succeeded, path);
    });
}

void GameScene::onScreenShotCaptureForFB(bool succeeded, const std::string& path) {
    // The path is used only after success, but the buttons come back either way; returning early
    // on failure would leave them hidden.
    if (succeeded) PlatformBridge::getInstance().shareFacebook("", "", kHashtag, "", path);
    setShareButtonsVisible(true);
}

void GameScene::onScreenShotCaptureForTW(bool succeeded, const std::string& path) {
    if (succeeded) PlatformBridge::getInstance().tweet(kHashtag, "", path);
    setShareButtonsVisible(true);
}
