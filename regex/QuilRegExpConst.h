/*
 * Holds the pattern engine's message texts as UTF-8 string views, together with the two helpers
 * that turn them into shown text. REFormatMessage puts the caller's text in place of a message's
 * "%s" and its number in place of "%d". A message without one of the placeholders leaves that
 * argument unused. REToUtf8 converts UTF-16 text, such as a token or a group name, to UTF-8, so
 * that it can be inserted into these messages.
 */
#pragma once

// Every message the pattern engine raises, in one table. Texts are UTF-8.
// "%s" takes a token text (compile errors) or a group name, "%d" a group
// number.

#include <string>
#include <string_view>

// Most compile errors begin with "%s", so the text passed to REFormatMessage comes before the
// message itself.
inline constexpr std::string_view sInvalidEscapeCharacterSyntax =
    "%sエスケープ文字の書式が間違っています";
inline constexpr std::string_view sPosixClassSupportedOnlyClass =
    "%sPOSIX文字クラスが使えるのは文字クラスの中だけです";
inline constexpr std::string_view sRangeOverCalloutNumber =
    "%sコールアウト番号は 0 から 255 までです";
inline constexpr std::string_view sNothingToRepeat = "%s繰り返す対象がありません";
inline constexpr std::string_view sConditionNotRecognized = "%s条件式が認識できません";
inline constexpr std::string_view sUnterminatedVerbPattern =
    "%sバックトラック制御記号が正しく終了していません";
inline constexpr std::string_view sUseNamedGroup =
    "%sグループ番号では参照できません。グループ名を使ってください";
// No placeholder: REFormatMessage returns it unchanged whatever text and number are passed.
inline constexpr std::string_view sExecFuncNotCall = "Execメソッドが実行されていません";
inline constexpr std::string_view sUnmatchedCurlyBracket = "%s { がマッチしません";
// Takes only a number; with the default 0 the message shows 0.
inline constexpr std::string_view sRangeOverGroupNumber = "グループ番号<%d>は範囲を越えています";
// The name goes between the angle brackets rather than at the front.
inline constexpr std::string_view sMissingGroupName = "グループ名<%s>は存在しません";
inline constexpr std::string_view sInvalidProperty = "%sプロパティが不正です";
inline constexpr std::string_view sMissingRightBrace = "%s ] がありません";
inline constexpr std::string_view sLoopOfLengthZeroCannotSpecified =
    "%s長さゼロの繰り返しはできません";
inline constexpr std::string_view sRegExpNotCompleted = "%s正規表現が正しく終了していません";
inline constexpr std::string_view sInvalidCharactorClass = "%s不正な文字クラスです";
inline constexpr std::string_view sCannotCallMultipleDefineGroupName =
    "多重定義されたグループ名<%s>の部分式は呼び出せません";
inline constexpr std::string_view sInvalidGroupNumber =
    "グループ番号<%d>はこの位置からは参照できません";
inline constexpr std::string_view sInvalidGroupName = "グループ名<%s>の書式が間違っています";
// No placeholder, so the offending name is not shown.
inline constexpr std::string_view sInvalidCharInGroupName = "グループ名の中に不正な文字があります";
inline constexpr std::string_view sNeverEndingRecursion = "%s終了しないかもしない再帰があります";
inline constexpr std::string_view sBehindMatchNotVariableLength =
    "%s戻り読み内で可変長文字列は使えません";
inline constexpr std::string_view sInvalideCondition = "%s条件式が不正です";
// No placeholder.
inline constexpr std::string_view sContainsTooManyBranches = "条件構文の分岐が多すぎます";
inline constexpr std::string_view sNotTerminated = "%s正規表現が終了していません";
inline constexpr std::string_view sNotRecognized = "%s認識できない正規表現です";
inline constexpr std::string_view sHexDigitIsRequired = "%s16進数が必要です";
inline constexpr std::string_view sCodePointRangeOver = "%sコードポイントの範囲を超えています";
inline constexpr std::string_view sLoopOfMatchAheadNotSpecified =
    "先読みでの繰り返しは指定できません";
inline constexpr std::string_view sUnmatchedBigPar = "%s [ がマッチしません";
inline constexpr std::string_view sMissingRightBraceOnEscx = "%s } がありません";
inline constexpr std::string_view sQuantifierIsTooLarge = "%s繰り返しの数が大きすぎます";
inline constexpr std::string_view sCantDoMaxLessMin = "%s最大値より最小値のほうが大きいです";
// The text goes inside "[:" and ":]", so only the class name should be passed, without the
// brackets.
inline constexpr std::string_view sPosixClassUnkown = "[:%s:] はPOSIXクラスではありません";
// The text goes inside the square brackets at the end.
inline constexpr std::string_view sInvalideBigParRange = "文字クラスの範囲指定が違います [%s]";
inline constexpr std::string_view sGroupNameIsEmpty = "%sグループ名がありません";
inline constexpr std::string_view sGroupNumberIsEmpty = "%sグループ番号がありません";
inline constexpr std::string_view sNoEndOfGroup = "%sグループが終了していません";
inline constexpr std::string_view sUnmatchedSmallPar = "%s ( がマッチしません";
inline constexpr std::string_view sOptionNotCompleted = "%sオプションの指定が終了していません";
// The number here counts nesting levels rather than naming a group.
inline constexpr std::string_view sCallNestingTooDeep =
    "サブルーチン呼び出しの入れ子が %d 段を超えました";
inline constexpr std::string_view sPropertyUnknown = "{%s} はプロパティではありません";
// The number here is the backtracking limit, written inside the parentheses.
inline constexpr std::string_view sBacktrackLimitExceeded =
    "バックトラックの回数が上限(%d回)を超えたため検索を中止しました";

// The message with its first "%s" replaced by text and its first "%d" by
// number.
std::string REFormatMessage(std::string_view message, std::string_view text, int number = 0);

// UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string REToUtf8(std::u16string_view text);
