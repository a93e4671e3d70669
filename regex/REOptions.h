#pragma once

// The engine's option set: ten options kept as bits of a 16-bit value.

#include <cstdint>
#include <initializer_list>

enum TREOption : std::uint8_t {
  roNone,
  roIgnoreCase,
  roMultiLine,
  roNamedGroupOnly,
  roSingleLine,
  roExtended,
  roIgnoreWidth,
  roIgnoreKana,
  roDefinedCharClassLegacy,
  roAutoCallout,
};

class TREOptions {
 public:
  constexpr TREOptions() = default;
  constexpr TREOptions(std::initializer_list<TREOption> options) {
    for (TREOption option : options) Include(option);
  }

  constexpr bool Contains(TREOption option) const { return (FBits & Bit(option)) != 0; }
  constexpr void Include(TREOption option) {
    FBits = static_cast<std::uint16_t>(FBits | Bit(option));
  }
  constexpr void Exclude(TREOption option) {
    FBits = static_cast<std::uint16_t>(FBits & ~Bit(option));
  }
  constexpr void Set(TREOption option, bool value) { value ? Include(option) : Exclude(option); }
  friend constexpr bool operator==(TREOptions, TREOptions) = default;

 private:
  static constexpr std::uint16_t Bit(TREOption option) {
    return static_cast<std::uint16_t>(1u << option);
  }
  std::uint16_t FBits = 0;
};

// The options a new TQuilRegExp starts with: the empty set.
inline constexpr TREOptions QuilRegExpDefaultOptions{};
