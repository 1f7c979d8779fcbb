/*
 * Claims a folder for one running game by locking a file inside it. DefaultPath picks the place
 * from the environment, the constructor makes the folder and takes the lock, and the destructor
 * gives the lock up by closing the file.
 */
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Format.h"

namespace Platform {

using Engine::Format;

std::string DataFolder::DefaultPath() {
    // By the XDG rules, a relative path counts as none.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        return Format("{}/ulvaro", data);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return Format("{}/.local/share/ulvaro", home);
    }
    throw std::runtime_error("there is no home folder to save in; name a folder with --data-dir");
}

DataFolder::DataFolder(std::string folder) : path(std::move(folder)) {
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    if (failure) {
        throw std::runtime_error(Format("cannot make the data folder {}: {}", path, failure.message()));
    }
    // O_CLOEXEC keeps programs started by the game from inheriting the descriptor, which would
    // hold the lock after the game has quit.
    lockFile = open(PathOf("lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (lockFile < 0) {
        throw std::runtime_error(Format("cannot write in the data folder {}: {}", path, std::strerror(errno)));
    }
    // A file system that has no locks is no reason to refuse the only game.
    if (flock(lockFile, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // The destructor does not run when the constructor throws, so the file is closed here.
        close(lockFile);
        throw std::runtime_error(Format("another game is running on the data folder {}", path));
    }
}

DataFolder::~DataFolder() {
    close(lockFile);
}

}  // namespace Platform
