/*
 * Runs transactions on PostgreSQL over a fixed pool of connections. A transaction takes a
 * connection, waiting while none is idle, lends it to a session for the caller's statements,
 * commits, and gives it back on success and failure alike. The session sends parameters as text
 * and turns libpqxx's rows and SQL errors into the service's own types.
 */
#include "server/PostgresDatabase.h"

#include <pqxx/pqxx>

namespace server {

namespace {

constexpr pqxx::oid kByteaType = 17;

// Two hex digits per byte, high half first: the byte 0x2F becomes "2f". A zero byte becomes "00",
// so it cannot end the C string the parameter is sent as.
std::string hexBytea(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "\\x";
    out.reserve(2 + bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class PostgresSession : public Session {
  public:
    explicit PostgresSession(pqxx::work& work) : work_(work) {}
    Rows query(const std::string& sql, const Params& params) override {
        // Every parameter goes as text (a blob in BYTEA's hex form); null as a null pointer.
        std::vector<std::string> texts(params.size());
        // These point into `texts`, which is sized beforehand and never grows, so they stay valid
        // until the statement has run. An entry left null is sent as SQL NULL.
        std::vector<const char*> pointers(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            const Value& value = params[i];
            if (std::holds_alternative<std::nullptr_t>(value)) continue;
            if (const int64_t* number = std::get_if<int64_t>(&value))
                texts[i] = std::to_string(*number);
            else if (const std::string* text = std::get_if<std::string>(&value))
                texts[i] = *text;
            else
                texts[i] = hexBytea(std::get<Blob>(value).bytes);
            pointers[i] = texts[i].c_str();
        }
        pqxx::result result;
        try {
            result = work_.exec_params(sql, pqxx::prepare::make_dynamic_params(pointers));
        } catch (const pqxx::unique_violation& e) {
            // unique_violation is itself an sql_error, so it must be caught first or the conflict
            // flag would be lost. A broken connection is neither, and passes through to transact.
            throw DatabaseError(e.what(), true);
        } catch (const pqxx::sql_error& e) {
            throw DatabaseError(e.what(), false);
        }
        return rowsOf(result);
    }

  private:
    static Rows rowsOf(const pqxx::result& result) {
        Rows rows;
        rows.reserve(result.size());
        for (const pqxx::row& source : result) {
            Row row;
            for (pqxx::row::size_type c = 0; c < source.size(); ++c) {
                const pqxx::field& field = source[c];
                if (field.is_null())
                    row.fields.emplace_back();
                else if (result.column_type(c) == kByteaType)
                    row.fields.emplace_back(pqxx::binarystring(field).str());
                else
                    row.fields.emplace_back(field.c_str());
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    pqxx::work& work_;
};

} // namespace

struct PostgresDatabase::Connection {
    explicit Connection(const std::string& url) : link(url) {}
    pqxx::connection link;
};

PostgresDatabase::PostgresDatabase(const std::string& url) : url_(url) {
    try {
        for (size_t i = 0; i < CONNECTIONS; ++i) idle_.push_back(std::make_unique<Connection>(url_));
    } catch (const std::exception& e) {
        throw DatabaseError(std::string("cannot connect to PostgreSQL: ") + e.what(), false);
    }
}

// Defined here, where Connection is a complete type, as destroying the idle list requires.
PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<PostgresDatabase::Connection> PostgresDatabase::take() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases the mutex, so giveBack can add a connection meanwhile.
    returned_.wait(lock, [this] { return !idle_.empty(); });
    std::unique_ptr<Connection> connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
}

void PostgresDatabase::giveBack(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    // One returned connection can serve one waiter, so waking one is enough.
    returned_.notify_one();
}

void PostgresDatabase::transact(const std::function<void(Session&)>& work) {
    std::unique_ptr<Connection> connection = take();
    try {
        // A connection the server lost (a restart of PostgreSQL) is opened again once.
        if (!connection->link.is_open()) connection = std::make_unique<Connection>(url_);
        // Declared inside the try block: if `work` throws, the transaction is destroyed, and so
        // rolled back, before a handler returns the connection to the pool.
        pqxx::work transaction(connection->link);
        PostgresSession session(transaction);
        work(session);
        transaction.commit();
    } catch (const pqxx::broken_connection& e) {
        try {
            // If this fails too, `connection` still holds the old broken one. Giving that back
            // keeps the pool at full size, and the next transaction to take it tries to reopen it.
            // `work` itself is not run again.
            connection = std::make_unique<Connection>(url_);
        } catch (const std::exception&) {
        }
        giveBack(std::move(connection));
        throw DatabaseError(std::string("lost the PostgreSQL connection: ") + e.what(), false);
    } catch (...) {
        giveBack(std::move(connection));
        throw;
    }
    giveBack(std::move(connection));
}

} // namespace server
