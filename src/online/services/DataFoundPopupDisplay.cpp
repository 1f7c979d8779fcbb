/*
 * Asks the player which of two saves to keep, and runs the action that the caller supplied for
 * that answer. The caller fills in the texts with ShowHoldings and then calls Show, which keeps
 * both actions, requests the cover picture and displays the popup. A first tap only leads to a
 * confirming page; the tap there runs the action and closes. The cover arrives on its own time and
 * is faded in frame by frame, with one timer that is negative while idle.
 */
#include "online/services/DataFoundPopupDisplay.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Picture.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/services/GameServices.h"
#include "foundation/core/Numbers.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "online/services/CloudSaveBond.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(DataFoundPopupDisplay);

void DataFoundPopupDisplay::Describe(Engine::TypeBuilder<DataFoundPopupDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("previewImage", &DataFoundPopupDisplay::previewImage)
        .Field("loadingEffect", &DataFoundPopupDisplay::loadingEffect)
        .Field("missingCover", &DataFoundPopupDisplay::missingCover)
        .Field("loadOldConfirm", &DataFoundPopupDisplay::loadOldConfirm)
        .Field("keepNewConfirm", &DataFoundPopupDisplay::keepNewConfirm)
        .Field("request", &DataFoundPopupDisplay::request)
        .Field("cloudHoldsText", &DataFoundPopupDisplay::cloudHoldsText)
        .Field("localHoldsText", &DataFoundPopupDisplay::localHoldsText)
        .Field("cloudHolds", &DataFoundPopupDisplay::cloudHolds, Redadaz::TranslateField{})
        .Field("localHolds", &DataFoundPopupDisplay::localHolds, Redadaz::TranslateField{})
        .Method("OnTapLoadOld", &DataFoundPopupDisplay::OnTapLoadOld)
        .Method("OnTapKeepNew", &DataFoundPopupDisplay::OnTapKeepNew)
        .Method("OnTapCancel", &DataFoundPopupDisplay::OnTapCancel)
        .Method("OnTapConfirmOld", &DataFoundPopupDisplay::OnTapConfirmOld)
        .Method("OnTapConfirmNew", &DataFoundPopupDisplay::OnTapConfirmNew);
}

void DataFoundPopupDisplay::WhenCreated() {
    PopupDisplay::WhenCreated();
    // Transparent until a cover arrives, so that no blank picture shows.
    SetAlpha(0);
}

void DataFoundPopupDisplay::SetAlpha(float alpha) {
    if (previewImage)
        previewImage->color.a = alpha;
}

void DataFoundPopupDisplay::Show(const std::string& oldImageUrl, Action loadOld, Action keepNew) {
    loadOldAction = std::move(loadOld);
    keepNewAction = std::move(keepNew);
    Engine::Log::Info("Load image " + oldImageUrl);
    // Numbers the requests so that a late answer is dropped. If Show runs twice, the second
    // request is 2, and an answer to request 1 no longer matches and changes nothing.
    const int asked = ++coverRequest;
    if (Engine::GameServices* services = Engine::Provided<Engine::GameServices>()) {
        services->FetchCover(oldImageUrl,
                             Engine::TiedTo(*this, [this, asked](const Engine::BackendResult<std::string>& result) {
                                 if (asked != coverRequest)
                                     return;
                                 if (!result.Succeeded()) {
                                     Engine::Log::Warning("The cover does not come: " + result.failure);
                                     return ShowNoCover();
                                 }
                                 ShowCover(*result.value);
                             }));
    }
    // Does not wait for the cover: the player can choose without it, and also where there are no
    // game services to fetch it.
    Display();
}

void DataFoundPopupDisplay::ShowCover(const std::string& png) {
    if (!previewImage)
        return;
    try {
        Engine::Picture picture = Engine::Picture::ReadPngBytes(png);
        // The size is read before the picture is moved into the sprite.
        const Engine::Vec2 size{static_cast<float>(picture.width), static_cast<float>(picture.height)};
        cover = Engine::Sprite::FromPicture(std::move(picture), size);
    } catch (const std::exception& failure) {
        // Bytes that are not a readable picture are treated like a cover that never came.
        Engine::Log::Warning(std::string("The cover does not read: ") + failure.what());
        return ShowNoCover();
    }
    Reveal(*cover);
}

void DataFoundPopupDisplay::ShowNoCover() {
    if (!previewImage || !missingCover) {
        if (loadingEffect)
            loadingEffect->SetActive(false);
        return;
    }
    Reveal(*missingCover);
}

// Expects previewImage to be set; both callers test it first.
void DataFoundPopupDisplay::Reveal(Engine::Sprite& sprite) {
    previewImage->sprite = sprite;
    previewImage->preserveAspect = true;
    // A visible image starts its fade from 0. A hidden one is made opaque at once and enters the
    // timer at kFade, so only the wait before the loading effect goes is left.
    if (previewImage->GetNode().IsActiveInScene()) {
        fading = 0;
    } else {
        SetAlpha(1);
        fading = kFade;
    }
}

// The timer covers two stretches of kFade. In the first the alpha rises, reaching 0.5 at half of
// kFade; in the second it is held at 1 while the loading effect stays on beneath. At the end the
// timer returns to -1.
void DataFoundPopupDisplay::EachFrame() {
    if (fading < 0)
        return;
    fading += Engine::Time::Delta();
    SetAlpha(std::min(1.0F, fading / kFade));
    if (fading >= 2 * kFade) {
        fading = -1;
        if (loadingEffect)
            loadingEffect->SetActive(false);
    }
}

// Starts on the question, even if the popup was last closed on a confirming page.
void DataFoundPopupDisplay::OnDisplay() {
    if (request)
        request->Set();
}

void DataFoundPopupDisplay::ShowHoldings(const SaveHoldings& cloud, const SaveHoldings& local) {
    // The phrase gets its values in a fixed order: level, coins, time last played. Translations
    // have to keep to these positions.
    const auto describe = [](const std::string& phrase, const SaveHoldings& holdings) {
        return Redadaz::Combiner::Combine(
            phrase, std::vector<std::string>{Core::Comma(holdings.level), Core::Comma(holdings.coins),
                                             holdings.PlayedAtText()});
    };
    if (cloudHoldsText)
        cloudHoldsText->SetText(describe(cloudHolds, cloud));
    if (localHoldsText)
        localHoldsText->SetText(describe(localHolds, local));
}

// Changes only the page; no save is touched before the confirming tap.
void DataFoundPopupDisplay::OnTapLoadOld() {
    if (loadOldConfirm)
        loadOldConfirm->GoTo();
}

void DataFoundPopupDisplay::OnTapKeepNew() {
    if (keepNewConfirm)
        keepNewConfirm->GoTo();
}

// Goes back to the question and leaves the popup open with both actions still in place.
void DataFoundPopupDisplay::OnTapCancel() {
    if (request)
        request->GoTo();
}

void DataFoundPopupDisplay::OnTapConfirmOld() {
    // Runs a copy, so the function stays alive even if it leads to another Show that replaces the
    // stored action. An empty action is skipped and the popup still closes.
    if (const Action action = loadOldAction)
        action();
    Close();
}

void DataFoundPopupDisplay::OnTapConfirmNew() {
    // Copied for the same reason as in OnTapConfirmOld.
    if (const Action action = keepNewAction)
        action();
    Close();
}

void DataFoundPopupDisplay::Recived(const std::string& condition, const std::string& stackTrace, int /*type*/) {
    Engine::Log::Info(condition + ":   " + stackTrace);
}
