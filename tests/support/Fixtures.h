#pragma once

#include <filesystem>
#include <string>

namespace gleanory::test {

// A page of the local test site under tests/fixtures/site/.
inline std::filesystem::path SiteFixture(const std::string& name) {
  return std::filesystem::path(GLEANORY_TEST_SUPPORT_DIR).parent_path() / "fixtures" / "site" /
         name;
}

// The category directory page under tests/fixtures/directory/.
inline std::filesystem::path DirectoryFixture() {
  return std::filesystem::path(GLEANORY_TEST_SUPPORT_DIR).parent_path() / "fixtures" / "directory" /
         "dir_list.html";
}

}  // namespace gleanory::test
