#pragma once

// The matcher's backtracking stack and its memo of tried restarts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct TRENFAState;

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
  // A (*PRUNE), (*SKIP), (*THEN) or (*COMMIT) (Transition) reached at P:
  // backtracking onto it ends the attempt, or what the verb confines.
  Verb,
  // Restores the mark in force (Index) when backtracking passes the verb
  // that set mark Count at P; Success: the verb was a (*MARK), whose name a
  // (*SKIP:name) looks for.
  Mark,
  Call,    // a subroutine call began: undoing it drops the call record
  Return,  // a call returned: Index is its group, Transition where it returned
           // to, Count and Barrier where its saved captures and loop states lie
};

// The most backtracks (restarts from a saved choice) one attempt may make
// before the search is abandoned with an error. Real patterns stay far
// below it; a pattern whose work grows exponentially with the subject, where
// the memo of tried restarts cannot help (back-references), reaches it in
// well under a second instead of running for hours.
inline constexpr int kREBacktrackLimit = 10'000'000;

// Iteration state of one general loop.
struct TRELoopStateItem {
  int Count = 0;
  const char16_t* LastP = nullptr;  // where the current iteration began
  int Barrier = -1;                 // possessive loop: stack index of its barrier entry
};

struct TREBackTrackEntry {
  TREEntryKind Kind = TREEntryKind::Resume;
  bool Success = false;  // Capture
  int Index = 0;         // Capture: group; Loop: loop; Mark: the mark before
  const TRENFAState* Transition = nullptr;
  const char16_t* P = nullptr;     // also Capture.StartP, Loop.LastP
  const char16_t* Low = nullptr;   // Backoff: lowest end; Capture: StartPBuf
  const char16_t* EndP = nullptr;  // Capture
  int Count = 0;                   // Loop, SubMatch; Mark: the mark set
  int Barrier = 0;                 // Loop
};

class TREBackTrackStack {
 public:
  TREBackTrackStack() { FEntries.reserve(128); }
  bool Empty() const { return FEntries.empty(); }
  int Size() const { return static_cast<int>(FEntries.size()); }
  TREBackTrackEntry& Top() { return FEntries.back(); }
  TREBackTrackEntry& operator[](int index) { return FEntries[index]; }
  const TREBackTrackEntry& operator[](int index) const { return FEntries[index]; }
  TREBackTrackEntry& Push() { return FEntries.emplace_back(); }
  void Pop() { FEntries.pop_back(); }
  void Clear() { FEntries.clear(); }
  // Drops every entry from height on except the ones that restore state
  // (captures, loops, marks), which must still be undone when matching
  // backtracks below height; the marks kept are no longer looked for.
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
