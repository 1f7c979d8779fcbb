/*
 * Writes new files so that their bytes reach the disk, and flushes folder entries as a separate
 * step. Syncing a file does not cover its name in the folder, so a caller that needs the name to
 * last calls SyncFolder afterwards.
 */
#include "engine/storage/SyncedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Engine {

namespace {

[[noreturn]] void Fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

bool WriteNewFileSynced(const std::filesystem::path& file, std::string_view bytes) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return false;
        }
        Fail(errno, "Could not make " + file.string());
    }
    // Keeps the first failure, so that the descriptor is still closed and a later error does not
    // replace it.
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        // A write may take part of the bytes: after 4 of 10, the next asks for 6. EINTR changes
        // nothing and tries again.
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR) {
            error = errno;
        } else if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        }
    }
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(file.c_str());
        Fail(error, "Could not write " + file.string());
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        Fail(errno, "Could not open " + folder.string());
    }
    const int synced = ::fsync(descriptor);
    // Saved before close, which may set errno itself.
    const int error = errno;
    ::close(descriptor);
    if (synced != 0) {
        Fail(error, "Could not flush " + folder.string());
    }
}

}  // namespace Engine
