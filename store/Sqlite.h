#pragma once

// Thin RAII wrappers over the SQLite C interface, used only inside the store.
// Every failure becomes a StoreError whose message names the database file.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace gleanory::sqlite {

class Statement;

// One open database connection; closed when the object goes.
class Connection {
 public:
  // `flags` are SQLite open flags (SQLITE_OPEN_READWRITE, ...). Reports a
  // file that cannot be opened as a StoreError naming it.
  Connection(const std::filesystem::path& path, int flags, std::chrono::milliseconds busyTimeout);

  const std::filesystem::path& path() const { return path_; }

  // Runs SQL text without parameters or results (one or more statements).
  void Execute(std::string_view sql);

  Statement Prepare(std::string_view sql);

  // Throws a StoreError for the SQLite result `code` met while `doing` something.
  [[noreturn]] void Fail(int code, std::string_view doing) const;

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::filesystem::path path_;
  std::unique_ptr<sqlite3, Closer> db_;
};

// One prepared statement with its bound parameters; finalized when the object goes.
class Statement {
 public:
  // Parameters are numbered from 1, as in SQLite.
  Statement& Bind(int index, long long value);
  // Binds the bytes of `value` as TEXT, unchanged.
  Statement& Bind(int index, std::string_view value);

  // Moves to the next result row; false when there is none (the statement is done).
  bool Step();
  // Runs a statement that returns no rows, then readies it to be bound and run again.
  void Run();

  // Columns of the current row, numbered from 0. A NULL reads as 0 or "".
  long long ColumnInt(int index) const;
  std::string ColumnText(int index) const;

 private:
  friend class Connection;
  Statement(const Connection& connection, sqlite3_stmt* statement);

  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  const Connection* connection_;
  std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// A write transaction that rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  Connection& connection_;
  bool open_ = true;
};

}  // namespace gleanory::sqlite
