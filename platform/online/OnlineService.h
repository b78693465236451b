#pragma once
// The games service's client: the player's runs go to the online boards, and the boards, the day's
// challenge, its ghost and top runs' replays come back, all without the frame waiting.

#include "platform/online/OnlineBoard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/// Talks to the service behind the game. Every call returns at once; the work happens off the frame
/// (a network thread on the desktop, the page's fetch in the browser) and each answer reaches its
/// callback on the game thread inside poll(), which the game calls once per frame. Finished runs go
/// through the outbox in the data folder, so a run that ends offline is sent when the service is
/// back. The player is registered on first use with a secret made for them (PlayerSecret).
class OnlineService {
  public:
    /// How the service is reached and who the player is.
    struct Options {
        std::string server;        ///< the service's URL (ServiceAddress)
        std::string dataDirectory; ///< where the secret and the outbox live
        std::string wantedName;    ///< the call sign to take (--name); "" keeps or generates one
        bool korean = false;       ///< a generated call sign uses the Korean words
    };
    /// An answer: the value, or why there is none (`error` not empty).
    template <class T> using Reply = std::function<void(const T& value, const std::string& error)>;

    /// Seconds between two tries to send the outbox while the service cannot be reached, at first…
    static constexpr double kFirstRetrySeconds = 2.0;
    /// …doubling up to this.
    static constexpr double kLongestRetrySeconds = 60.0;
    /// Seconds a connection may take to open, and a request to be written or answered.
    static constexpr int kConnectSeconds = 5;
    static constexpr int kRequestSeconds = 20;

    /// The client for `options`, or null with `error` set (a bad address, or no client in this build).
    static std::unique_ptr<OnlineService> start(const Options& options, std::string& error);
    ~OnlineService();
    OnlineService(const OnlineService&) = delete;
    OnlineService& operator=(const OnlineService&) = delete;

    /// Keeps a finished run's replay in the outbox and sends it; `reply`, when given, hears the run's
    /// id once the service has taken it, or why the service refused it (a run still waiting when the
    /// program ends is sent at a later start, unheard).
    void submitRun(std::string replay, Reply<int64_t> reply = nullptr);
    /// Where the service stands with run `run`: queued, verified (with the summary it recomputed) or
    /// refused (with the reason).
    void fetchRun(int64_t run, Reply<RunStatus> reply);
    /// The top of `board` and the player's rank on it (`day` for the daily board, "" for today's).
    void fetchBoard(const std::string& board, const std::string& day, Reply<OnlineBoard> reply);
    /// Today's challenge.
    void fetchDaily(Reply<DailyChallenge> reply);
    /// The path of the best run of `day`'s challenge.
    void fetchGhost(const std::string& day, Reply<DailyGhost> reply);
    /// The replay of run `run`.
    void fetchReplay(int64_t run, Reply<std::string> reply);
    /// Changes the player's call sign; the reply carries the name now held.
    void rename(const std::string& name, Reply<std::string> reply);
    /// Delivers the answers that have come in; call once per frame on the game thread.
    void poll();
    /// The player's call sign as the service last confirmed it ("" before registering).
    std::string name() const;
    /// The service's URL, as given.
    const std::string& server() const { return server_; }
    /// Runs still waiting in the outbox.
    size_t waitingRuns() const;
    /// Blocks until every run handed over has been tried (sent, or kept in the outbox when the service
    /// cannot take it), or `seconds` pass; true when none is waiting. For a program about to end,
    /// never for the frame.
    bool waitUntilSent(double seconds);

    /// Waits `seconds` letting the answers come in (the browser's page runs meanwhile); for a program
    /// before or after its run, never for the frame.
    static void pause(double seconds);

    struct Impl;

  private:
    OnlineService(std::unique_ptr<Impl> impl, std::string server);
    std::unique_ptr<Impl> impl_;
    std::string server_;
};
