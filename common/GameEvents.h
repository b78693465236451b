#pragma once
// The names of the custom events that cross the game's modules. Senders and listeners use these
// names, never their own literals, so a misspelt event cannot compile.

namespace game_events {

/// The application moved to the background (no payload).
inline constexpr char kEnterBackground[] = "GameEnterBackgroundEvent";
/// A hit took the ship's last life (no payload).
inline constexpr char kGameOver[] = "GameOverEvent";
/// The last wave of the planet ended (no payload).
inline constexpr char kStageClear[] = "StageClearEvent";
/// An enemy was killed; the payload is its shake strength.
inline constexpr char kEnemyDead[] = "EnemyDeadEvent";
/// The ship's life count changed; the payload is the new count.
inline constexpr char kLifeChange[] = "Player1LifeChangeEvent";
/// The host reports a rewarded video watched to its end (no payload).
inline constexpr char kAdWatched[] = "adwatchevent";

} // namespace game_events
