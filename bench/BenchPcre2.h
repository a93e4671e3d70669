#pragma once

// PCRE2 (16-bit code units) as the benchmarks' baseline, run by its
// interpreter or, on request, by its JIT: one compiled pattern with its match
// data, and the walk over every match of a subject in the way ExecNext walks
// them.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace gleanory::bench {

// Which PCRE2 matcher runs the searches.
enum class Pcre2Matcher { Interpreter, Jit };

// A compiled PCRE2 pattern and its match data, freed together.
class Pcre2Pattern {
 public:
  Pcre2Pattern(const std::u16string& pattern, uint32_t options,
               Pcre2Matcher matcher = Pcre2Matcher::Interpreter) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                          &error, &offset, nullptr);
    if (code_ == nullptr) {
      PCRE2_UCHAR message[256];
      const int length = pcre2_get_error_message(error, message, 256);
      std::string text;  // PCRE2's messages are ASCII
      for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(message[i]));
      throw std::runtime_error("PCRE2 cannot compile the pattern: " + text + " at unit " +
                               std::to_string(offset));
    }
    if (matcher == Pcre2Matcher::Jit) {
      const int rc = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
      if (rc != 0) {
        pcre2_code_free(code_);
        throw std::runtime_error("PCRE2's JIT cannot compile the pattern (error " +
                                 std::to_string(rc) + ")");
      }
    }
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~Pcre2Pattern() {
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
  }
  Pcre2Pattern(const Pcre2Pattern&) = delete;
  Pcre2Pattern& operator=(const Pcre2Pattern&) = delete;

  pcre2_code* Code() const { return code_; }

  // Every match from the start, each search resuming where the previous
  // match ended (one unit further after an empty match), as ExecNext does;
  // take receives the 0-based start and the length of each. The subject is
  // checked as UTF-16 on the first search only.
  template <typename Take>
  void EachMatch(const std::u16string& subject, Take take) {
    PCRE2_SIZE start = 0;
    uint32_t options = 0;
    while (start <= subject.size()) {
      const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                 subject.size(), start, options, data_, nullptr);
      if (rc == PCRE2_ERROR_NOMATCH) return;
      if (rc < 0) throw std::runtime_error("PCRE2 match error " + std::to_string(rc));
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
      take(ovector[0], ovector[1] - ovector[0]);
      start = ovector[1] == ovector[0] ? ovector[1] + 1 : ovector[1];
      options = PCRE2_NO_UTF_CHECK;
    }
  }

 private:
  pcre2_code* code_ = nullptr;
  pcre2_match_data* data_ = nullptr;
};

}  // namespace gleanory::bench
