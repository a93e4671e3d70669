/*
 * Wraps SQLite connections, prepared statements and transactions so that each failing call ends in
 * Connection::Fail, which throws a StoreError with a message built by FailureMessage. A Statement
 * keeps a pointer to its Connection for reporting errors, so it must not outlive that Connection.
 * A Transaction begins when it is constructed and rolls back in its destructor unless Commit
 * succeeded.
 */
#include "store/Sqlite.h"

#include <sqlite3.h>

#include "store/StoreError.h"

namespace gleanory::sqlite {
namespace {

// The message for a failure, saying what the user can do where that is clear.
std::string FailureMessage(const std::filesystem::path& path, int code, std::string_view doing,
                           const char* detail) {
  const std::string file = QuotedPath(path);
  // Masking with 0xff turns an extended result code into its primary code, so
  // SQLITE_BUSY_SNAPSHOT, for example, is reported as SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "the category database " + file +
             " is locked by another program; close that program and try again";
    case SQLITE_NOTADB:
      return file +
             " is not an SQLite database; move it away and run `gleanory init-db` to create "
             "a new category database";
    case SQLITE_CORRUPT:
      return "the category database " + file +
             " is damaged; restore a copy or run `gleanory init-db` to create a new one";
    case SQLITE_READONLY:
      return "the category database " + file + " is read-only; allow writing to it and try again";
    case SQLITE_CANTOPEN:
      return "cannot open the category database " + file +
             "; check that it exists and that it and its folder can be read and written";
    default:
      // From Execute `doing` is the SQL text itself, and from Step it is the statement's SQL.
      return "the category database " + file + ": " + std::string(doing) + " failed: " + detail;
  }
}

}  // namespace

void Connection::Closer::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

Connection::Connection(const std::filesystem::path& path, int flags,
                       std::chrono::milliseconds busyTimeout)
    : path_(path) {
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // The handle is taken over before Fail is called, so it is closed when the constructor throws
  // and Fail can still read its error message.
  db_.reset(db);  // SQLite hands out a handle even when opening fails
  if (code != SQLITE_OK) Fail(code, "opening");
  // The timeout is set only after a successful open. BEGIN IMMEDIATE and other statements wait up
  // to this long for a lock before failing with SQLITE_BUSY.
  sqlite3_busy_timeout(db_.get(), static_cast<int>(busyTimeout.count()));
}

void Connection::Execute(std::string_view sql) {
  const std::string text(sql);
  const int code = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(code, text);
}

Statement Connection::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int code =
      sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (code != SQLITE_OK) {
    // On failure `statement` is null, and sqlite3_finalize of a null pointer does nothing.
    sqlite3_finalize(statement);
    Fail(code, sql);
  }
  return Statement(*this, statement);
}

void Connection::Fail(int code, std::string_view doing) const {
  // Without a handle, only SQLite's generic text for `code` is available.
  const char* detail = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
  throw StoreError(FailureMessage(path_, code, doing, detail));
}

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

Statement::Statement(const Connection& connection, sqlite3_stmt* statement)
    : connection_(&connection), statement_(statement) {}

Statement& Statement::Bind(int index, long long value) {
  const int code = sqlite3_bind_int64(statement_.get(), index, value);
  if (code != SQLITE_OK) connection_->Fail(code, "binding a value");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so `value` need not outlive the call. Because
  // the length is passed, zero bytes inside the value are kept.
  const int code = sqlite3_bind_text64(statement_.get(), index, value.data(), value.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) connection_->Fail(code, "binding a value");
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  connection_->Fail(code, sqlite3_sql(statement_.get()));
}

void Statement::Run() {
  while (Step()) {
  }
  // Resetting keeps the bound values, so a caller may rebind only the parameters that change.
  sqlite3_reset(statement_.get());
}

long long Statement::ColumnInt(int index) const {
  return sqlite3_column_int64(statement_.get(), index);
}

std::string Statement::ColumnText(int index) const {
  // sqlite3_column_text is called before sqlite3_column_bytes so that the byte count is that of
  // the UTF-8 text.
  const auto* text = sqlite3_column_text(statement_.get(), index);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), index)));
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  connection_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    connection_.Execute("ROLLBACK");
  } catch (const StoreError&) {
    // SQLite has already rolled back when the failure ended the transaction.
  }
}

void Transaction::Commit() {
  connection_.Execute("COMMIT");
  // This is set only after COMMIT succeeds: when COMMIT throws, the destructor still tries
  // ROLLBACK.
  open_ = false;
}

}  // namespace gleanory::sqlite
