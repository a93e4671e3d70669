// libFuzzer target for the pattern engine: any pattern on any subject under
// any options must either match consistently or raise EQuilRegExp; anything
// else (a crash, a sanitizer report, another exception, a group that does not
// describe the subject) is a finding.
//
// Input layout:
//   byte 0     option bits: bit n sets option index n (0 = ignore case,
//              1 multi-line, 2 named groups only, 3 single line, 4 extended,
//              5 ignore width, 6 ignore kana, 7 auto callout)
//   byte 1     bit 0: text encoding, 0 = UTF-8 (decoded leniently, encoded
//              surrogates kept as lone surrogates), 1 = raw little-endian
//              16-bit units; bits 1-3 and 4-6 pick ExecPos's start and length;
//              bit 7: the legacy (ASCII) meaning of "\w", "\d" and "\s"
//   byte 2     length of the pattern in bytes
//   then       the pattern bytes, then the subject bytes
//
// Callouts are answered from the input bytes, taken in turn from the start
// over and over: bit 0 whether the callout matches, bits 1-3 the length it
// takes, and with bit 7 set a length far past the subject's end (which the
// engine must refuse). Each record the handler receives must describe the
// subject and the pattern.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "regex/QuilRegExpW.h"

namespace {

constexpr std::size_t kMaxInput = 1024;
constexpr int kMaxFurtherMatches = 16;

// UTF-8 decoding that never fails: a malformed byte becomes U+FFFD, and the
// three-byte forms of surrogates are kept as those (possibly lone) units.
std::u16string DecodeUtf8(const uint8_t* p, std::size_t n) {
  std::u16string out;
  std::size_t i = 0;
  while (i < n) {
    const uint8_t lead = p[i];
    std::size_t extra = 0;
    uint32_t cp = lead;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    }
    bool valid = lead < 0x80 || extra > 0;
    valid = valid && i + extra < n;
    for (std::size_t k = 1; valid && k <= extra; ++k) {
      valid = (p[i + k] & 0xC0) == 0x80;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (!valid || cp > 0x10FFFF) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

// Little-endian 16-bit units; an odd last byte is dropped.
std::u16string RawUnits(const uint8_t* p, std::size_t n) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    out.push_back(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
  }
  return out;
}

// ExecPos arguments around the subject's edges, including ones outside it.
int PickStart(int choice, int length) {
  const int starts[] = {1, 0, -1, 2, length / 2 + 1, length, length + 1, length + 2};
  return starts[choice & 7];
}

int PickLength(int choice, int length) {
  const int lengths[] = {0, -1, 1, 2, length / 2, length, length + 5, 0x7FFFFFFF};
  return lengths[choice & 7];
}

// A successful search must describe a piece of the subject, and group 0's
// text must be that piece; every group must lie inside the subject.
void CheckGroups(TQuilRegExp& re, const std::u16string& subject) {
  const int count = re.GetGroupCount();
  if (count < 0) std::abort();
  for (int g = 0; g <= count; ++g) {
    TGroup& group = re.Groups().GetItems(g);
    if (!group.GetSuccess()) {
      if (g == 0) std::abort();
      continue;
    }
    const int index = group.GetIndex();
    const int length = group.GetLength();
    if (index < 1 || length < 0 ||
        static_cast<std::size_t>(index - 1) + static_cast<std::size_t>(length) > subject.size()) {
      std::abort();
    }
    if (group.GetStrings() !=
        subject.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(length))) {
      std::abort();
    }
  }
}

// ExecNext a bounded number of times; each further match must not start
// before the previous one ended.
void FollowMatches(TQuilRegExp& re, const std::u16string& subject) {
  for (int i = 0; i < kMaxFurtherMatches; ++i) {
    TGroup& whole = re.Groups().GetItems(0);
    const int end = whole.GetIndex() + whole.GetLength();
    if (!re.ExecNext()) return;
    CheckGroups(re, subject);
    if (re.Groups().GetItems(0).GetIndex() < end) std::abort();
  }
}

// Answers callouts from the input bytes; checks every record it receives.
class TCalloutAnswers {
 public:
  TCalloutAnswers(const uint8_t* data, std::size_t size, std::size_t subjectLength,
                  std::size_t patternLength)
      : FData(data),
        FSize(size),
        FSubjectLength(static_cast<int>(subjectLength)),
        FPatternLength(static_cast<int>(patternLength)) {}

  // An explicit callout reports a next item of length 1 even when it ends
  // the pattern.
  void operator()(TQuilRegExp&, const TCalloutData& data, bool& isMatch, int& matchLength) {
    if (data.Version != 1 || data.CalloutNumber < 0 || data.CalloutNumber > 255 ||
        data.CurrentPosition < 1 || data.CurrentPosition > FSubjectLength + 1 ||
        data.StartMatch < 1 || data.StartMatch > FSubjectLength + 1 || data.PatternPosition < 1 ||
        data.PatternPosition > FPatternLength + 1 || data.NextItemLength < 0 ||
        data.PatternPosition - 1 + data.NextItemLength > FPatternLength + 1)
      std::abort();
    const uint8_t answer = FSize > 0 ? FData[FNext++ % FSize] : 0;
    isMatch = (answer & 1) != 0;
    matchLength = (answer & 0x80) != 0 ? FSubjectLength + answer : (answer >> 1) & 7;
  }

 private:
  const uint8_t* FData;
  std::size_t FSize;
  std::size_t FNext = 0;
  int FSubjectLength;
  int FPatternLength;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3 || size > kMaxInput) return 0;
  const uint8_t optionBits = data[0];
  const uint8_t mode = data[1];
  std::size_t patternBytes = data[2];
  data += 3;
  size -= 3;
  if (patternBytes > size) patternBytes = size;

  const bool raw = (mode & 1) != 0;
  const std::u16string pattern =
      raw ? RawUnits(data, patternBytes) : DecodeUtf8(data, patternBytes);
  const std::u16string subject = raw ? RawUnits(data + patternBytes, size - patternBytes)
                                     : DecodeUtf8(data + patternBytes, size - patternBytes);
  const int length = static_cast<int>(subject.size());

  TQuilRegExp re;
  re.SetOnCallout(TCalloutAnswers(data, size, subject.size(), pattern.size()));
  try {
    re.SetExpression(pattern);
    for (int index = 0; index < 8; ++index) re.SetOptions(index, (optionBits >> index) & 1);
    re.SetDefineCharClassLegacy((mode & 0x80) != 0);
    if (re.Exec(subject)) {
      CheckGroups(re, subject);
      FollowMatches(re, subject);
    }
    if (re.ExecPos(PickStart(mode >> 1, length), PickLength(mode >> 4, length))) {
      CheckGroups(re, subject);
      FollowMatches(re, subject);
    }
  } catch (const EQuilRegExp&) {
    // Syntax and run-time errors are the engine's documented way to refuse.
  }
  return 0;
}
