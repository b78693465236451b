#pragma once
// The schema, as numbered migrations applied in order at start; the same for SQLite and PostgreSQL.

#include "server/Database.h"

namespace server {

/// Applies every migration the database has not had yet, each in its own transaction, and records
/// it in schema_migrations. Servers starting together against one PostgreSQL take turns.
class Migrations {
  public:
    /// The newest schema version.
    static int latest();
    /// Brings `database` up to latest(); throws DatabaseError when a migration fails.
    static void apply(Database& database);
};

} // namespace server
