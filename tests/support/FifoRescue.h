#pragma once
// Calls something that must not block on a FIFO nothing writes to. Should it block, the FIFO's
// write end is opened after a while and closed again, which lets the reader go: a fault then fails
// the test instead of hanging it.

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

/// True when `call` returned on its own; false when it blocked on `fifo` and had to be let go.
template <class Call> bool returnsWithoutAWriter(const std::string& fifo, Call call) {
    std::atomic<bool> done{false}, rescued{false};
    std::thread rescue([&] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (done) return;
        rescued = true;
        int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    });
    call();
    done = true;
    rescue.join();
    return !rescued;
}
