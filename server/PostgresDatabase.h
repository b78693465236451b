#pragma once
// The deployment database: PostgreSQL through libpqxx, a small pool of connections.

#include "server/Database.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

/// Connections to one PostgreSQL database, CONNECTIONS of them shared by the request threads and
/// the verifier pool; a transaction holds one for its length.
class PostgresDatabase : public Database {
  public:
    /// Connections kept open.
    static constexpr size_t CONNECTIONS = 8;

    /// Connects to `url` (postgresql://user@host:port/db); throws DatabaseError when it cannot.
    explicit PostgresDatabase(const std::string& url);
    ~PostgresDatabase() override;

    Dialect dialect() const override { return Dialect::Postgres; }
    void transact(const std::function<void(Session&)>& work) override;

  private:
    struct Connection; // a pqxx connection, kept out of this header
    std::unique_ptr<Connection> take();
    void giveBack(std::unique_ptr<Connection> connection);

    std::string url_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace server
