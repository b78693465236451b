/*
 * Runs tables of texts through the parser of service addresses and through the check for a day. An
 * address row holds the origin and base path the text must split into; an empty origin marks a row
 * that must be refused with an error. Accepted origins spell out the port even where the address
 * left it out, 443 for https and 80 for http.
 */
#include "platform/online/ServiceAddress.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* url;
    const char* origin; ///< "" when refused
    // The path kept in front of the API's own, without its closing slash: "/quillfire/" becomes
    // "/quillfire" and a lone "/" becomes "".
    const char* base;
};

// Plain http reaches this machine only; anything that could smuggle a path, a user or a query in
// is refused rather than guessed at.
constexpr AddressCase kAddresses[] = {
    {"https://boards.example.org", "https://boards.example.org:443", ""},
    {"https://boards.example.org:8443/quillfire/", "https://boards.example.org:8443", "/quillfire"},
    {"http://127.0.0.1:8080", "http://127.0.0.1:8080", ""},
    {"http://localhost", "http://localhost:80", ""},
    {"http://[::1]:9000/", "http://[::1]:9000", ""},
    {"http://127.200.3.4:1", "http://127.200.3.4:1", ""},
    {"http://boards.example.org", "", ""},
    {"http://192.168.1.20:8080", "", ""},
    {"http://127.0.0.1.example.org", "", ""},
    {"http://127.0.0.256", "", ""},
    {"ftp://127.0.0.1", "", ""},
    {"127.0.0.1:8080", "", ""},
    {"https://user@boards.example.org", "", ""},
    {"https://boards.example.org/api?x=1", "", ""},
    {"https://boards.example.org:0", "", ""},
    {"https://boards.example.org:99999", "", ""},
    {"https://boards.example.org:80a", "", ""},
    {"https://", "", ""},
    {"https://bo ards.example.org", "", ""},
    {"https://boards.example.org/a b", "", ""},
};

TEST(ServiceAddress, OnlyHttpsLeavesThisMachine) {
    for (const AddressCase& address : kAddresses) {
        std::string error;
        ServiceAddress parsed = ServiceAddress::parse(address.url, error);
        if (*address.origin == '\0') {
            EXPECT_TRUE(parsed.empty()) << address.url;
            EXPECT_NE(error, "") << address.url;
            // A refused address has no parts to compare, only the empty result and its error.
            continue;
        }
        EXPECT_EQ(error, "") << address.url;
        EXPECT_EQ(parsed.origin(), address.origin) << address.url;
        EXPECT_EQ(parsed.base, address.base) << address.url;
    }
    std::string error;
    // url() joins origin, base and path in that order, so the base "/q" stays in front of
    // "/api/daily".
    EXPECT_EQ(ServiceAddress::parse("https://h.example/q", error).url("/api/daily"),
              "https://h.example:443/q/api/daily");
}

// A day goes into a board's URL only as ten digits and two dashes.
TEST(ServiceAddress, OnlyADateOfDigitsIsADay) {
    struct Day {
        const char* text;
        bool day;
    };
    // Several wrong texts have the right length of ten, such as "2027/01/01" and "../../a-b-", so
    // counting characters is not enough.
    constexpr Day days[] = {
        {"2027-01-01", true},  {"1999-12-31", true},   {"2027-1-01", false},  {"2027-01-011", false},
        {"", false},           {"2027/01/01", false},  {"2027-01-0a", false}, {"2027-01-01&x", false},
        {"../../a-b-", false}, {"2027-01-01 ", false},
    };
    for (const Day& day : days) EXPECT_EQ(ServiceAddress::isDay(day.text), day.day) << day.text;
}

} // namespace
