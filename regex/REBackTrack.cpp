// The matcher's backtracking stack and memo at work: cutting the stack
// back keeps the entries that must still undo captures, loop states,
// marks and calls; the memo keeps one bit per position and remembered
// transition, in blocks of 64 positions made on first use.

#include "regex/REBackTrack.h"

#include <algorithm>

void TREBackTrackStack::Cut(int height) {
  auto write = FEntries.begin() + height;
  for (auto read = write; read != FEntries.end(); ++read) {
    if (read->Kind == TREEntryKind::Capture || read->Kind == TREEntryKind::Loop ||
        read->Kind == TREEntryKind::Mark || read->Kind == TREEntryKind::Call ||
        read->Kind == TREEntryKind::Return) {
      *write++ = *read;
      // A (*MARK) in a finished atomic group or look-around still restores
      // the mark, but a (*SKIP:name) no longer finds it.
      if (read->Kind == TREEntryKind::Mark) (write - 1)->Success = false;
    }
  }
  FEntries.erase(write, FEntries.end());
}

void TREMatchExplosionState::Reset(std::size_t length, int memoCount) {
  FLength = length;
  FMemoCount = memoCount;
  const std::size_t blocks = memoCount > 0 ? length / 64 + 1 : 0;
  FBlocks.clear();
  FBlocks.resize(blocks);
  FDirty.assign(blocks, false);
  FTouched.clear();
}

void TREMatchExplosionState::Insert(std::size_t offset, int memoIndex) {
  const std::size_t block = offset / 64;
  if (!FDirty[block]) {
    FDirty[block] = true;
    FTouched.push_back(block);
    if (!FBlocks[block]) FBlocks[block] = std::make_unique<std::uint64_t[]>(FMemoCount);
  }
  FBlocks[block][memoIndex] |= std::uint64_t{1} << (offset % 64);
}

bool TREMatchExplosionState::Contains(std::size_t offset, int memoIndex) const {
  const std::size_t block = offset / 64;
  return FDirty[block] && ((FBlocks[block][memoIndex] >> (offset % 64)) & 1) != 0;
}

void TREMatchExplosionState::Clear() {
  for (std::size_t block : FTouched) {
    std::fill_n(FBlocks[block].get(), FMemoCount, std::uint64_t{0});
    FDirty[block] = false;
  }
  FTouched.clear();
}
