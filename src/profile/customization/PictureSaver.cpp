#include "profile/customization/PictureSaver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/base/Device.h"
#include "engine/base/Shared.h"

namespace fs = std::filesystem;

namespace {

/// The value of `XDG_PICTURES_DIR="$HOME/..."` in a user-dirs file, with `$HOME` put in.
std::string ReadUserDirs(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (!line.starts_with(key)) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.starts_with("$HOME")) {
            value = home + value.substr(5);
        }
        return value;
    }
    return {};
}

void WriteAll(int file, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(file, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "Could not write the photo");
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace

fs::path FolderGallery::PicturesFolder() {
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable != nullptr ? homeVariable : "";
    if (const char* set = std::getenv("XDG_PICTURES_DIR"); set != nullptr && *set != '\0') {
        return set;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path configFolder = config != nullptr && *config != '\0' ? fs::path(config) : fs::path(home) / ".config";
    if (std::string fromFile = ReadUserDirs(configFolder / "user-dirs.dirs", home); !fromFile.empty()) {
        return fromFile;
    }
    return fs::path(home) / "Pictures";
}

std::string FolderGallery::SavePicture(const std::string& png, const std::string& title,
                                       const std::string& /*description*/) {
    if (title.empty() || title.find('/') != std::string::npos || title.starts_with('.')) {
        throw std::invalid_argument("Not a name for a photo: " + title);
    }
    fs::create_directories(folder);
    const fs::path target = folder / (title + ".png");
    std::string temporaryName = (folder / ("." + title + ".XXXXXX")).string();
    const int file = ::mkstemp(temporaryName.data());
    if (file < 0) {
        throw std::system_error(errno, std::generic_category(), "Could not make a photo in " + folder.string());
    }
    bool open = true;
    try {
        WriteAll(file, png);
        if (::fsync(file) != 0) {
            throw std::system_error(errno, std::generic_category(), "Could not write the photo");
        }
        ::fchmod(file, 0644);
        open = false;
        if (::close(file) != 0) {
            throw std::system_error(errno, std::generic_category(), "Could not write the photo");
        }
        // A hard link fails where the name is taken, so an existing photo is never replaced.
        if (::link(temporaryName.c_str(), target.c_str()) != 0) {
            throw std::system_error(errno, std::generic_category(), "Could not name the photo " + target.string());
        }
        ::unlink(temporaryName.c_str());
    } catch (...) {
        if (open) {
            ::close(file);
        }
        ::unlink(temporaryName.c_str());
        throw;
    }
    return target.string();
}

std::string PictureSaver::SavePicture(const std::string& png, const std::string& title,
                                      const std::string& description) {
    return SavePicture(Where(), png, title, description);
}

PictureSaver::Destination PictureSaver::Where() {
    return {.developmentRun = Engine::Shared<Engine::Device>().isDevelopmentRun,
            .gallery = Engine::Provided<PictureGallery>()};
}

std::string PictureSaver::SavePicture(const Destination& destination, const std::string& png, const std::string& title,
                                      const std::string& description) {
    if (destination.developmentRun) {
        return {};
    }
    return AndroidSaver::Instance().OnSavePicture(destination.gallery, png, title, description);
}

PictureSaver::AndroidSaver& PictureSaver::AndroidSaver::Instance() {
    static AndroidSaver instance;
    return instance;
}

std::string PictureSaver::AndroidSaver::SaveImageToGallery(PictureGallery* gallery, const std::string& png,
                                                           const std::string& title, const std::string& description) {
    if (gallery == nullptr) {
        return FolderGallery(FolderGallery::PicturesFolder()).SavePicture(png, title, description);
    }
    return gallery->SavePicture(png, title, description);
}
