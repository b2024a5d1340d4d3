/*
 * Wraps one SQLite prepared statement so that values are bound rather than pasted into the SQL.
 * The constructor prepares it, the chainable Bind calls fill parameters counted from 1, and Step
 * or Run executes it. A failed prepare leaves a null statement, which Bind ignores and Step
 * reports as SQLITE_ERROR. The connection must outlive the object.
 */
#pragma once

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace devserver {

// One prepared statement, finalized with the object.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            engine::Log::Error("devserver: SQL not prepared: {}", sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        if (stmt_ != nullptr) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone
            // before Step.
            sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        if (stmt_ != nullptr) {
            sqlite3_bind_int64(stmt_, index, value);
        }
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    bool Run() {
        int rc = Step();
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            engine::Log::Error("devserver: SQL failed: {}", sqlite3_errmsg(db_));
            return false;
        }
        return true;
    }
    int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    sqlite3_stmt* raw() const { return stmt_; }
    std::string Text(int column) {
        // The text is fetched before its length because the fetch may convert the value, and the
        // byte count must match the converted form. SQL NULL becomes an empty string.
        const auto* p = sqlite3_column_text(stmt_, column);
        int n = sqlite3_column_bytes(stmt_, column);
        return p != nullptr ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n))
                            : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace devserver
