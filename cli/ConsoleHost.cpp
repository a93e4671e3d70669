#include "cli/ConsoleHost.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "harvest/ProgressSteps.h"
#include "site/CodePage.h"

namespace gleanory::cli {
namespace {

constexpr int kBarWidth = 20;

int TerminalColumns(std::FILE* out) {
  winsize size{};
  if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// The longest head of UTF-8 `text` that fills at most `columns` terminal
// columns, counting every non-ASCII character as two.
std::string FitColumns(const std::string& text, int columns) {
  int used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const int width = lead < 0x80 ? 1 : 2;
    if (used + width > columns) break;
    used += width;
    i += length;
  }
  return text.substr(0, std::min(i, text.size()));
}

}  // namespace

void ConsoleHost::SetBarPosition(int position) {
  const int previous = position_;
  position_ = std::clamp(position, minimum_, maximum_);
  // Plain lines follow the status text alone; the live bar moves at once.
  if (live_ && position_ != previous) Show();
}

void ConsoleHost::SetBarMaximum(int maximum) {
  maximum_ = maximum;
  position_ = std::clamp(position_, minimum_, maximum_);
}

void ConsoleHost::SetStatusText(const std::string& text) {
  status_ = AnsiToUTF8(text);
  Show();
}

void ConsoleHost::EndOfRun() {
  if (live_ && !shown_.empty()) std::fputs("\n", out_);
  std::fflush(out_);
  ended_ = true;
}

void ConsoleHost::Announce(const std::string& text) {
  if (live_) std::fputs("\r\x1b[K", out_);
  std::fprintf(out_, "%s\n", text.c_str());
  if (live_ && !shown_.empty()) std::fprintf(out_, "%s", shown_.c_str());
  std::fflush(out_);
}

void ConsoleHost::Show() {
  // Once the bar has been prepared for the run, the line names the
  // category in hand and the number of categories.
  std::string line;
  if (maximum_ > minimum_) {
    const int categories = (maximum_ - minimum_) / kBarUnitsPerCategory;
    const int current = std::min((position_ - minimum_) / kBarUnitsPerCategory + 1, categories);
    if (live_) {
      const int filled =
          std::clamp((position_ - minimum_) * kBarWidth / (maximum_ - minimum_), 0, kBarWidth);
      line.append("[").append(filled, '#').append(kBarWidth - filled, '-').append("] ");
    }
    line += std::to_string(current) + "/" + std::to_string(categories) + " ";
  }
  line += status_;
  if (!live_) {
    if (line == shown_) return;
    shown_ = line;
    std::fprintf(out_, "%s\n", line.c_str());
  } else {
    shown_ = FitColumns(line, TerminalColumns(out_) - 1);
    std::fprintf(out_, "\r\x1b[K%s", shown_.c_str());
  }
  std::fflush(out_);
}

}  // namespace gleanory::cli
