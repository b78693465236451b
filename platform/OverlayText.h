#pragma once
// The few words the desktop overlays show, in English and Korean; they are not catalogue texts.

#include <string>

/// Words of the desktop overlays (leaderboards, sponsor countdown, saved notice, pause, the
/// controls legend).
enum _overlayword {
    OVERLAY_LEADERBOARDS = 0,
    OVERLAY_CONQUEST_BOARD,
    OVERLAY_INFINITY_BOARD,
    OVERLAY_NO_SCORES,
    OVERLAY_TAP_TO_CLOSE,
    OVERLAY_SPONSOR,
    OVERLAY_SAVED,
    OVERLAY_NOT_KEPT,
    OVERLAY_PAUSED,
    OVERLAY_RESUME,
    OVERLAY_QUIT,
    OVERLAY_DATA_DAMAGED,
    OVERLAY_QUIT_QUESTION,
    OVERLAY_YES,
    OVERLAY_NO,
    OVERLAY_STEER,
    OVERLAY_FIRE,
    OVERLAY_WARP,
    OVERLAY_SPECIAL,
    OVERLAY_PAUSE,
    OVERLAY_CONTROLS,
    OVERLAY_DAILY_BOARD,
    OVERLAY_THIS_DEVICE,
    OVERLAY_ONLINE,
    OVERLAY_YOU,
    OVERLAY_LOADING,
    OVERLAY_OFFLINE,
    OVERLAY_WATCH,
    OVERLAY_CHANGE_NAME,
    OVERLAY_NAME_PROMPT,
    OVERLAY_PLANET,
    OVERLAY_PLAY_DAILY,
    OVERLAY_WORD_COUNT,
};

/// Looks the overlay words up in the stored language ("DataLanguage", as the text catalogue does).
class OverlayText {
  public:
    /// The word in the stored language; "" outside the table.
    static std::string get(_overlayword word);
    /// The word in a _langoption (1 Korean, anything else English); "" outside the table.
    static std::string get(_overlayword word, int language);
    /// The font for overlay words in the stored language ("hanna.ttf" or "04b.ttf").
    static std::string font();
};
