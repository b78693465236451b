/*
 * Picks the database implementation from the URL's prefix and supplies the helpers that both
 * implementations share.
 */
#include "server/Database.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

#include <charconv>

namespace server {

int64_t Row::integer(size_t column) const {
    const std::optional<std::string>& field = fields.at(column);
    if (!field) return 0;
    int64_t value = 0;
    // from_chars leaves `value` alone when it finds no number, so such text also reads as 0.
    std::from_chars(field->data(), field->data() + field->size(), value);
    return value;
}

Rows Database::query(const std::string& sql, const Params& params) {
    Rows rows;
    transact([&](Session& session) { rows = session.query(sql, params); });
    return rows;
}

std::unique_ptr<Database> Database::open(const std::string& url, std::string& error) {
    try {
        // rfind from position 0 matches only at the start; "sqlite:runs.db" opens "runs.db".
        if (url.rfind("sqlite:", 0) == 0) return std::make_unique<SqliteDatabase>(url.substr(7));
        if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
            return std::make_unique<PostgresDatabase>(url);
        error = "the database URL must start with sqlite: or postgresql://";
    } catch (const std::exception& e) {
        // The constructors report failure by throwing; here that becomes the null result with its
        // message.
        error = e.what();
    }
    return nullptr;
}

} // namespace server
