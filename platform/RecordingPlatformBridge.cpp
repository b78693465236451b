/*
 * Turns each platform call into an entry of one in-memory list, so a test can check what the game
 * asked for and in which order. The overrides all go through record(), the only place that appends
 * to the list; the three queries then return their preset flag, and the other calls have no
 * further effect. Queries are logged as well, so polling one puts extra entries between the
 * actions.
 */
#include "platform/RecordingPlatformBridge.h"

#include <algorithm>

void RecordingPlatformBridge::record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
}

int RecordingPlatformBridge::count(const std::string& name) const {
    // Matches the exact name and ignores the arguments: two submitScore calls with different
    // scores give 2.
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.name == name; }));
}

bool RecordingPlatformBridge::isSignedIn() {
    record("isSignedIn");
    return signedIn_;
}

void RecordingPlatformBridge::signIn() {
    record("signIn");
}

void RecordingPlatformBridge::submitScore(const std::string& leaderboardId, int score) {
    record("submitScore", {leaderboardId, std::to_string(score)});
}

void RecordingPlatformBridge::showLeaderboards() {
    record("showLeaderboards");
}

void RecordingPlatformBridge::showBanner(int positionCode) {
    record("showBanner", {std::to_string(positionCode)});
}

void RecordingPlatformBridge::hideBanner(int positionCode) {
    record("hideBanner", {std::to_string(positionCode)});
}

bool RecordingPlatformBridge::canShowUnityAd() {
    record("canShowUnityAd");
    return unityReady_;
}

void RecordingPlatformBridge::playUnityAd() {
    // Logged as "showUnityAd", which is the name to pass to count(); "playUnityAd" never appears
    // in the list.
    record("showUnityAd");
}

bool RecordingPlatformBridge::isAdColonyVideoReady() {
    record("isAdColonyVideoReady");
    return adColonyReady_;
}

void RecordingPlatformBridge::showAdColonyVideo(bool prePopup, bool postPopup) {
    // std::to_string has no overload for bool, so each flag is promoted to int: (true, false) is
    // stored as {"1", "0"}.
    record("showAdColonyVideo", {std::to_string(prePopup), std::to_string(postPopup)});
}

void RecordingPlatformBridge::shareFacebook(const std::string& title, const std::string& caption,
                                            const std::string& hashtag, const std::string& link,
                                            const std::string& imagePath) {
    record("shareFacebook", {title, caption, hashtag, link, imagePath});
}

void RecordingPlatformBridge::tweet(const std::string& text, const std::string& url,
                                    const std::string& imagePath) {
    record("tweet", {text, url, imagePath});
}

void RecordingPlatformBridge::setScreenName(const std::string& name) {
    record("setScreenName", {name});
}

void RecordingPlatformBridge::sendEvent(const std::string& category, const std::string& action,
                                        const std::string& label, int value) {
    record("sendEvent", {category, action, label, std::to_string(value)});
}

void RecordingPlatformBridge::rateApp() {
    record("rateApp");
}
