#pragma once

// The engine's errors: the three exception classes, every message the
// engine raises with the kind of error it stands for, the formatting of a
// message and the helpers that raise one. Texts are UTF-8; "%s" takes a
// token text (compile errors) or a group name, "%d" a group number. Tests
// and callers compare kinds and positions; the texts are for people.
// Includes no other engine header, so that every stage can raise errors.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

enum class TREErrorKind : std::uint8_t {
  None,  // raised by a caller with a text of its own
  InvalidEscapeCharacterSyntax,
  PosixClassSupportedOnlyClass,
  RangeOverCalloutNumber,
  NothingToRepeat,
  ConditionNotRecognized,
  UnterminatedVerbPattern,
  UseNamedGroup,
  ExecFuncNotCall,
  UnmatchedCurlyBracket,
  RangeOverGroupNumber,
  MissingGroupName,
  InvalidProperty,
  MissingRightBrace,
  LoopOfLengthZeroCannotSpecified,
  RegExpNotCompleted,
  InvalidCharactorClass,
  CannotCallMultipleDefineGroupName,
  InvalidGroupNumber,
  InvalidGroupName,
  InvalidCharInGroupName,
  NeverEndingRecursion,
  BehindMatchNotVariableLength,
  InvalideCondition,
  ContainsTooManyBranches,
  NotTerminated,
  NotRecognized,
  HexDigitIsRequired,
  CodePointRangeOver,
  LoopOfMatchAheadNotSpecified,
  UnmatchedBigPar,
  MissingRightBraceOnEscx,
  QuantifierIsTooLarge,
  CantDoMaxLessMin,
  PosixClassUnkown,
  InvalideBigParRange,
  GroupNameIsEmpty,
  GroupNumberIsEmpty,
  NoEndOfGroup,
  UnmatchedSmallPar,
  OptionNotCompleted,
  CallNestingTooDeep,
  PropertyUnknown,
  BacktrackLimitExceeded,
};

// A message text and the kind of error it reports.
struct TREMessage {
  TREErrorKind Kind;
  std::string_view Text;
};

inline constexpr TREMessage sInvalidEscapeCharacterSyntax{
    TREErrorKind::InvalidEscapeCharacterSyntax, "%sエスケープ文字の書式が間違っています"};
inline constexpr TREMessage sPosixClassSupportedOnlyClass{
    TREErrorKind::PosixClassSupportedOnlyClass,
    "%sPOSIX文字クラスが使えるのは文字クラスの中だけです"};
inline constexpr TREMessage sRangeOverCalloutNumber{TREErrorKind::RangeOverCalloutNumber,
                                                    "%sコールアウト番号は 0 から 255 までです"};
inline constexpr TREMessage sNothingToRepeat{TREErrorKind::NothingToRepeat,
                                             "%s繰り返す対象がありません"};
inline constexpr TREMessage sConditionNotRecognized{TREErrorKind::ConditionNotRecognized,
                                                    "%s条件式が認識できません"};
inline constexpr TREMessage sUnterminatedVerbPattern{
    TREErrorKind::UnterminatedVerbPattern, "%sバックトラック制御記号が正しく終了していません"};
inline constexpr TREMessage sUseNamedGroup{
    TREErrorKind::UseNamedGroup, "%sグループ番号では参照できません。グループ名を使ってください"};
inline constexpr TREMessage sExecFuncNotCall{TREErrorKind::ExecFuncNotCall,
                                             "Execメソッドが実行されていません"};
inline constexpr TREMessage sUnmatchedCurlyBracket{TREErrorKind::UnmatchedCurlyBracket,
                                                   "%s { がマッチしません"};
inline constexpr TREMessage sRangeOverGroupNumber{TREErrorKind::RangeOverGroupNumber,
                                                  "グループ番号<%d>は範囲を越えています"};
inline constexpr TREMessage sMissingGroupName{TREErrorKind::MissingGroupName,
                                              "グループ名<%s>は存在しません"};
inline constexpr TREMessage sInvalidProperty{TREErrorKind::InvalidProperty,
                                             "%sプロパティが不正です"};
inline constexpr TREMessage sMissingRightBrace{TREErrorKind::MissingRightBrace,
                                               "%s ] がありません"};
inline constexpr TREMessage sLoopOfLengthZeroCannotSpecified{
    TREErrorKind::LoopOfLengthZeroCannotSpecified, "%s長さゼロの繰り返しはできません"};
inline constexpr TREMessage sRegExpNotCompleted{TREErrorKind::RegExpNotCompleted,
                                                "%s正規表現が正しく終了していません"};
inline constexpr TREMessage sInvalidCharactorClass{TREErrorKind::InvalidCharactorClass,
                                                   "%s不正な文字クラスです"};
inline constexpr TREMessage sCannotCallMultipleDefineGroupName{
    TREErrorKind::CannotCallMultipleDefineGroupName,
    "多重定義されたグループ名<%s>の部分式は呼び出せません"};
inline constexpr TREMessage sInvalidGroupNumber{TREErrorKind::InvalidGroupNumber,
                                                "グループ番号<%d>はこの位置からは参照できません"};
inline constexpr TREMessage sInvalidGroupName{TREErrorKind::InvalidGroupName,
                                              "グループ名<%s>の書式が間違っています"};
inline constexpr TREMessage sInvalidCharInGroupName{TREErrorKind::InvalidCharInGroupName,
                                                    "グループ名の中に不正な文字があります"};
inline constexpr TREMessage sNeverEndingRecursion{TREErrorKind::NeverEndingRecursion,
                                                  "%s終了しないかもしない再帰があります"};
inline constexpr TREMessage sBehindMatchNotVariableLength{
    TREErrorKind::BehindMatchNotVariableLength, "%s戻り読み内で可変長文字列は使えません"};
inline constexpr TREMessage sInvalideCondition{TREErrorKind::InvalideCondition,
                                               "%s条件式が不正です"};
inline constexpr TREMessage sContainsTooManyBranches{TREErrorKind::ContainsTooManyBranches,
                                                     "条件構文の分岐が多すぎます"};
inline constexpr TREMessage sNotTerminated{TREErrorKind::NotTerminated,
                                           "%s正規表現が終了していません"};
inline constexpr TREMessage sNotRecognized{TREErrorKind::NotRecognized,
                                           "%s認識できない正規表現です"};
inline constexpr TREMessage sHexDigitIsRequired{TREErrorKind::HexDigitIsRequired,
                                                "%s16進数が必要です"};
inline constexpr TREMessage sCodePointRangeOver{TREErrorKind::CodePointRangeOver,
                                                "%sコードポイントの範囲を超えています"};
inline constexpr TREMessage sLoopOfMatchAheadNotSpecified{
    TREErrorKind::LoopOfMatchAheadNotSpecified, "先読みでの繰り返しは指定できません"};
inline constexpr TREMessage sUnmatchedBigPar{TREErrorKind::UnmatchedBigPar,
                                             "%s [ がマッチしません"};
inline constexpr TREMessage sMissingRightBraceOnEscx{TREErrorKind::MissingRightBraceOnEscx,
                                                     "%s } がありません"};
inline constexpr TREMessage sQuantifierIsTooLarge{TREErrorKind::QuantifierIsTooLarge,
                                                  "%s繰り返しの数が大きすぎます"};
inline constexpr TREMessage sCantDoMaxLessMin{TREErrorKind::CantDoMaxLessMin,
                                              "%s最大値より最小値のほうが大きいです"};
inline constexpr TREMessage sPosixClassUnkown{TREErrorKind::PosixClassUnkown,
                                              "[:%s:] はPOSIXクラスではありません"};
inline constexpr TREMessage sInvalideBigParRange{TREErrorKind::InvalideBigParRange,
                                                 "文字クラスの範囲指定が違います [%s]"};
inline constexpr TREMessage sGroupNameIsEmpty{TREErrorKind::GroupNameIsEmpty,
                                              "%sグループ名がありません"};
inline constexpr TREMessage sGroupNumberIsEmpty{TREErrorKind::GroupNumberIsEmpty,
                                                "%sグループ番号がありません"};
inline constexpr TREMessage sNoEndOfGroup{TREErrorKind::NoEndOfGroup,
                                          "%sグループが終了していません"};
inline constexpr TREMessage sUnmatchedSmallPar{TREErrorKind::UnmatchedSmallPar,
                                               "%s ( がマッチしません"};
inline constexpr TREMessage sOptionNotCompleted{TREErrorKind::OptionNotCompleted,
                                                "%sオプションの指定が終了していません"};
inline constexpr TREMessage sCallNestingTooDeep{TREErrorKind::CallNestingTooDeep,
                                                "サブルーチン呼び出しの入れ子が %d 段を超えました"};
inline constexpr TREMessage sPropertyUnknown{TREErrorKind::PropertyUnknown,
                                             "{%s} はプロパティではありません"};
inline constexpr TREMessage sBacktrackLimitExceeded{
    TREErrorKind::BacktrackLimitExceeded,
    "バックトラックの回数が上限(%d回)を超えたため検索を中止しました"};

// Every error the engine raises. Position: for errors in a pattern or in an
// escaped text, the 0-based index of the code unit the error was found
// after (the text shows " <-- " there); -1 when the error has no place.
class EQuilRegExp : public std::runtime_error {
 public:
  explicit EQuilRegExp(const std::string& what, TREErrorKind kind = TREErrorKind::None,
                       int position = -1)
      : std::runtime_error(what), FKind(kind), FPosition(position) {}
  TREErrorKind Kind() const { return FKind; }
  int Position() const { return FPosition; }

 private:
  TREErrorKind FKind;
  int FPosition;
};
// A pattern (or an escaped text) that cannot be read.
class EQuilRegExpCompile : public EQuilRegExp {
 public:
  using EQuilRegExp::EQuilRegExp;
};
// A search or a group lookup that cannot go on.
class EQuilRegExpRuntime : public EQuilRegExp {
 public:
  using EQuilRegExp::EQuilRegExp;
};

// The message with its first "%s" replaced by text and its first "%d" by
// number.
std::string REFormatMessage(const TREMessage& message, std::string_view text, int number = 0);

// UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string REToUtf8(std::u16string_view text);

// The position text of an error: the pattern up to and including the code
// unit at errorPos, " <-- ", then the rest.
std::string REPositionText(const std::u16string& pattern, int errorPos);

// Raises EQuilRegExpCompile: the message with the token text (from
// tokenStart up to and including the code unit at errorPos, followed by
// "..." when not empty), then "; " and the pattern with " <-- " after the
// code unit at errorPos.
[[noreturn]] void RERaiseCompileError(const std::u16string& pattern, const TREMessage& message,
                                      int tokenStart, int errorPos);

// Raises EQuilRegExpCompile with the message (its "%s" filled with text,
// its "%d" with number) and the pattern marked after the code unit at
// errorPos.
[[noreturn]] void RERaiseAt(const std::u16string& pattern, const TREMessage& message,
                            std::u16string_view text, int number, int errorPos);

// Raises EQuilRegExpRuntime with the message filled with text and number.
[[noreturn]] void RERaiseRuntime(const TREMessage& message, std::string_view text = {},
                                 int number = 0);
