#pragma once
// A small RAII wrapper over the SQLite C API: a connection, prepared
// statements, and a transaction that rolls back unless committed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/fault.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zeltran {

// A failed call, with SQLite's extended result code, its message, and the
// errno of a failed system call under it.
class SqliteError : public Fault {
public:
    SqliteError(int code, const std::string& message, int systemErrno = 0)
        : Fault(message), code_(code), systemErrno_(systemErrno) {}
    int code() const { return code_; }
    // The primary code (SQLITE_FULL, SQLITE_CORRUPT, ...).
    int primary() const { return code_ & 0xff; }
    int systemErrno() const { return systemErrno_; }

private:
    int code_;
    int systemErrno_;
};

class SqliteDb {
public:
    // readWrite creates a missing file; existing writes one that is there,
    // or reads it when it cannot be written; readOnly never writes the file,
    // but SQLite may make its -wal and -shm files; immutable reads a file
    // nothing can change meanwhile, without locks or other files.
    enum class Access { readWrite, existing, readOnly, immutable };
    // Throws SqliteError.
    SqliteDb(const std::string& path, Access access);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* handle() const { return db_; }
    // Statements without results, separated by semicolons.
    void execute(std::string_view sql);
    void busyTimeout(int milliseconds);
    // True when SQLite opened the file read-only although writing was asked.
    bool readOnly() const;
    std::int64_t lastInsertRowId() const;
    // Rows inserted, changed or deleted since the connection was opened.
    std::int64_t totalChanges() const;
    // Throws SqliteError for a result code other than those that mean success.
    void check(int code) const;

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(SqliteDb& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by position, from 1; an empty optional binds NULL.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text);
    template <typename T>
    Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bindNull(index);
    }
    Statement& bindNull(int index);

    // True while there is a row; false when done.
    bool step();
    // Runs to the end; for statements without results.
    void run();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    // The text in SQLite's own buffer: good until the next step or reset.
    std::string_view textView(int column) const;
    template <typename T>
    std::optional<T> optionalInteger(int column) const {
        if (isNull(column)) return std::nullopt;
        return static_cast<T>(integer(column));
    }

private:
    SqliteDb& db_;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE: the write lock is taken at the start, so that the busy
// timeout covers it and two writers never deadlock halfway.
class Transaction {
public:
    explicit Transaction(SqliteDb& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    SqliteDb& db_;
    bool done_ = false;
};

}  // namespace zeltran
