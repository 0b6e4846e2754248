#pragma once
// Rows written straight into a benchmark's SQLite fixture, many at a time
// (the store itself adds them one answer at a time).

#include <sqlite3.h>

#include <QString>

#include <cstddef>

namespace bench {

// Steps the statement sql once per row, 0 to count - 1, after bind(statement,
// row) has bound that row's values, all in one transaction; then checkpoints
// the WAL into the file. False when a step fails.
template <typename Bind>
bool WriteRows(const QString& file, const char* sql, std::size_t count, Bind bind)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
              && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* q = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK;
    for (std::size_t row = 0; ok && row < count; ++row) {
        bind(q, row);
        ok = sqlite3_step(q) == SQLITE_DONE && sqlite3_reset(q) == SQLITE_OK;
    }
    sqlite3_finalize(q);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK
         && sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace bench
