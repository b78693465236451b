#pragma once
// A platform bridge for tests: records every call and answers the queries as told.

#include "platform/PlatformBridge.h"

#include <string>
#include <vector>

/// Records each call (name and arguments as text) in order; queries answer with settable values.
class RecordingPlatformBridge final : public PlatformBridge {
  public:
    /// One recorded call: the method name and its arguments, numbers and flags as decimal text.
    struct Call {
        std::string name;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };

    bool isSignedIn() override;
    void signIn() override;
    void submitScore(const std::string& leaderboardId, int score) override;
    void showLeaderboards() override;
    void showBanner(int positionCode) override;
    void hideBanner(int positionCode) override;
    bool canShowUnityAd() override;
    bool isAdColonyVideoReady() override;
    void showAdColonyVideo(bool prePopup, bool postPopup) override;
    void shareFacebook(const std::string& title, const std::string& caption, const std::string& hashtag,
                       const std::string& link, const std::string& imagePath) override;
    void tweet(const std::string& text, const std::string& url, const std::string& imagePath) override;
    void setScreenName(const std::string& name) override;
    void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                   int value) override;
    void rateApp() override;

    /// Every call so far, in order.
    const std::vector<Call>& calls() const { return calls_; }
    /// How many calls of `name` were made.
    int count(const std::string& name) const;
    /// Forgets the recorded calls.
    void clear() { calls_.clear(); }
    /// Answer of isSignedIn (default false).
    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }
    /// Answer of canShowUnityAd (default false).
    void setUnityAdReady(bool ready) { unityReady_ = ready; }
    /// Answer of isAdColonyVideoReady (default false).
    void setAdColonyReady(bool ready) { adColonyReady_ = ready; }

  protected:
    void playUnityAd() override;

  private:
    void record(std::string name, std::vector<std::string> args = {});

    std::vector<Call> calls_;
    bool signedIn_ = false;
    bool unityReady_ = false;
    bool adColonyReady_ = false;
};
