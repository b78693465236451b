/*
 * Turns stored settings into typed text entries and back, with the key catalogue deciding in both
 * directions what counts as a setting. Each value travels as a decimal integer, a bool as 0 or 1,
 * an int as itself and a float as its 32 bits, so one parser serves all three types. Restoring
 * checks each entry on its own, so a bad one does not stop the rest, and flushes once at the end.
 */
#include "app/autopilot/SettingsSnapshot.h"

#include "engine/storage/Settings.h"
#include "progress/StoredKeys.h"
#include "progress/StoredRange.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

using engine::ReplaySetting;
using engine::Settings;

namespace {

const keys::StoredKey* findKey(const std::string& key) {
    for (const keys::StoredKey& stored : keys::kCatalogue) {
        if (key == stored.key) return &stored;
    }
    return nullptr;
}

/// Floats travel as their bit patterns so they come back exactly.
std::string floatText(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

// The parse must end exactly at the end of the text, so 12x, a leading space and a number beyond
// 64 bits are all refused.
bool readNumber(const std::string& text, int64_t& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

std::vector<ReplaySetting> SettingsSnapshot::capture() {
    Settings& settings = Settings::getInstance();
    std::vector<ReplaySetting> out;
    for (const keys::StoredKey& stored : keys::kCatalogue) {
        if (!settings.has(stored.key)) continue;
        ReplaySetting setting;
        setting.key = stored.key;
        setting.type = stored.type;
        if (stored.type == 'b')
            setting.value = std::to_string(int(settings.getBool(stored.key)));
        else if (stored.type == 'i')
            setting.value = std::to_string(settings.getInt(stored.key));
        else
            setting.value = floatText(settings.getFloat(stored.key));
        out.push_back(std::move(setting));
    }
    return out;
}

void SettingsSnapshot::restore(const std::vector<ReplaySetting>& list) {
    Settings& settings = Settings::getInstance();
    for (const ReplaySetting& setting : list) {
        const keys::StoredKey* stored = findKey(setting.key);
        int64_t number = 0;
        // The types must agree because the same digits mean different values: 1065353216 is a
        // large int but 1.0 as float bits.
        if (!stored || stored->type != setting.type || !readNumber(setting.value, number)) continue;
        if (setting.type == 'b') {
            settings.setBool(stored->key, number != 0);
        } else if (setting.type == 'i') {
            // Out of int's range is out of every key's range; then the key's own range applies.
            int value = int(std::clamp<int64_t>(number, INT_MIN, INT_MAX));
            settings.setInt(stored->key, StoredRange::clampInt(stored->key, value));
        } else {
            // The cast below would cut a number outside 32 bits down to the pattern of some other
            // float.
            if (number < 0 || number > int64_t(UINT32_MAX)) continue;
            uint32_t bits = uint32_t(number);
            float value = 0.0f;
            std::memcpy(&value, &bits, sizeof value);
            settings.setFloat(stored->key, StoredRange::clampFloat(stored->key, value));
        }
    }
    settings.flush();
}
