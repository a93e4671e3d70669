#pragma once

// Public interface of the pattern engine: a backtracking regular-expression
// engine over UTF-16 text. Positions are 1-based code-unit indexes; lengths
// are in code units.

#include <stdexcept>
#include <string>

class EQuilRegExp : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EQuilRegExpCompile : public EQuilRegExp {
 public:
  using EQuilRegExp::EQuilRegExp;
};
class EQuilRegExpRuntime : public EQuilRegExp {
 public:
  using EQuilRegExp::EQuilRegExp;
};

class TGroup {
 public:
  int GetIndex() const;
  int GetLength() const;
  std::u16string GetStrings() const;
  bool GetSuccess() const;
};

class TGroupCollection {
 public:
  TGroup& GetItems(int index);
  TGroup& GetNames(const std::u16string& name);
  int Count() const;
};

class TQuilRegExp {
 public:
  TQuilRegExp();
  ~TQuilRegExp();
  TQuilRegExp(const TQuilRegExp&) = delete;
  TQuilRegExp& operator=(const TQuilRegExp&) = delete;

  void SetExpression(const std::u16string& expression);
  bool GetOptions(int index) const;
  void SetOptions(int index, bool value);
  void Compile();
  bool Exec(const std::u16string& input);
  bool ExecNext();
  bool ExecPos(int start = 1, int length = 0);
  int GetGroupCount() const;
  TGroupCollection& Groups();

  static std::u16string GetVersion();  // "2.6.2"
};
