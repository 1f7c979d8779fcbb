#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Image;
class RichText;
class Sprite;
}  // namespace Engine

struct SaveHoldings;

namespace Tamsel {
class Page;
}

/// Asks the player, when a cloud save from another device is found, whether to load it or keep the state on this
/// device, with the cloud save's cover beside the question. Each answer has a page of its own to confirm it.
class DataFoundPopupDisplay : public PopupDisplay {
public:
    using Action = std::function<void()>;

    static void Describe(Engine::TypeBuilder<DataFoundPopupDisplay>& type);

    /// Keeps the actions, starts fetching the cover, and shows the popup without waiting for it.
    void Show(const std::string& oldImageUrl, Action loadOld, Action keepNew);

    /// Writes what the cloud save and this device each hold beside the question.
    void ShowHoldings(const SaveHoldings& cloud, const SaveHoldings& local);

    void OnTapLoadOld();
    void OnTapKeepNew();
    void OnTapCancel();
    void OnTapConfirmOld();
    void OnTapConfirmNew();
    /// Nothing registers it.
    void Recived(const std::string& condition, const std::string& stackTrace, int type);

    Engine::Ref<Engine::Image> previewImage;
    Engine::Ref<Engine::Node> loadingEffect;
    /// Shown in the cover's place where the saved game has none, or it does not come.
    Engine::Ref<Engine::Sprite> missingCover;
    Engine::Ref<Tamsel::Page> loadOldConfirm;
    Engine::Ref<Tamsel::Page> keepNewConfirm;
    Engine::Ref<Tamsel::Page> request;
    Engine::Ref<Engine::RichText> cloudHoldsText;
    Engine::Ref<Engine::RichText> localHoldsText;
    std::string cloudHolds = "Saved game: level _{@1}_, _{@2}_ coins\n_{@3}_";
    std::string localHolds = "This device: level _{@1}_, _{@2}_ coins\n_{@3}_";

private:
    static constexpr float kFade = 0.5F;

    void WhenCreated() override;
    void EachFrame() override;
    void OnDisplay() override;
    void ShowCover(const std::string& png);
    void ShowNoCover();
    void Reveal(Engine::Sprite& sprite);
    void SetAlpha(float alpha);

    Action loadOldAction;
    Action keepNewAction;
    std::unique_ptr<Engine::Sprite> cover;
    /// Seconds into the cover's fade, or below 0 while none runs.
    float fading = -1;
    /// Counts the covers asked for, so that only the last one asked for is shown.
    int coverRequest = 0;
};
