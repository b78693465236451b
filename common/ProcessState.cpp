#include "common/ProcessState.h"

#include <vector>

namespace {

struct Enrolled {
    ProcessState::Phase phase;
    std::function<void()> reset;
};

/// Built on first use, so enrolments from any file's static initialisers find it ready.
std::vector<Enrolled>& enrolled() {
    static std::vector<Enrolled> list;
    return list;
}

} // namespace

ProcessState::Enrolment::Enrolment(Phase phase, std::function<void()> reset) {
    enrolled().push_back({phase, std::move(reset)});
}

void ProcessState::resetAll() {
    for (Phase phase : {Phase::Objects, Phase::Values}) {
        for (const Enrolled& entry : enrolled()) {
            if (entry.phase == phase) entry.reset();
        }
    }
}
