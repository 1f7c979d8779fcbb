#include "profile/customization/PictureSaver.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/base/Device.h"
#include "engine/base/Shared.h"
#include "engine/storage/SyncedFile.h"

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

constexpr int kTemporaryAttempts = 16;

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
    // A temporary name of its own, made exclusively, so that two saves never write into one file; its bytes are on the
    // disk before it gets its name, so a crash never leaves a photo of that name half written.
    std::random_device random;
    fs::path temporary;
    bool made = false;
    for (int attempt = 0; attempt < kTemporaryAttempts && !made; ++attempt) {
        temporary = folder / ("." + title + "." + std::to_string(random()) + ".part");
        made = Engine::WriteNewFileSynced(temporary, png);
    }
    if (!made) {
        throw std::runtime_error("Could not make a photo in " + folder.string());
    }
    // A hard link fails where the name is taken, so an existing photo is never replaced.
    std::error_code linking;
    fs::create_hard_link(temporary, target, linking);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    if (linking) {
        throw std::runtime_error("Could not name the photo " + target.string() + ": " + linking.message());
    }
    // The new name, and the temporary one gone, last through a power cut.
    Engine::SyncFolder(folder);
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
