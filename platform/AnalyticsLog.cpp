/*
 * Turns screen views and events into single-line JSON records and appends them to a file. The
 * public methods build only the inner fields, passing text through quote; append adds the time and
 * the braces, then opens the file if needed and writes the line. A failed open or write ends in
 * reportOnce.
 */
#include "platform/AnalyticsLog.h"

#include "common/LogColor.h"

#include <chrono>
#include <cstdio>

std::string AnalyticsLog::quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as a control
        // character below; as unsigned it is 195 and is copied unchanged.
        unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

void AnalyticsLog::screen(const std::string& name) const {
    append("\"kind\":\"screen\",\"name\":" + quote(name));
}

void AnalyticsLog::event(const std::string& category, const std::string& action, const std::string& label,
                         int value) const {
    append("\"kind\":\"event\",\"category\":" + quote(category) + ",\"action\":" + quote(action) +
           ",\"label\":" + quote(label) + ",\"value\":" + std::to_string(value));
}

void AnalyticsLog::append(const std::string& fields) const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    std::string record = "{\"time\":" + std::to_string(millis) + "," + fields + "}";
    if (onRecord) onRecord(record);
    std::string line = record + "\n";
    // The open is tried again for each record while the file is closed, so a failure loses that
    // record but not later ones.
    if (!file_.isOpen() && !file_.open(path_)) return reportOnce();
    if (!file_.append(line)) reportOnce();
}

void AnalyticsLog::reportOnce() const {
    if (reported_) return;
    reported_ = true;
    LogColor::red("[ERROR] analytics are not kept: %s", file_.problem().c_str());
}
