#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Log.h"

namespace Platform {

/// Appends the whole log to a file. A full file becomes `PATH.old` in place of the one before, so the two hold the
/// latest lines and never more than twice the limit. A file that cannot be written is done without, and every line
/// ends with its newline even where a full disk cut the one before it short.
class LogFile {
public:
    static constexpr std::size_t kDefaultLimit = 1 << 20;

    explicit LogFile(std::string path, std::size_t byteLimit = kDefaultLimit);

private:
    /// An open file, closed with its owner.
    struct Descriptor {
        explicit Descriptor(int number) : number(number) {}
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        void Reset(int replacement);

        int number;
    };

    void Write(Engine::Log::Level level, std::string_view message);
    void StartAfresh();

    std::string path;
    std::size_t byteLimit;
    Descriptor descriptor;
    std::size_t size;
    bool isLineCut = false;
    /// Last, since another thread may write as soon as it exists.
    Engine::Log::Subscription subscription;
};

}  // namespace Platform
