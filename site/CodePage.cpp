#include "site/CodePage.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <stdexcept>
#include <unordered_map>

namespace gleanory {
namespace {

// ICU's name for code page 932 as Windows defines it (0x5C is the
// backslash, U+FF5E is 0x81 0x60, NEC and IBM extensions present), apart
// from three control codes put right below.
constexpr const char* kCodePage932 = "windows-932";

// ICU's table swaps three control codes that Windows maps to themselves:
// it has U+001A as 0x7F, U+001C as 0x1A and U+007F as 0x1C, both ways. None
// of these bytes is ever the second byte of a character, so they are put
// right byte by byte, after encoding and before decoding.
char FromIcuControl(char byte) {
  switch (byte) {
    case '\x7F':
      return '\x1A';
    case '\x1A':
      return '\x1C';
    case '\x1C':
      return '\x7F';
    default:
      return byte;
  }
}

char ToIcuControl(char byte) {
  switch (byte) {
    case '\x1A':
      return '\x7F';
    case '\x1C':
      return '\x1A';
    case '\x7F':
      return '\x1C';
    default:
      return byte;
  }
}

constexpr std::string_view kSwappedControls = "\x1A\x1C\x7F";

struct LookAlike {
  UChar32 codePoint;
  const char* bytes;
};

// Characters that code page 932 lacks but Japanese pages use, with the
// code page 932 character that looks like them.
constexpr LookAlike kLookAlikes[] = {
    {0x00A2, "\x81\x91"},  // CENT SIGN -> FULLWIDTH CENT SIGN
    {0x00A3, "\x81\x92"},  // POUND SIGN -> FULLWIDTH POUND SIGN
    {0x00A5, "\x5C"},      // YEN SIGN -> 0x5C, shown as a yen sign by Japanese fonts
    {0x00AC, "\x81\xCA"},  // NOT SIGN -> FULLWIDTH NOT SIGN
    {0x2014, "\x81\x5C"},  // EM DASH -> HORIZONTAL BAR
    {0x2016, "\x81\x61"},  // DOUBLE VERTICAL LINE -> PARALLEL TO
    {0x2212, "\x81\x7C"},  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    {0x301C, "\x81\x60"},  // WAVE DASH -> FULLWIDTH TILDE
};

// From-Unicode callback: a character without a code page 932 form (an
// unassigned one, a character outside the BMP, a lone surrogate) becomes its
// look-alike or one "?".
void SubstituteLookAlike(const void* /*context*/, UConverterFromUnicodeArgs* args,
                         const UChar* /*codeUnits*/, int32_t /*length*/, UChar32 codePoint,
                         UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
  const char* bytes = "?";
  for (const LookAlike& entry : kLookAlikes) {
    if (entry.codePoint == codePoint) bytes = entry.bytes;
  }
  *error = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, bytes, static_cast<int32_t>(std::char_traits<char>::length(bytes)),
                         0, error);
}

// One code page 932 converter per thread, opened on first use: opening one
// per call would cost more than most conversions of a page line.
class Converter {
 public:
  Converter() {
    UErrorCode error = U_ZERO_ERROR;
    handle_ = ucnv_open(kCodePage932, &error);
    if (U_FAILURE(error))
      throw std::runtime_error(std::string("cannot open the code page 932 converter: ") +
                               u_errorName(error));
    ucnv_setFromUCallBack(handle_, SubstituteLookAlike, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) {
      ucnv_close(handle_);
      throw std::runtime_error(std::string("cannot set up the code page 932 converter: ") +
                               u_errorName(error));
    }
  }
  ~Converter() { ucnv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  UConverter* handle() const { return handle_; }

 private:
  UConverter* handle_ = nullptr;
};

UConverter* ThreadConverter() {
  thread_local Converter converter;
  return converter.handle();
}

void CheckIcu(UErrorCode error, const char* what) {
  if (U_FAILURE(error)) throw std::runtime_error(std::string(what) + ": " + u_errorName(error));
}

std::string EncodeCodePage932(std::u16string_view text) {
  if (text.empty()) return {};
  // Each UTF-16 unit gives at most two bytes (a look-alike included).
  std::string result(text.size() * 2, '\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length =
      ucnv_fromUChars(ThreadConverter(), result.data(), static_cast<int32_t>(result.size()),
                      text.data(), static_cast<int32_t>(text.size()), &error);
  if (error == U_STRING_NOT_TERMINATED_WARNING) error = U_ZERO_ERROR;
  CheckIcu(error, "code page 932 encoding failed");
  result.resize(static_cast<std::size_t>(length));
  for (char& byte : result) byte = FromIcuControl(byte);
  return result;
}

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string DecodeUTF8Lenient(std::string_view text) {
  std::u16string result(text.size(), u'\0');  // never more units than bytes
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &error);
  if (error == U_STRING_NOT_TERMINATED_WARNING) error = U_ZERO_ERROR;
  CheckIcu(error, "UTF-8 decoding failed");
  result.resize(static_cast<std::size_t>(length));
  return result;
}

// Replaces a base character followed by non-spacing marks with the
// precomposed character where Unicode defines one ("か" + U+3099 -> "が").
// Only such pairs change: unlike full NFC, singletons such as U+2126 and the
// CJK compatibility ideographs stay as they are.
std::u16string ComposeMarks(std::u16string_view text) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(error);
  CheckIcu(error, "cannot load the Unicode composition data");
  const int32_t size = static_cast<int32_t>(text.size());
  std::u16string result;
  result.reserve(text.size());
  int32_t i = 0;
  while (i < size) {
    UChar32 base;
    U16_NEXT(text.data(), i, size, base);
    // Every non-spacing mark lies at U+0300 or above; the test spares the
    // look-up after the ASCII of the markup.
    while (i < size && text[static_cast<std::size_t>(i)] >= 0x0300) {
      int32_t next = i;
      UChar32 mark;
      U16_NEXT(text.data(), next, size, mark);
      if (u_charType(mark) != U_NON_SPACING_MARK) break;
      const UChar32 composite = nfc->composePair(base, mark);
      if (composite < 0) break;
      base = composite;
      i = next;
    }
    UChar units[U16_MAX_LENGTH];
    int32_t count = 0;
    U16_APPEND_UNSAFE(units, count, base);
    result.append(units, static_cast<std::size_t>(count));
  }
  return result;
}

bool IsContinuationByte(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

// Byte-by-byte decoding of one- to three-byte forms. A form whose later
// bytes are not continuation bytes or that is cut off at the end fails the
// whole text (false). Four-byte forms are read as the shorter ones.
bool DecodeUTF8Strict(std::string_view text, std::u16string& units) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      units.push_back(lead);
      ++i;
      continue;
    }
    const std::size_t extra = (lead & 0x20) == 0 ? 1 : 2;
    if (i + extra >= text.size()) return false;
    char16_t unit = (lead & 0x20) == 0 ? (lead & 0x3F) : (lead & 0x0F);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (!IsContinuationByte(byte)) return false;
      unit = static_cast<char16_t>((unit << 6) | (byte & 0x3F));
    }
    units.push_back(unit);
    i += extra + 1;
  }
  return true;
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string EncodeUTF8(std::u16string_view units) {
  if (units.empty()) return {};
  std::string result(units.size() * 3, '\0');  // a unit needs at most three bytes
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strToUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length, units.data(),
                     static_cast<int32_t>(units.size()), 0xFFFD, nullptr, &error);
  if (error == U_STRING_NOT_TERMINATED_WARNING) error = U_ZERO_ERROR;
  CheckIcu(error, "UTF-8 encoding failed");
  result.resize(static_cast<std::size_t>(length));
  return result;
}

// The carrier: U+E000, then the code point in three 7-bit digits, high
// first, each stored as U+E080 + digit. Code page 932 maps U+E000 to U+E757
// to its user-defined area (lead bytes 0xF0 to 0xF9), both ways.
constexpr char16_t kCarrierMark = 0xE000;
constexpr char16_t kCarrierDigit = 0xE080;
constexpr UChar32 kCarrierLast = 0xE0FF;

bool InCarrierRange(UChar32 codePoint) {
  return codePoint >= kCarrierMark && codePoint <= kCarrierLast;
}

// Whether code page 932 holds `codePoint` exactly: encoded and decoded
// again, it comes back unchanged. Answers are kept per thread.
bool HeldExactly(UChar32 codePoint) {
  thread_local std::unordered_map<UChar32, bool> known;
  const auto found = known.find(codePoint);
  if (found != known.end()) return found->second;
  UChar units[U16_MAX_LENGTH];
  int32_t count = 0;
  U16_APPEND_UNSAFE(units, count, codePoint);
  const std::u16string_view original(units, static_cast<std::size_t>(count));
  const bool held = AnsiToUTF16(EncodeCodePage932(original)) == original;
  known.emplace(codePoint, held);
  return held;
}

}  // namespace

std::string UTF8ToCarriedAnsi(std::string_view text) {
  const std::u16string units = DecodeUTF8Lenient(text);
  std::u16string carried;
  carried.reserve(units.size());
  const int32_t size = static_cast<int32_t>(units.size());
  int32_t i = 0;
  while (i < size) {
    const int32_t start = i;
    UChar32 codePoint;
    U16_NEXT(units.data(), i, size, codePoint);
    if (codePoint < 0x80 || (!InCarrierRange(codePoint) && HeldExactly(codePoint))) {
      carried.append(units, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
      continue;
    }
    carried += kCarrierMark;
    for (const int shift : {14, 7, 0})
      carried += static_cast<char16_t>(kCarrierDigit + ((codePoint >> shift) & 0x7F));
  }
  return EncodeCodePage932(carried);
}

std::string CarriedAnsiToUTF8(std::string_view text) {
  const std::u16string units = AnsiToUTF16(text);
  std::u16string result;
  result.reserve(units.size());
  auto isDigit = [](char16_t unit) { return unit >= kCarrierDigit && unit <= kCarrierLast; };
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == kCarrierMark && i + 3 < units.size() && isDigit(units[i + 1]) &&
        isDigit(units[i + 2]) && isDigit(units[i + 3])) {
      UChar32 codePoint = 0;
      for (std::size_t k = 1; k <= 3; ++k)
        codePoint = (codePoint << 7) | (units[i + k] - kCarrierDigit);
      if (codePoint <= 0x10FFFF && !U_IS_SURROGATE(codePoint)) {
        UChar out[U16_MAX_LENGTH];
        int32_t count = 0;
        U16_APPEND_UNSAFE(out, count, codePoint);
        result.append(out, static_cast<std::size_t>(count));
        i += 3;
        continue;
      }
    }
    result += units[i];
  }
  return EncodeUTF8(result);
}

std::string UTF8ToAnsi(std::string_view text, int /*codePage*/) {
  if (text.empty()) return {};
  return EncodeCodePage932(ComposeMarks(DecodeUTF8Lenient(text)));
}

std::string StrictUTF8ToAnsi(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  if (!DecodeUTF8Strict(text, units)) return {};
  return EncodeCodePage932(units);
}

std::u16string AnsiToUTF16(std::string_view text) {
  if (text.empty()) return {};
  std::string controlsSwapped;
  if (text.find_first_of(kSwappedControls) != std::string_view::npos) {
    controlsSwapped.assign(text);
    for (char& byte : controlsSwapped) byte = ToIcuControl(byte);
    text = controlsSwapped;
  }
  std::u16string result(text.size() + 1, u'\0');  // never more units than bytes
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length =
      ucnv_toUChars(ThreadConverter(), result.data(), static_cast<int32_t>(result.size()),
                    text.data(), static_cast<int32_t>(text.size()), &error);
  CheckIcu(error, "code page 932 decoding failed");
  result.resize(static_cast<std::size_t>(length));
  return result;
}

std::string AnsiToUTF8(std::string_view text) {
  return EncodeUTF8(AnsiToUTF16(text));
}

std::string UTF16ToAnsi(std::u16string_view text) {
  return EncodeCodePage932(text);
}

}  // namespace gleanory
