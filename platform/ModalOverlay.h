#pragma once
// A full-screen layer over the running scene that claims every touch and key while it is open.

#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"

#include <cstdint>
#include <vector>

/// Base of the desktop overlays that stand in for the host's own screens (leaderboards, videos).
/// While it is in the running scene its listeners hear touches and keys before anything else
/// (negative fixed priority) and swallow them, so the scene below hears none.
class ModalOverlay : public engine::Layer {
  public:
    /// Z-order of an overlay in its scene: above every layer the game adds.
    static constexpr int kZOrder = 10000;
    /// Fixed priority of the overlay's listeners: ahead of the game's (which use 1).
    static constexpr int kListenerPriority = -100;

    /// Adds the overlay on top of the running scene; false when no scene runs.
    bool addToRunningScene(int tag);
    /// Takes the overlay out of its scene (with clean-up); its listeners leave with it.
    void close();

    void onEnter() override;
    void onExit() override;

  protected:
    ModalOverlay() = default;
    /// A tap: a touch that began while the overlay was open has ended.
    virtual void onTap() {}
    /// The same tap with where it ended (scene units); calls onTap unless an overlay has buttons.
    virtual void onTapAt(const engine::Vec2&) { onTap(); }
    /// The back key (Escape) was released.
    virtual void onBackKey() {}
    /// Enter or Space was released: the overlay's main button, when it has one.
    virtual void onEnterKey() {}
    /// Fills the visible area with black at `alpha` (0-255), behind the overlay's content.
    void addBackdrop(uint8_t alpha);

  private:
    void touchesBegan(const engine::TouchList& touches);
    void touchesEnded(const engine::TouchList& touches);
    void keyReleased(engine::KeyCode code);

    engine::Ptr<engine::EventListenerTouchAllAtOnce> touchListener;
    engine::Ptr<engine::EventListenerKeyboard> keyListener;
    /// Ids of the touches that began while the overlay was open.
    std::vector<int> touchesDown;
};
