#pragma once
// The desktop's pause screen over the stopped game.

#include "app/desktop/FocusRing.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

#include <array>
#include <functional>
#include <string>

/// Drawn in the Director's overlay above the game, over a frame dimmed until nothing underneath
/// reads through, with the game's green buttons and font in the stored language. Its pages: "Paused"
/// with Resume and Quit; "Quit the game?" with Yes and No, which Quit opens so one stray click never
/// ends the game; and a large 3, 2, 1 while a battle is about to resume. While it is shown it takes
/// every touch (the game hears none) and answers taps on its buttons; keys and pads move a focus
/// ring between the two buttons and press the one it shows.
class PauseOverlay {
  public:
    enum class Page { Hidden, Paused, QuitQuestion, Count };

    PauseOverlay() = default;
    ~PauseOverlay();
    PauseOverlay(const PauseOverlay&) = delete;
    PauseOverlay& operator=(const PauseOverlay&) = delete;

    /// Fixed priority of its touch listener: ahead of every game and overlay listener.
    static constexpr int kListenerPriority = -200;

    /// The "Paused" page, focus on Resume.
    void show();
    /// The "Quit the game?" page, focus on No.
    void showQuitQuestion();
    /// Replaces the buttons by the number `count` (3, 2, 1).
    void showCount(int count);
    void hide();
    bool isShown() const { return root_ != nullptr; }
    Page getPage() const { return page_; }
    /// The text now shown in the middle: "Paused", "Quit the game?" (in the stored language) or the count.
    std::string getHeadline() const;
    /// The words on the page's two buttons, top first ("" while counting or hidden).
    std::string getButtonText(size_t index) const;
    /// Scene-unit centre of button 0 (Resume, Yes) or 1 (Quit, No); (0, 0) when not shown.
    engine::Vec2 getButtonCentre(size_t index) const;
    /// The button the focus ring shows (0 or 1).
    size_t getFocus() const { return focus_; }

    /// Keys and pads: moves the focus to the other button when `step` points at it (-1 up, 1 down).
    void moveFocus(int step);
    /// Presses the button in focus.
    void pressFocused();
    /// Back out of the page: resume from "Paused", No from the question.
    void back();

    std::function<void()> onResume;
    std::function<void()> onQuit;

  private:
    struct Button {
        engine::Ptr<engine::Node> node;
        std::function<void()> press;
    };
    void build(Page page, const std::string& headline);
    void addButton(size_t index, const std::string& text, std::function<void()> press);
    void listen();
    void placeRing();
    void press(size_t index);
    void touchesBegan(const engine::TouchList& touches);
    void touchesEnded(const engine::TouchList& touches);

    Page page_ = Page::Hidden;
    engine::Ptr<engine::Node> root_;
    engine::Ptr<engine::Node> headline_;
    std::array<Button, 2> buttons_;
    size_t focus_ = 0;
    FocusRing ring_;
    engine::Ptr<engine::EventListenerTouchAllAtOnce> listener_;
    /// The button a touch began on (taps need both ends on it), or -1.
    int pressed_ = -1;
};
