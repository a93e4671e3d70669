#pragma once

#include <filesystem>
#include <string>

#include "harvest/ResultFile.h"

namespace gleanory {

// What the worker keeps about the run in hand. The worker writes it only
// while no main-thread step of the run is executing; the main-thread steps
// read it (and CheckSeenQuestion writes PageKey and AlreadySeen) while the
// worker waits for them, so no two threads use it at once.
struct WorkerState {
  // The download file, relative to the program's home folder.
  std::filesystem::path TempFileName = std::filesystem::path("db") / "tmp.dat";
  ResultFile CsvFile;
  int CategoryCount = 0;
  int CategoriesDone = 0;     // categories of the run searched to their end
  std::string CategoryLabel;  // code page 932
  int ResultTotal = 0;
  int ResultCount = 0;
  std::string PageKey;  // code page 932
  bool AlreadySeen = false;
};

}  // namespace gleanory
