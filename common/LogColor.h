#pragma once
// The game's coloured log lines, in the engine log's colour markers.

/// printf-style helpers for the four colours the game logs in.
class LogColor {
  public:
    /// Red (255, 0, 0): state changes and errors, e.g. "game over!!".
    static void red(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// Green (0, 255, 0): lines beginning "[INFO]".
    static void green(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// Yellow (255, 255, 0): gun schedules.
    static void yellow(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// Cyan (0, 255, 255): item pick-ups.
    static void cyan(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
