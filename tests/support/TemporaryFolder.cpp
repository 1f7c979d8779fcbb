#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>

// mkdtemp replaces the X's in place, so `path` then names the folder really made.
TemporaryFolder::TemporaryFolder() : path(std::filesystem::temp_directory_path() / "ulvaro-XXXXXX") {
    if (mkdtemp(path.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error.
    std::filesystem::remove_all(path, ignored);
}
