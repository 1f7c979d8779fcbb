#pragma once

#include <filesystem>
#include <string>

#include "engine/graphics/Picture.h"
#include "engine/math/Area.h"

/// Reads what the frame shows, for a host whose drawing is not the run's renderer. Called at the end of a frame.
struct PhotoCamera {
    virtual ~PhotoCamera() = default;
    /// The rectangle in screen pixels from the lower left.
    virtual Engine::Picture ReadScreen(Engine::Area pixels) = 0;
};

/// Where photos go: the phone's gallery, or a folder of pictures on the desktop. It is called from a worker thread.
struct PictureGallery {
    virtual ~PictureGallery() = default;
    /// Stores the PNG under the title and gives its address. Throws when it cannot.
    virtual std::string SavePicture(const std::string& png, const std::string& title,
                                    const std::string& description) = 0;
};

/// A gallery that is a folder: `<folder>/<title>.png`, written whole under a temporary name and then given its own,
/// never over a file that is there already.
class FolderGallery : public PictureGallery {
public:
    explicit FolderGallery(std::filesystem::path folder) : folder(std::move(folder)) {}

    /// `XDG_PICTURES_DIR` from the environment or from the user's `user-dirs.dirs`, else `~/Pictures`.
    static std::filesystem::path PicturesFolder();

    std::string SavePicture(const std::string& png, const std::string& title, const std::string& description) override;

    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
};

/// Saves photos to the gallery that the platform provides.
class PictureSaver {
public:
    /// The picture's address, or empty where nothing is saved, as in a development run.
    static std::string SavePicture(const std::string& png, const std::string& title, const std::string& description);

    /// Where a photo would go, as read on the main thread for a save on another.
    struct Destination {
        bool developmentRun = false;
        /// None: the person's own pictures folder.
        PictureGallery* gallery = nullptr;
    };
    static Destination Where();
    /// Safe on any thread.
    static std::string SavePicture(const Destination& destination, const std::string& png, const std::string& title,
                                   const std::string& description);

    /// The phone's own gallery, where the platform offers one; on the desktop, the provided folder.
    class AndroidSaver {
    public:
        static AndroidSaver& Instance();
        std::string OnSavePicture(PictureGallery* gallery, const std::string& png, const std::string& title,
                                  const std::string& description) {
            return SaveImageToGallery(gallery, png, title, description);
        }
        std::string SaveImageToGallery(PictureGallery* gallery, const std::string& png, const std::string& title,
                                       const std::string& description);
    };
};

/// Hears of the photo booth's achievement, if one is provided.
struct PhotoAchievements {
    enum class Achievement { Paparazzi };

    virtual ~PhotoAchievements() = default;
    virtual void Grant(Achievement achievement) = 0;
};
