#include "library/sqlite_db.hpp"

#include <sqlite3.h>

namespace zeltran {
namespace {

std::string messageOf(sqlite3* db, int code) {
    const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text != nullptr ? text : sqlite3_errstr(code);
}

// The file as a URI with immutable=1: every byte of the name that a URI
// gives a meaning to as %HH. A name from the root gets an empty authority,
// so that one starting with // is no host.
std::string immutableUri(const std::string& path) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::string_view("/-._~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0xf];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SqliteDb::SqliteDb(const std::string& path, Access access) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (access == Access::existing) flags = SQLITE_OPEN_READWRITE;
    if (access == Access::readOnly) flags = SQLITE_OPEN_READONLY;
    if (access == Access::immutable) flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const std::string name = access == Access::immutable ? immutableUri(path) : path;
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &opened, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Even a failed open may leave a handle to close.
    db_.reset(opened);
    if (code != SQLITE_OK) throw SqliteError(code, messageOf(opened, code), opened ? sqlite3_system_errno(opened) : 0);
    sqlite3_extended_result_codes(opened, 1);
}

void SqliteDb::Close::operator()(sqlite3* db) const { sqlite3_close(db); }

void SqliteDb::check(int code) const {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        throw SqliteError(code, messageOf(handle(), code), sqlite3_system_errno(handle()));
}

void SqliteDb::execute(std::string_view sql) {
    const std::string text(sql);
    check(sqlite3_exec(handle(), text.c_str(), nullptr, nullptr, nullptr));
}

void SqliteDb::busyTimeout(int milliseconds) { check(sqlite3_busy_timeout(handle(), milliseconds)); }

bool SqliteDb::readOnly() const { return sqlite3_db_readonly(handle(), "main") == 1; }

std::int64_t SqliteDb::lastInsertRowId() const { return sqlite3_last_insert_rowid(handle()); }

std::int64_t SqliteDb::totalChanges() const { return sqlite3_total_changes64(handle()); }

Statement::Statement(SqliteDb& db, std::string_view sql) : db_(db) {
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &prepared, nullptr);
    statement_.reset(prepared);
    db_.check(code);
}

void Statement::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

int Statement::parameterIndex(std::string_view name) const {
    const std::string text(name);
    const int index = sqlite3_bind_parameter_index(statement_.get(), text.c_str());
    if (index == 0) throw SqliteError(SQLITE_RANGE, "no parameter " + text + " in the statement");
    return index;
}

int Statement::columnIndex(std::string_view name) const {
    // The names as prepared: SQLite would work each out again at every ask.
    if (columnNames_.empty()) {
        for (int column = 0; column < columnCount(); ++column) {
            const char* named = sqlite3_column_name(statement_.get(), column);
            columnNames_.emplace_back(named != nullptr ? named : "");
        }
    }
    // A row is mostly read in the order of its SELECT: the column read last
    // and the one after it are looked at first.
    const std::size_t count = columnNames_.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t column = (lastColumn_ + step) % count;
        if (columnNames_[column] == name) {
            lastColumn_ = column;
            return static_cast<int>(column);
        }
    }
    throw SqliteError(SQLITE_RANGE, "no column " + std::string(name) + " in the statement");
}

Statement& Statement::bind(std::string_view name, std::int64_t value) {
    db_.check(sqlite3_bind_int64(statement_.get(), parameterIndex(name), value));
    return *this;
}

Statement& Statement::bind(std::string_view name, double value) {
    db_.check(sqlite3_bind_double(statement_.get(), parameterIndex(name), value));
    return *this;
}

Statement& Statement::bind(std::string_view name, std::string_view text) {
    db_.check(sqlite3_bind_text(statement_.get(), parameterIndex(name), text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(std::string_view name) {
    db_.check(sqlite3_bind_null(statement_.get(), parameterIndex(name)));
    return *this;
}

bool Statement::step() {
    const int code = sqlite3_step(statement_.get());
    db_.check(code);
    return code == SQLITE_ROW;
}

void Statement::run() {
    while (step()) {}
}

void Statement::reset() {
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

int Statement::columnCount() const { return sqlite3_column_count(statement_.get()); }

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL; }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }

double Statement::real(int column) const { return sqlite3_column_double(statement_.get(), column); }

std::string Statement::text(int column) const { return std::string(textView(column)); }

std::string_view Statement::textView(int column) const {
    const auto* bytes = sqlite3_column_text(statement_.get(), column);
    return bytes ? std::string_view(reinterpret_cast<const char*>(bytes),
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)))
                 : std::string_view();
}

WriteTransaction::WriteTransaction(SqliteDb& db) : db_(db) { db_.execute("BEGIN IMMEDIATE"); }

WriteTransaction::~WriteTransaction() {
    // A failed statement may already have ended the transaction; a
    // rollback then fails harmlessly.
    if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::commit() {
    db_.execute("COMMIT");
    done_ = true;
}

ReadTransaction::ReadTransaction(SqliteDb& db) : db_(db) { db_.execute("BEGIN DEFERRED"); }

// Nothing was written: ending it cannot lose anything, and a failure to end
// it (one a failed read already ended) is no fault of the reading.
ReadTransaction::~ReadTransaction() { sqlite3_exec(db_.handle(), "COMMIT", nullptr, nullptr, nullptr); }

}  // namespace zeltran
