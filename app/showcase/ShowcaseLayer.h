#pragma once
// The engine showcase's one screen: atlas sprites, an additive glow, two fonts, eased actions,
// a physics contact, a sprite that follows the finger and a tap sound.

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

/// What the showcase did, for the summary printed after a run.
struct ShowcaseStats {
    uint64_t frames = 0;
    int contacts = 0;
    int touchesBegan = 0;
    int touchesMoved = 0;
    int effectsPlayed = 0;
    std::vector<std::string> atlasFrames; ///< frames shown from "atlas_0.plist" (empty: drawn in code)
    std::vector<std::string> fonts;       ///< font files the labels use
};

/// The showcase screen. Everything it shows is built in init().
class ShowcaseLayer : public engine::Layer {
  public:
    static engine::Ptr<ShowcaseLayer> create();
    bool init() override;
    void update(float dt) override;
    /// The counters of the running showcase.
    static ShowcaseStats& stats();

  protected:
    ShowcaseLayer() = default;

  private:
    void addBackground();
    void addAtlasSprites();
    void addGlow();
    void addLabels();
    void addPhysicsPair();
    void addTouchFollower();
    void resetPhysicsPair();

    engine::Ptr<engine::Sprite> leftBall_;
    engine::Ptr<engine::Sprite> rightBall_;
    engine::Ptr<engine::Sprite> follower_;
};
