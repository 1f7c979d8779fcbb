#pragma once

#include <vector>

#include "economy/shop/StockDisplay.h"
#include "economy/shop/WarePreviewDisplay.h"
#include "engine/content/Asset.h"

class Ball;

/// A worn stone's button in the wardrobe's row: the stone inside it, and a tap shows that stone in the orbit.
class EquippedBallPreview : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<EquippedBallPreview>& type);

    void ShowWare(Mercantile::Ware& shown);
    void OnTapEquippedBallPreview();

    Engine::Ref<Mercantile::Ware> GetWare() const { return ware; }
    Engine::Ref<Ball> GetBall() const { return equippedBallPreviewBall; }

private:
    Engine::Ref<Mercantile::Ware> ware;
    Engine::Ref<Ball> equippedBallPreviewBall;
};

/// Shows a stone in the spots that orbit the avatar, and the stones that the player wears as a row of buttons, the one
/// shown among them lit.
class BallPreviewDisplay : public WarePreviewDisplay, public StockDisplay::InventoryListener {
public:
    static void Describe(Engine::TypeBuilder<BallPreviewDisplay>& type);

    void ShowWare(Mercantile::Ware& shown) override;
    void UpdateEquipChange() override;
    bool CanShowWare(const Mercantile::Ware& shown) const override;
    void OnInventory() override { UpdateEquipChange(); }

    /// Puts an instance of the stone in every spot, unless it is there already.
    void ShowBall(Ball& ball);

    Engine::Ref<Mercantile::Ware> GetWare() const { return ware; }
    const std::vector<Engine::Ref<EquippedBallPreview>>& EquippedBallPreviews() const { return equippedBallPreviews; }

private:
    void WhenEnabled() override;
    void WhenDisabled() override;
    void EachFrame() override;

    StockDisplay* Shelf();
    /// Each orbit starts at its own point of its clip, so the stones do not move as one.
    Engine::Routine SpreadOrbits();

    Engine::Ref<StockDisplay> stockDisplay;
    Engine::Ref<Engine::Node> balls;
    Engine::Ref<Engine::Node> rotator;
    Engine::Ref<Engine::Node> equippedBallsLayout;
    Engine::Ref<EquippedBallPreview> equippedBallPreview;
    std::vector<Engine::Ref<EquippedBallPreview>> equippedBallPreviews;
    Engine::Ref<Ball> previewBall;
    Engine::Ref<Mercantile::Ware> ware;
};

/// A set of stone types to draw from.
class BallProfile : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<BallProfile>& type);

    /// Throws when the index is outside the set.
    Engine::Ref<Ball> GetBall(int index) const;
    /// Any of them, each as likely; none from an empty set.
    Engine::Ref<Ball> GetBall() const;

    std::vector<Engine::Ref<Ball>> balls;
};
