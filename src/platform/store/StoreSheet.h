#pragma once

#include "engine/scene/Component.h"
#include "engine/services/Billing.h"

namespace Engine {
class Label;
}

namespace Platform {

/// The test store's own sheet: it rises from the bottom over everything, names the product and its price, says
/// plainly that no money is charged, and lets the player pay with a test card, pay with one that is declined, or
/// cancel. The back key cancels. It holds the screen, as a phone's store sheet does, until it is answered.
class StoreSheet : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<StoreSheet>& type);

    void Ask(const Engine::StoreProduct& product);
    bool IsAsking() const { return asking; }

    void OnTapBuy();
    void OnTapCancel();
    void OnTapTestCard() { SelectCard(false); }
    void OnTapDecliningCard() { SelectCard(true); }

private:
    static constexpr float kSlideSeconds = 0.25f;

    void WhenCreated() override;
    void EachFrame() override;
    void SelectCard(bool decliningCard);
    void Answer(std::optional<Engine::PurchaseFailureReason> failure);

    /// The full-screen shade that takes every touch, and the sheet that slides over it.
    Engine::Ref<Engine::Node> backdrop;
    Engine::Ref<Engine::Node> sheet;
    Engine::Ref<Engine::Label> productTitle;
    Engine::Ref<Engine::Label> productPrice;
    Engine::Ref<Engine::Node> testCardMark;
    Engine::Ref<Engine::Node> decliningCardMark;

    bool asking = false;
    bool declining = false;
    /// From 0, below the screen, to 1, in place.
    float shown = 0;
    float restingY = 0;
};

}  // namespace Platform
