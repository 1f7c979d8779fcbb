#pragma once

#include <string>

namespace Platform {

/// The folder of one player's saves and logs, held for as long as this object lives so that a second game cannot write
/// over the first one's progress. The system lets go of it if the game dies.
class DataFolder {
public:
    /// The game's place among the user's XDG data. Throws when the environment names no home.
    static std::string DefaultPath();

    /// Makes the folder if need be. Throws, in words for the player, when it cannot be written or is in use.
    explicit DataFolder(std::string folder);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string PathOf(const std::string& fileName) const { return path + "/" + fileName; }

private:
    std::string path;
    int lockFile = -1;
};

}  // namespace Platform
