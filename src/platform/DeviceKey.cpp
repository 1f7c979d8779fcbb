/*
 * Keeps a random key for this device in a file that only its owner may read. ReadOrMakeDeviceKey
 * returns the key already there if IsSecretKey accepts it; otherwise it makes a new one and
 * returns it only after WriteSecretFile has succeeded.
 */
#include "platform/DeviceKey.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/storage/Base64.h"

namespace Platform {

namespace {

constexpr std::size_t kKeyBytes = 32;
// 32 bytes are 256 bits, which at 6 bits a letter take 43 letters without padding.
constexpr std::size_t kKeyLetters = 43;

}  // namespace

bool IsSecretKey(const std::string& text) {
    if (text.size() != kKeyLetters)
        return false;
    for (const char c : text) {
        const bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!letter)
            return false;
    }
    return true;
}

std::string MakeSecretKey() {
    std::array<unsigned char, kKeyBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // One call may give fewer bytes than asked for, so the loop carries on from where it
        // stopped.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0)
            throw std::runtime_error("The system gave no random bytes for the device key");
        filled += static_cast<std::size_t>(got);
    }
    return Engine::EncodeBase64Url(bytes);
}

void WriteSecretFile(const std::string& path, const std::string& text) {
    // Written beside the target and then renamed over it, so a failed write leaves the old file as
    // it was.
    const std::string partial = path + ".partial";
    const int descriptor = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        throw std::runtime_error("Cannot keep a secret in " + path);
    // The mode given to open counts only for a new file, so fchmod also covers a partial one left
    // from before. The sync comes before the rename, so that the final name is not given to data
    // still unwritten.
    const bool written = fchmod(descriptor, S_IRUSR | S_IWUSR) == 0 &&
                         write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         fsync(descriptor) == 0;
    close(descriptor);
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(partial);
        throw std::runtime_error("Cannot keep a secret in " + path);
    }
}

std::string ReadOrMakeDeviceKey(const std::string& path) {
    {
        std::ifstream file(path);
        std::string key;
        if (file && std::getline(file, key) && IsSecretKey(key))
            return key;
        // A missing or empty file fails the read, so it leads to a new key without this warning.
        if (file)
            Engine::Log::Warning("The device key does not read; this device gets a new one");
    }
    std::string key = MakeSecretKey();
    WriteSecretFile(path, key + "\n");
    return key;
}

}  // namespace Platform
