#include <cstring>
#include <iostream>

namespace {

constexpr const char* kUsage =
    "Usage: gleanory [--help]\n"
    "\n"
    "Collects question-and-answer records from Vexlo!Pondio into a CSV file.\n"
    "\n"
    "Environment:\n"
    "  GLEANORY_HOME           folder that holds db/ (default: the program's folder)\n"
    "  GLEANORY_MAIN_HOST      site's main host, host or host:port\n"
    "  GLEANORY_QUESTION_HOST  site's question-page host, host or host:port\n"
    "  GLEANORY_CA_FILE        extra CA bundle to trust (a test server's certificate)\n"
    "  GLEANORY_PAUSE_MS       one pause in ms that replaces all three pauses\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << kUsage;
  return 3;
}
