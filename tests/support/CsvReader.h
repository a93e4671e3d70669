#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gleanory::test {

// The rows of a result file as Python's csv module reads it, decoded
// strictly as code page 932; every field comes back as code page 932 bytes.
// With `utf8`, the file is decoded as UTF-8, a leading byte-order mark
// dropped, and the fields come back as UTF-8. A file the module
// cannot read fails the running test.
std::vector<std::vector<std::string>> ReadCsvWithPython(const std::filesystem::path& path,
                                                        bool utf8 = false);

}  // namespace gleanory::test
