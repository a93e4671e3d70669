#pragma once

// The matcher's backtracking stack and its memo of tried restarts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "regex/REGroupData.h"
#include "regex/RENFA.h"

enum class TREEntryKind : std::uint8_t {
  Resume,      // continue with Transition at P
  Backoff,     // give back repetitions of Transition's run, down to Low
  CommitExit,  // leave a possessive loop at P, dropping what its iterations left
  Barrier,     // where a possessive loop began
  Capture,     // restores a group's capture
  Loop,        // restores a loop's iteration state
  Tried,       // everything after restarting Transition at P has failed
  // An open atomic group or look-around (Transition opens it): P is where
  // it began (look-behind: where its body must end), Low where the current
  // look-behind trial began and Count the characters from Low to P.
  SubMatch,
  Call,    // a subroutine call began: undoing it drops the call record
  Return,  // a call returned: Index is its group, Transition where it returned
           // to, Count and Barrier where its saved captures and loop states lie
};

struct TREBackTrackEntry {
  TREEntryKind Kind = TREEntryKind::Resume;
  bool Success = false;  // Capture
  int Index = 0;         // Capture: group; Loop: loop
  const TRENFAState* Transition = nullptr;
  const char16_t* P = nullptr;     // also Capture.StartP, Loop.LastP
  const char16_t* Low = nullptr;   // Backoff: lowest end; Capture: StartPBuf
  const char16_t* EndP = nullptr;  // Capture
  int Count = 0;                   // Loop, SubMatch
  int Barrier = 0;                 // Loop
};

class TREBackTrackStack {
 public:
  TREBackTrackStack() { FEntries.reserve(128); }
  bool Empty() const { return FEntries.empty(); }
  int Size() const { return static_cast<int>(FEntries.size()); }
  TREBackTrackEntry& Top() { return FEntries.back(); }
  TREBackTrackEntry& operator[](int index) { return FEntries[index]; }
  TREBackTrackEntry& Push() { return FEntries.emplace_back(); }
  void Pop() { FEntries.pop_back(); }
  void Clear() { FEntries.clear(); }
  // Drops every entry from height on except the ones that restore state,
  // which must still be undone when matching backtracks below height.
  void Cut(int height);

 private:
  std::vector<TREBackTrackEntry> FEntries;
};

// Which transitions were already restarted at which position during the
// current search. One bit per (position, remembered transition), kept in
// blocks of 64 positions allocated on first use, so a long subject costs
// memory only where backtracking happened.
class TREMatchExplosionState {
 public:
  // Room for positions 0..length and memoCount transitions; forgets all.
  void Reset(std::size_t length, int memoCount);
  bool Fits(std::size_t length, int memoCount) const {
    return FLength == length && FMemoCount == memoCount;
  }
  void Insert(std::size_t offset, int memoIndex);
  bool Contains(std::size_t offset, int memoIndex) const;
  // Forgets what was recorded, keeping the blocks.
  void Clear();

 private:
  std::size_t FLength = static_cast<std::size_t>(-1);
  int FMemoCount = -1;
  std::vector<std::unique_ptr<std::uint64_t[]>> FBlocks;
  std::vector<std::size_t> FTouched;
  std::vector<bool> FDirty;
};
