#pragma once
// The desktop's pause screen over the stopped game.

#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

#include <functional>

/// Drawn in the Director's overlay above the game: the frame dimmed, "Paused", Resume and Quit in
/// the stored language, or a large 3, 2, 1 while a battle is about to resume. While it is shown it
/// takes every touch (the game hears none) and answers taps on its two buttons.
class PauseOverlay {
  public:
    PauseOverlay() = default;
    ~PauseOverlay();
    PauseOverlay(const PauseOverlay&) = delete;
    PauseOverlay& operator=(const PauseOverlay&) = delete;

    /// Fixed priority of its touch listener: ahead of every game and overlay listener.
    static constexpr int kListenerPriority = -200;

    void show();
    /// Replaces the buttons by the number `count` (3, 2, 1).
    void showCount(int count);
    void hide();
    bool isShown() const { return root_ != nullptr; }
    /// The text now shown in the middle: "Paused" (in the stored language) or the count.
    std::string getHeadline() const;
    /// Scene-unit centres of the two buttons (for the pointer and for tests).
    engine::Vec2 getResumeCentre() const;
    engine::Vec2 getQuitCentre() const;

    std::function<void()> onResume;
    std::function<void()> onQuit;

  private:
    void build();
    engine::Ptr<engine::Node> makeButton(const std::string& text, float y);
    void touchesBegan(const engine::TouchList& touches);
    void touchesEnded(const engine::TouchList& touches);

    engine::Ptr<engine::Node> root_;
    engine::Ptr<engine::Node> resume_;
    engine::Ptr<engine::Node> quit_;
    engine::Ptr<engine::Node> headline_;
    engine::Ptr<engine::EventListenerTouchAllAtOnce> listener_;
    bool counting_ = false;
    /// The button a touch began on (taps need both ends on it).
    engine::Node* pressed_ = nullptr;
};
