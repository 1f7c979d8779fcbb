/*
 * Runs one photo at a time, from the button tap to the saved picture. TakePicture locks the
 * scene's buttons and changes page, then StartSequence plays the animations and starts three timed
 * routines that share this component's state. Capture reads the screen and hands the pixels to a
 * worker, polling a shared job until it is done; Return waits for that job through `developing`,
 * brings the menus back and unlocks the buttons; Shutter only plays the sound. Members are touched
 * on the caller's side alone, since the worker gets copies and writes just to the job.
 */
#include "profile/customization/Photoshooter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/customization/PictureSaver.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/ExpressionManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Callback.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(Photoshooter);

using Engine::Picture;
using Engine::Ref;

namespace {

constexpr float kCaptureSeconds = 1;
// Must stay longer than kCaptureSeconds: Return looks at `developing` after this wait, and Capture
// has to have set it by then.
constexpr float kReturnSeconds = 2.7f;
constexpr float kShutterSeconds = 1.15f;
constexpr int kFirstNameCounter = 10000;
constexpr int kLastNameCounter = 49999;
/// The preview has a place in the atlas for the rest of the run, which each photo takes over, so it is kept small.
constexpr int kPreviewSide = 256;

/// A smaller copy for the previewer, each pixel the mean of a block.
Picture Shrunk(const Picture& picture) {
    // Halving runs while a side is too long and both sides are even, so 1024 by 768 goes to 512 by
    // 384 and then to 256 by 192. A picture that already fits is returned as it came.
    Picture shrunk = picture;
    while ((shrunk.width > kPreviewSide || shrunk.height > kPreviewSide) && shrunk.width % 2 == 0 &&
           shrunk.height % 2 == 0) {
        shrunk = shrunk.Halved();
    }
    if (shrunk.width > kPreviewSide || shrunk.height > kPreviewSide) {
        // Odd sides: pick pixels instead.
        const float scale =
            static_cast<float>(kPreviewSide) / static_cast<float>(std::max(shrunk.width, shrunk.height));
        // The longer side sets one scale for both, which keeps the shape: 512 by 301 gives a scale
        // of 0.5 and a picture of 256 by 150. A very thin picture, such as 2048 by 3, would come
        // to a height of 0 here, so each side is held at 1 or more.
        Picture picked(std::max(1, static_cast<int>(static_cast<float>(shrunk.width) * scale)),
                       std::max(1, static_cast<int>(static_cast<float>(shrunk.height) * scale)));
        for (int y = 0; y < picked.height; ++y) {
            for (int x = 0; x < picked.width; ++x) {
                // Dividing by the scale leads back to the source, so at 0.5 column 10 reads column
                // 20. The limit keeps a rounded-up quotient inside the last column.
                const int sourceX = std::min(shrunk.width - 1, static_cast<int>(static_cast<float>(x) / scale));
                const int sourceY = std::min(shrunk.height - 1, static_cast<int>(static_cast<float>(y) / scale));
                std::copy_n(shrunk.At(sourceX, sourceY), Picture::kChannels, picked.At(x, y));
            }
        }
        shrunk = std::move(picked);
    }
    return shrunk;
}

}  // namespace

void Photoshooter::Describe(Engine::TypeBuilder<Photoshooter>& type) {
    type.Field("subcustomizationPage", &Photoshooter::subcustomizationPage)
        .Field("avatarSubcustomizationPage", &Photoshooter::avatarSubcustomizationPage)
        .Field("pictureBorders", &Photoshooter::pictureBorders)
        .Field("previewer", &Photoshooter::previewer)
        .Field("pictureOverlay", &Photoshooter::pictureOverlay)
        .Field("overlayMaterial", &Photoshooter::overlayMaterial)
        .Field("cameraShutter", &Photoshooter::cameraShutter)
        .Field("poseExpressionType", &Photoshooter::poseExpressionType)
        .Field("table", &Photoshooter::table)
        .Field("tableDescent", &Photoshooter::tableDescent)
        .Field("playerAvatar", &Photoshooter::playerAvatar)
        .Field("playerAvatarDescent", &Photoshooter::playerAvatarDescent)
        .Field("customization", &Photoshooter::customization)
        .Field("customizationDescent", &Photoshooter::customizationDescent)
        .Field("photoshoot", &Photoshooter::photoshoot)
        .Field("takePicture", &Photoshooter::takePicture)
        .Field("savedNotification", &Photoshooter::savedNotification)
        .Field("savedNotificationAnimation", &Photoshooter::savedNotificationAnimation)
        .Field("notified", &Photoshooter::notified, Engine::Unsaved{})
        .Method("OnTapTakePicture", &Photoshooter::OnTapTakePicture);
}

// The expression manager is kept from the start as a stand-by for Pose, which asks the rig afresh
// each time and uses this one only when there is no rig.
void Photoshooter::WhenStarted() {
    CheckPhotoNameCounter();
    if (const Ref<Lum::AvatarControl> rig = AvatarManager::Instance()->Stage().PlayerSlot().GetAvatarControl()) {
        expressionManager = rig->GetExpressionManager();
    }
}

// Zero in the player's record means that no starting number was drawn yet. Once it is set, later
// calls leave it alone, so the numbering goes on from run to run as far as the record is kept.
void Photoshooter::CheckPhotoNameCounter() const {
    PlayerProfile& player = CharacterManager::Player();
    if (player.photoNameCounter == 0) {
        player.photoNameCounter = Engine::Random::Integer(kFirstNameCounter, kLastNameCounter + 1);
    }
}

// Each call uses up a number, whether or not the photo is saved afterwards, so call it once per
// photo. The counter rises before it is read: a starting number of 10000 names the first photo
// UlvaroPhoto10001.
std::string Photoshooter::GetPictureName() const {
    PlayerProfile& player = CharacterManager::Player();
    ++player.photoNameCounter;
    ++player.photoCounter;
    return Engine::Format("UlvaroPhoto{}", player.photoNameCounter);
}

void Photoshooter::Pose() const {
    const Ref<Lum::AvatarControl> rig = AvatarManager::Instance()->Stage().PlayerSlot().GetAvatarControl();
    if (const Ref<Lum::ExpressionManager> expressions = rig ? rig->GetExpressionManager() : expressionManager) {
        expressions->Play(poseExpressionType);
    }
}

// Corners 0 and 2 become the area's minimum and maximum without sorting, so they have to be
// opposite corners with the lower left one first.
Engine::Area Photoshooter::GetScreenCoordinates(const Engine::Rect& uiElement) {
    const auto corners = uiElement.WorldCorners();
    const Engine::Camera& camera = Engine::Camera::Main();
    const Engine::Vec2 first = camera.WorldToScreen(corners[0]);
    const Engine::Vec2 third = camera.WorldToScreen(corners[2]);
    return {first, third};
}

// The borders must be set; callers here test `pictureBorders` first.
Engine::Area Photoshooter::GetPictureCoordinates() const {
    return GetScreenCoordinates(*pictureBorders);
}

// Only buttons that were enabled are remembered, so those that were off before the photo stay off
// after it. A second call without EnableDisabledButtons in between would empty the list and find
// nothing enabled, and the first set would never come back.
void Photoshooter::DisableAllButtons() {
    disabledButtons.clear();
    for (const Ref<Engine::Button>& button : Engine::FindAllInScene<Engine::Button>()) {
        if (button->IsEnabled()) {
            button->SetEnabled(false);
            disabledButtons.push_back(button);
        }
    }
}

void Photoshooter::EnableDisabledButtons() {
    for (const Ref<Engine::Button>& button : disabledButtons) {
        // A button may have gone from the scene while the photo was taken.
        if (button) {
            button->SetEnabled(true);
        }
    }
    disabledButtons.clear();
}

// Gives back both things that TakePicture took, the buttons and `takingPicture`; leaving either
// out would keep the booth locked.
void Photoshooter::Abandon() {
    Engine::Log::Warning("The photo booth could not change pages; no photo is taken");
    EnableDisabledButtons();
    takingPicture = false;
}

void Photoshooter::TakePicture() {
    if (takingPicture) {
        return;
    }
    // Set before anything else, and cleared only when Return or Abandon ends the photo, so further
    // taps in between do nothing.
    takingPicture = true;
    DisableAllButtons();
    if (!subcustomizationPage) {
        StartSequence();
        return;
    }
    const Tamsel::Callback shown = subcustomizationPage->GoTo();
    // A null callback counts as a page change that did not start, so the lock is released here
    // instead of waiting for an arrival.
    if (shown == Tamsel::Callback::Null) {
        Abandon();
        return;
    }
    shown.Then(*this, [this] { StartSequence(); });
}

// A player without its clip, or a clip without its player, is skipped. The casts to void let both
// branches of the conditional have one type, whatever the two calls return.
void Photoshooter::PlayDescents(bool reverse) const {
    const std::pair<Ref<Tamsel::Animatable>, Ref<Engine::Clip>> descents[] = {
        {table, tableDescent}, {playerAvatar, playerAvatarDescent}, {customization, customizationDescent}};
    for (const auto& [player, clip] : descents) {
        if (player && clip) {
            reverse ? (void)player->PlayReverse(clip) : (void)player->PlayForward(clip);
        }
    }
}

void Photoshooter::StartSequence() {
    PlayDescents(false);
    if (photoshoot && takePicture) {
        photoshoot->Play(takePicture);
    }
    Pose();
    if (pictureBorders) {
        const Engine::Area area = GetPictureCoordinates();
        Engine::Log::Info(
            Engine::Format("Picture at {}, {} to {}, {}", area.min.x, area.min.y, area.max.x, area.max.y));
    }
    StartRoutine(Capture());
    StartRoutine(Return());
    StartRoutine(Shutter());
    // `photoCounter` rises later, when Capture asks for the name, so this test counts the photos
    // before the present one.
    if (CharacterManager::Player().photoCounter >= kPaparazziPhotos) {
        if (auto* achievements = Engine::Provided<PhotoAchievements>()) {
            achievements->Grant(PhotoAchievements::Achievement::Paparazzi);
        }
    }
}

Picture Photoshooter::GetScreenshot() const {
    Engine::Area area =
        pictureBorders ? GetPictureCoordinates() : Engine::Area{{}, Engine::Camera::Main().ScreenSize()};
    // Both edges are rounded, not the size, so that the area starts and ends on whole pixels: 10.4
    // to 110.6 becomes 10 to 111, which is 101 pixels wide.
    area.min = {std::round(area.min.x), std::round(area.min.y)};
    area.max = {std::round(area.max.x), std::round(area.max.y)};
    // A provided camera comes before the renderer, even where both exist.
    if (auto* camera = Engine::Provided<PhotoCamera>()) {
        return camera->ReadScreen(area);
    }
    if (Engine::Renderer* renderer = Engine::Renderer::Current()) {
        // What the window shows already: the frame is not drawn again for the photo.
        return renderer->ReadShown(area);
    }
    // A run that draws nothing photographs a blank frame of the same size.
    const Engine::Vec2 size = area.Size();
    // At least one pixel each way, so that shrinking and encoding never get an empty picture.
    Picture blank(std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)));
    std::fill(blank.bytes.begin(), blank.bytes.end(), std::uint8_t{255});
    return blank;
}

// An overlay without pixels leaves the picture as it was, its alpha included.
void Photoshooter::OverlayPicture(Picture& picture, const Picture& overlay) {
    if (overlay.width <= 0 || overlay.height <= 0) {
        return;
    }
    for (int y = 0; y < picture.height; ++y) {
        // Picks the nearest earlier row without blending: with an overlay 512 high on a picture
        // 1024 high, row 700 reads row 350.
        const int sourceY = std::min(overlay.height - 1, y * overlay.height / std::max(1, picture.height));
        for (int x = 0; x < picture.width; ++x) {
            const int sourceX = std::min(overlay.width - 1, x * overlay.width / std::max(1, picture.width));
            const std::uint8_t* over = overlay.At(sourceX, sourceY);
            std::uint8_t* under = picture.At(x, y);
            const int alpha = over[3];
            for (int channel = 0; channel < 3; ++channel) {
                // Alpha 0 keeps the picture and 255 replaces it. In between, 200 at alpha 128 over
                // 100 gives (25600 + 12700) / 255, cut to 150.
                under[channel] =
                    static_cast<std::uint8_t>((over[channel] * alpha + under[channel] * (255 - alpha)) / 255);
            }
            under[3] = 255;
        }
    }
}

// Static, and given everything it needs, because it runs on the worker and must not reach into the
// component. The preview is made after the overlay, so it shows the frame, and before the save, so
// it is still there when saving throws.
Photoshooter::Developed Photoshooter::Develop(Picture screenshot, const std::string& overlayFile,
                                              const std::string& title, const PictureSaver::Destination& destination) {
    Developed developed;
    try {
        if (!overlayFile.empty()) {
            // A photo without its frame is still a photo.
            try {
                // ReadPng runs before any pixel is changed, so a file that cannot be read leaves
                // the screenshot whole.
                OverlayPicture(screenshot, Picture::ReadPng(overlayFile));
            } catch (const std::exception& error) {
                developed.error = error.what();
            }
        }
        Picture preview = Shrunk(screenshot);
        developed.previewSize = {static_cast<float>(preview.width), static_cast<float>(preview.height)};
        // Only the small copy is premultiplied; the screenshot keeps straight alpha for the PNG.
        preview.Premultiply();
        developed.preview = Engine::Atlas::Pad(preview);
        developed.address = PictureSaver::SavePicture(destination, screenshot.EncodePng(), title, kPictureDescription);
    } catch (const std::exception& error) {
        developed.error = error.what();
    }
    return developed;
}

std::shared_ptr<Photoshooter::Developing> Photoshooter::DevelopOnWorker(Picture screenshot, std::string overlayFile,
                                                                        std::string title) {
    // On the run's worker, which a scripted run waits for at each frame, so that the photo lands on the same frame in
    // every run however busy the machine is.
    auto job = std::make_shared<Developing>();
    // PictureSaver::Where() is evaluated here, on the calling thread, not in the task. The picture
    // sits behind a pointer because captures are const inside the lambda, while what the pointer
    // leads to can still be moved from. The task holds its own share of the job, which therefore
    // outlives the component if need be.
    Engine::RunTask([job, shot = std::make_shared<Picture>(std::move(screenshot)), overlay = std::move(overlayFile),
                     name = std::move(title), where = PictureSaver::Where()] {
        try {
            job->developed = Develop(std::move(*shot), overlay, name, where);
        } catch (const std::exception& failure) {
            job->developed.error = failure.what();
        }
        // Written last, after success and failure alike: the atomic flag is what makes `developed`
        // ready for Capture to read, and without it Capture and Return would wait for ever.
        job->done = true;
    });
    return job;
}

Engine::Routine Photoshooter::Capture() {
    co_await Engine::Seconds(kCaptureSeconds);
    // The pixels are read once the frame is complete, as PhotoCamera expects.
    co_await Engine::EndOfFrame();
    Picture screenshot = GetScreenshot();
    // What the frame must not wait for: reading the overlay, drawing it, the PNG and the disk.
    const std::shared_ptr<Developing> job = DevelopOnWorker(
        std::move(screenshot), pictureOverlay ? pictureOverlay->PixelFile() : std::string(), GetPictureName());
    developing = job;
    while (!job->done) {
        co_await Engine::Seconds(0);
    }
    Developed developed = std::move(job->developed);
    // No wait stands between this and the setting of `lastSaved`, so when Return sees `developing`
    // empty, the outcome is already in place.
    developing.reset();
    if (developed.preview) {
        ShowPreview(std::move(*developed.preview), developed.previewSize);
    }
    // A development run gives an empty address without an error, and then neither message is
    // logged.
    if (developed.address.empty() && !developed.error.empty()) {
        Engine::Log::Error("The photo was not saved: " + developed.error);
    } else if (!developed.address.empty()) {
        lastSaved = developed.address;
        Engine::Log::Info("Saved the photo " + developed.address);
    }
}

void Photoshooter::ShowPreview(Engine::Atlas::Cell preview, Engine::Vec2 size) {
    if (!previewer) {
        return;
    }
    // Each photo takes the last one's place in the atlas, so that many photos do not fill it.
    if (previewSprite) {
        previewSprite->ReplaceCell(std::move(preview), size);
    } else {
        previewSprite = Engine::Sprite::FromCell(std::move(preview), size);
    }
    // The previewer gets a plain pointer; the sprite stays owned by this component and is reused
    // for later photos.
    previewer->sprite = previewSprite.get();
    previewer->color = Engine::kWhite;
    previewer->preserveAspect = true;
}

Engine::Routine Photoshooter::Return() {
    // Kept to tell afterwards whether this photo was saved: a new address differs from the old
    // one, while a failed save or a development run leaves it unchanged and brings no notice.
    const std::string before = lastSaved;
    co_await Engine::Seconds(kReturnSeconds);
    // The saving may take longer on a slow disk; the notice waits for its answer.
    while (developing) {
        co_await Engine::Seconds(0);
    }
    PlayDescents(true);
    if (lastSaved != before && !lastSaved.empty()) {
        ShowSavedNotification();
    }
    if (!avatarSubcustomizationPage) {
        EnableDisabledButtons();
        takingPicture = false;
        co_return;
    }
    const Tamsel::Callback back = avatarSubcustomizationPage->GoTo();
    if (back == Tamsel::Callback::Null) {
        Abandon();
        co_return;
    }
    // The lock holds until the page has arrived, so no new photo can start during the change.
    back.Then(*this, [this] {
        EnableDisabledButtons();
        takingPicture = false;
    });
}

Engine::Routine Photoshooter::Shutter() {
    co_await Engine::Seconds(kShutterSeconds);
    cameraShutter.Play();
}

// Shown for the first saved photo only, since nothing in this class sets `notified` back. It is
// set even when there is no animation to play.
void Photoshooter::ShowSavedNotification() {
    if (notified) {
        return;
    }
    if (savedNotification && savedNotificationAnimation) {
        savedNotification->Play(savedNotificationAnimation);
    }
    notified = true;
}
