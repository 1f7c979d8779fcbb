#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/Atlas.h"
#include "engine/graphics/Picture.h"
#include "engine/math/Area.h"
#include "engine/scene/Component.h"
#include "foundation/audio/Noise.h"
#include "profile/customization/PictureSaver.h"

namespace Engine {
class Button;
class Clip;
class Image;
class Material;
class Rect;
class Sprite;
}  // namespace Engine

namespace Lum {
class ExpressionManager;
}

namespace Tamsel {
class Animatable;
class Page;
}  // namespace Tamsel

/// The photo booth: the table and menus step aside, the avatar poses, the shutter sounds, and the framed part of the
/// screen is captured, given its overlay, shown, and saved as a numbered picture. The overlay, the encoding and the
/// writing happen on a worker thread, so that the frame never waits for them.
class Photoshooter : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Photoshooter>& type);

    static constexpr const char* kPictureDescription = "Ulvaro Character Image";
    static constexpr int kPaparazziPhotos = 101;

    void OnTapTakePicture() { TakePicture(); }
    void TakePicture();
    void Pose() const;
    /// In screen pixels from the lower left.
    static Engine::Area GetScreenCoordinates(const Engine::Rect& uiElement);
    Engine::Area GetPictureCoordinates() const;
    /// Raises both counters of the record.
    std::string GetPictureName() const;
    void ShowSavedNotification();
    void DisableAllButtons();
    void EnableDisabledButtons();
    void CheckPhotoNameCounter() const;

    /// Draws the overlay, scaled to the whole picture, over it with straight alpha. Safe on any thread.
    static void OverlayPicture(Engine::Picture& picture, const Engine::Picture& overlay);

    bool IsTakingPicture() const { return takingPicture; }
    /// The worker has the picture.
    bool IsDeveloping() const { return developing != nullptr; }
    /// The address of the last saved photo; empty until one is saved.
    const std::string& LastSaved() const { return lastSaved; }
    bool Notified() const { return notified; }

private:
    struct Developed {
        std::string address;
        std::string error;
        /// Premultiplied and padded for the atlas, and its size.
        std::optional<Engine::Atlas::Cell> preview;
        Engine::Vec2 previewSize;
    };

    /// A photo that the worker develops, and what it gave once `done`.
    struct Developing {
        std::atomic<bool> done = false;
        Developed developed;
    };

    /// Starts developing the photo on the run's worker.
    static std::shared_ptr<Developing> DevelopOnWorker(Engine::Picture screenshot, std::string overlayFile,
                                                       std::string title);
    /// On the worker: the overlay, the preview, the PNG and the save.
    static Developed Develop(Engine::Picture screenshot, const std::string& overlayFile, const std::string& title,
                             const PictureSaver::Destination& destination);

    void WhenStarted() override;

    void StartSequence();
    Engine::Routine Capture();
    Engine::Routine Return();
    Engine::Routine Shutter();
    /// The screen inside the borders as the frame shows it now; blank where nothing draws.
    Engine::Picture GetScreenshot() const;
    void ShowPreview(Engine::Atlas::Cell preview, Engine::Vec2 size);
    void PlayDescents(bool reverse) const;
    void Abandon();

    Engine::Ref<Tamsel::Page> subcustomizationPage;
    Engine::Ref<Tamsel::Page> avatarSubcustomizationPage;
    Engine::Ref<Engine::Rect> pictureBorders;
    Engine::Ref<Engine::Image> previewer;
    Engine::Ref<Engine::Sprite> pictureOverlay;
    Engine::Ref<Engine::Material> overlayMaterial;
    Brumo::Noise cameraShutter;
    std::string poseExpressionType = "Pose";
    Engine::Ref<Tamsel::Animatable> table;
    Engine::Ref<Engine::Clip> tableDescent;
    Engine::Ref<Tamsel::Animatable> playerAvatar;
    Engine::Ref<Engine::Clip> playerAvatarDescent;
    Engine::Ref<Tamsel::Animatable> customization;
    Engine::Ref<Engine::Clip> customizationDescent;
    Engine::Ref<Tamsel::Animatable> photoshoot;
    Engine::Ref<Engine::Clip> takePicture;
    Engine::Ref<Tamsel::Animatable> savedNotification;
    Engine::Ref<Engine::Clip> savedNotificationAnimation;
    std::vector<Engine::Ref<Engine::Button>> disabledButtons;
    Engine::Ref<Lum::ExpressionManager> expressionManager;
    bool notified = false;

    std::unique_ptr<Engine::Sprite> previewSprite;
    std::shared_ptr<Developing> developing;
    bool takingPicture = false;
    std::string lastSaved;
};
