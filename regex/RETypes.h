#pragma once

// Enumerations shared by the lexer, the parser, the state graph and the
// matcher. Every list is complete, so that constructs added later only add
// cases, not members.

#include <cstdint>

#include "regex/REOptions.h"

enum TREToken : std::uint8_t {
  tkEnd,
  tkChar,
  tkUnion,
  tkQuest,
  tkDot,
  tkRangeChar,
  tkLHead,
  tkLTail,
  tkEmpty,
  tkLPar,
  tkRPar,
  tkStar,
  tkPlus,
  tkBound,
  tkCharClassFirst,
  tkNegativeCharClassFirst,
  tkCharClassEnd,
  tkGroupBegin,
  tkReference,
  tkReferenceRelative,
  tkNamedReference,
  tkLParWithOption,
  tkWordChar,
  tkNEWordChar,
  tkDigitChar,
  tkNEDigitChar,
  tkSpaceChar,
  tkNESpaceChar,
  tkTHead,
  tkTTail,
  tkTTailEnd,
  tkWordBoundary,
  tkNEWordBoundary,
  tkOption,
  tkHorizontalSpaceChar,
  tkNEHorizontalSpaceChar,
  tkVerticalSpaceChar,
  tkNEVerticalSpaceChar,
  tkLineBreak,
  tkPosixBracket,
  tkNEPosixBracket,
  tkProperty,
  tkNEProperty,
  tkNoBackTrack,
  tkKeepPattern,
  tkAheadMatch,
  tkAheadNoMatch,
  tkBehindMatch,
  tkBehindNoMatch,
  tkCombiningSequence,
  tkGoSub,
  tkGoSubName,
  tkGoSubRelative,
  tkIfMatch,
  tkIfMatchRef,
  tkGlobalPos,
  tkBranchReset,
  tkFail,
  tkCallout,
  tkInSubRef,
  tkDefine,
  tkbcPrune,
  tkbcSkip,
  tkbcMark,
  tkbcThen,
  tkbcCommit,
  tkbcAccept,
};

enum TREContextKind : std::uint8_t { ctNormal, ctCharClass, ctNegativeCharClass, ctQuote };

enum TREOperator : std::uint8_t {
  opEmply,
  opConcat,
  opUnion,
  opGroup,
  opLHead,
  opLTail,
  opQuest,
  opPlus,
  opStar,
  opBound,
  opLoop,
  opNoBackTrack,
  opKeepPattern,
  opAheadMatch,
  opAheadNoMatch,
  opBehindMatch,
  opBehindNoMatch,
  opGoSub,
  opIfMatch,
  opIfThen,
  opDefine,
  opFail,
  opPrune,
  opSkip,
  opMark,
  opThen,
  opCommint,
  opAccept,
};

enum TRELoopKind : std::uint8_t {
  lkGreedy,
  lkReluctant,
  lkSimpleReluctant,
  lkPossessive,
  lkAny,
  lkCombiningSequence,
};

enum TRENFAKind : std::uint8_t {
  nkNormal,
  nkChar,
  nkEmpty,
  nkStar,
  nkPlus,
  nkBound,
  nkQuest,
  nkLoop,
  nkLoopExit,
  nkLoopEnd,
  nkGroupBegin,
  nkGroupEnd,
  nkKeepPattern,
  nkSuspend,
  nkMatchEnd,
  nkEnd,
  nkGoSub,
  nkAheadMatch,
  nkAheadNoMatch,
  nkBehindMatch,
  nkBehindNoMatch,
  nkIfMatch,
  nkIfThen,
  nkCallout,
  nkDefine,
  nkFail,
  nkPrune,
  nkSkip,
  nkMark,
  nkThen,
  nkCommit,
  nkAccept,
};

// The POSIX classes of "[:name:]" (and of "\p{IsName}"; pckSpacePerl only
// there).
enum TREPosixClassKind : std::uint8_t {
  pckNone,
  pckAlnum,
  pckAlpha,
  pckAscii,
  pckBlank,
  pckCntrl,
  pckDigit,
  pckGraph,
  pckLower,
  pckPrint,
  pckUpper,
  pckPunct,
  pckSpace,
  pckSpacePerl,
  pckXdigit,
  pckWord,
  pckAny,
  pckAssigned,
};

// Comparison options of one pattern item, derived from the options in force
// where the item was written.
using TRECompareOptions = std::uint8_t;
inline constexpr TRECompareOptions coIgnoreCase = 1;
inline constexpr TRECompareOptions coIgnoreWidth = 2;
inline constexpr TRECompareOptions coIgnoreKana = 4;

constexpr TRECompareOptions REGetCompareOptions(TREOptions options) {
  TRECompareOptions result = 0;
  if (options.Contains(roIgnoreCase)) result |= coIgnoreCase;
  if (options.Contains(roIgnoreWidth)) result |= coIgnoreWidth;
  if (options.Contains(roIgnoreKana)) result |= coIgnoreKana;
  return result;
}

// A repetition bound of 32767 stands for "no upper bound".
inline constexpr int kREOpenBound = 32767;
