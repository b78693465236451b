#pragma once
// The one interface between the game and its host: games service, ads, sharing, analytics, rating.

#include <functional>
#include <memory>
#include <string>

/// What the game asks of the host layer. Every call is synchronous and made on the main thread; the
/// only message back is "adwatchevent", which the host posts from any thread with postAdWatched() and
/// the main loop delivers with drainMainThreadMessages().
class PlatformBridge {
  public:
    /// Leaderboard of conquered planets (score: planet number, 0-16).
    static constexpr char kConquestBoard[] = "quillfire.conquest";
    /// Leaderboard of infinity-mode scores.
    static constexpr char kInfinityBoard[] = "quillfire.infinity";
    /// Event the game receives when a rewarded video was watched to the end.
    /// Analytics screen name of a battle in infinity mode.
    static constexpr char kScreenInfinity[] = "Game Scene - Infinity Mode";
    /// Analytics screen name of a battle in conquest mode.
    static constexpr char kScreenConquest[] = "Game Scene - Conquest Mode";

    /// The bridge in use; a DesktopPlatformBridge over the settings folder until setInstance is called.
    static PlatformBridge& getInstance();
    /// Replaces the bridge in use (tests install a RecordingPlatformBridge); null restores the default.
    static void setInstance(std::unique_ptr<PlatformBridge> bridge);

    virtual ~PlatformBridge() = default;

    /// True when signed in to the games service.
    virtual bool isSignedIn() = 0;
    /// Starts signing in.
    virtual void signIn() = 0;
    /// Records `score` on a leaderboard.
    virtual void submitScore(const std::string& leaderboardId, int score) = 0;
    /// Shows the leaderboards.
    virtual void showLeaderboards() = 0;
    /// Shows the banner advertisement at a position code (the game uses 0).
    virtual void showBanner(int positionCode) = 0;
    /// Hides the banner advertisement at a position code.
    virtual void hideBanner(int positionCode) = 0;
    /// True when network A (Unity) can show a rewarded video.
    virtual bool canShowUnityAd() = 0;
    /// Sends the analytics event ("Video Ad", "Unity", "", 0), then plays network A's rewarded video.
    void showUnityAd();
    /// True when network B (AdColony) has a rewarded video.
    virtual bool isAdColonyVideoReady() = 0;
    /// Plays network B's rewarded video; the game passes false for both pop-up flags.
    virtual void showAdColonyVideo(bool prePopup, bool postPopup) = 0;
    /// Opens the Facebook share dialog with a screenshot file.
    virtual void shareFacebook(const std::string& title, const std::string& caption,
                               const std::string& hashtag, const std::string& link,
                               const std::string& imagePath) = 0;
    /// Opens the tweet dialog with a screenshot file.
    virtual void tweet(const std::string& text, const std::string& url, const std::string& imagePath) = 0;
    /// Sets the analytics screen name.
    virtual void setScreenName(const std::string& name) = 0;
    /// Sends an analytics event.
    virtual void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                           int value) = 0;
    /// Opens the store page to rate the game.
    virtual void rateApp() = 0;

    /// Reports a rewarded video watched to the end. Safe from any thread; the event reaches the game at
    /// the next drainMainThreadMessages().
    static void postAdWatched();
    /// Delivers every posted message, in order, to `deliver` on the calling (main) thread; call once per
    /// frame and dispatch each name as a custom event.
    static void drainMainThreadMessages(const std::function<void(const std::string& eventName)>& deliver);

  protected:
    /// Plays network A's rewarded video (showUnityAd has already sent its analytics event).
    virtual void playUnityAd() = 0;
};
