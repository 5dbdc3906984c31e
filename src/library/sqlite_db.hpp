#pragma once
// A small RAII wrapper over the SQLite C API: a connection, prepared
// statements with named parameters and columns read by name, and the two
// transactions: one that writes and rolls back unless committed, and one
// that reads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    sqlite3* handle() const { return db_.get(); }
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
    struct Close {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Close> db_;
};

class Statement {
public:
    Statement(SqliteDb& db, std::string_view sql);

    // Binds by the parameter's name, ":track" as the SQL writes it; a name
    // may stand in the SQL more than once. An empty optional binds NULL.
    // A name the SQL does not have is a SqliteError.
    Statement& bind(std::string_view name, std::int64_t value);
    Statement& bind(std::string_view name, int value) { return bind(name, static_cast<std::int64_t>(value)); }
    Statement& bind(std::string_view name, double value);
    Statement& bind(std::string_view name, std::string_view text);
    template <typename T>
    Statement& bind(std::string_view name, const std::optional<T>& value) {
        return value ? bind(name, *value) : bindNull(name);
    }
    Statement& bindNull(std::string_view name);

    // True while there is a row; false when done.
    bool step();
    // Runs to the end; for statements without results.
    void run();
    // Ready to run again, with no parameter bound.
    void reset();

    // A column of the row by its name (or the name AS gives it); a name
    // the statement has not is a SqliteError.
    bool isNull(std::string_view column) const { return isNull(columnIndex(column)); }
    std::int64_t integer(std::string_view column) const { return integer(columnIndex(column)); }
    double real(std::string_view column) const { return real(columnIndex(column)); }
    std::string text(std::string_view column) const { return text(columnIndex(column)); }
    // The text in SQLite's own buffer: good until the next step or reset.
    std::string_view textView(std::string_view column) const { return textView(columnIndex(column)); }
    template <typename T>
    std::optional<T> optionalInteger(std::string_view column) const {
        if (isNull(column)) return std::nullopt;
        return static_cast<T>(integer(column));
    }

    // The place of a column by its name, found once for a loop over many
    // rows that reads it by place; a name the statement has not is a
    // SqliteError.
    int column(std::string_view name) const { return columnIndex(name); }

    // By place, from 0: for a row whose columns are not known by name.
    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::string_view textView(int column) const;
    template <typename T>
    std::optional<T> optionalInteger(int column) const {
        if (isNull(column)) return std::nullopt;
        return static_cast<T>(integer(column));
    }

private:
    int parameterIndex(std::string_view name) const;
    int columnIndex(std::string_view name) const;

    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    SqliteDb& db_;
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
    mutable std::vector<std::string> columnNames_;
    mutable std::size_t lastColumn_ = 0;
};

// BEGIN IMMEDIATE: the write lock is taken at the start, so that the busy
// timeout covers it and two writers never deadlock halfway. Rolled back
// unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(SqliteDb& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    SqliteDb& db_;
    bool done_ = false;
};

// BEGIN DEFERRED: every read until it ends sees one picture of the file,
// whatever others write meanwhile. Ends when it goes out of scope.
class ReadTransaction {
public:
    explicit ReadTransaction(SqliteDb& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    SqliteDb& db_;
};

}  // namespace zeltran
