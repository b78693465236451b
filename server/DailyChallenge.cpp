/*
 * Turns a date and a salt into a challenge by hashing alone, and makes and checks the date
 * strings. Date and salt become one base number, from which seed, planet and ship are mixed
 * separately. Nothing is stored, so a change to the hashing also changes the challenges of past
 * days.
 */
#include "server/DailyChallenge.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace server {

namespace {

constexpr std::array<const char*, 5> kShipNames{"K-123", "L-LE", "M-270", "Bummy", "ASG"};

uint64_t fnv1a(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

/// A well-mixed 64-bit value of `x` (SplitMix64's finaliser).
uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

} // namespace

DailyChallenge DailyChallenge::of(const std::string& day, const std::string& salt) {
    uint64_t base = fnv1a(salt + "/" + day);
    DailyChallenge challenge;
    challenge.day = day;
    // The remainder is 0 to 999,999,999, so the seed runs from 1 to 1,000,000,000: never 0, and
    // within 32 bits.
    challenge.seed = uint32_t(mix(base) % 1'000'000'000u) + 1;
    // Seventeen choices: the sixteen planets and the infinity mode (0).
    challenge.planet = int(mix(base + 1) % 17);
    challenge.ship = int(mix(base + 2) % kShipNames.size());
    return challenge;
}

std::string DailyChallenge::planetName() const {
    return planet == 0 ? "infinity" : std::to_string(planet);
}

std::string DailyChallenge::shipName() const {
    return kShipNames[size_t(ship)];
}

std::string DailyChallenge::today(int offsetDays) {
    std::time_t now = std::time(nullptr) + std::time_t(offsetDays) * 86400;
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

bool DailyChallenge::validDay(const std::string& text) {
    int year = 0, month = 0, dayOfMonth = 0;
    char tail = 0;
    // The %c catches leftovers: "2024-1-1xx" has ten characters but fills four fields, so it is
    // refused.
    if (text.size() != 10 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &dayOfMonth, &tail) != 3)
        return false;
    if (text[4] != '-' || text[7] != '-' || year < 2000 || month < 1 || month > 12 || dayOfMonth < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // 2024-02-29 passes against 28 + 1; 2023-02-29 fails against 28.
    return dayOfMonth <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace server
