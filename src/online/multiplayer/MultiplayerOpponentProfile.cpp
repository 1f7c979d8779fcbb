/*
 * Turns an opponent's duel record into the objects that a match shows and plays with. BuildFrom
 * refills one profile for each opponent, and takes the look from LookOf, which works from the
 * record alone and needs no profile.
 */
#include "online/multiplayer/MultiplayerOpponentProfile.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/math/Color.h"
#include "engine/reflection/Reflect.h"
#include "goods/wallet/Ware.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"
#include "online/multiplayer/DuelPlayer.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/persistence/SceneObjectEncoder.h"

ULVARO_REGISTER(MultiplayerOpponentProfile);

void MultiplayerOpponentProfile::Describe(Engine::TypeBuilder<MultiplayerOpponentProfile>& type) {
    type.Field("avatarView", &MultiplayerOpponentProfile::avatarView);
}

void MultiplayerOpponentProfile::BuildFrom(const DuelPlayer& duelPlayer) {
    LookId = duelPlayer.Id;
    username = duelPlayer.username;
    balls.clear();
    // Balls are stored as wares. An entry that cannot be decoded, or whose ware holds no Ball, is
    // skipped, so the list has no null entries but may be shorter than the record's.
    for (const auto& ware : SceneObjectEncoder::Deconvert<Mercantile::Ware>(duelPlayer.balls)) {
        if (const auto ball = ware ? ware->GetContent<Ball>() : nullptr)
            balls.push_back(ball);
    }
    powerups.clear();
    for (const auto& powerup : SceneObjectEncoder::Deconvert<Powerup>(duelPlayer.powerups)) {
        if (powerup)
            powerups.push_back(powerup);
    }
    if (const auto backdrop = SceneObjectEncoder::Get<Backdrop>(duelPlayer.backdrop))
        avatarView.backdrop = backdrop;
    // Filled from the two lists just built, so it must come after both loops.
    loadout = Loadout();
    loadout.powerups = powerups;
    loadout.balls = balls;
    // Assigned, the look stays the object that the stage knows.
    look = LookOf(duelPlayer);
}

Look MultiplayerOpponentProfile::LookOf(const DuelPlayer& duelPlayer) {
    // A new look, without the colours of the last opponent.
    Look fresh;
    for (const auto& ware : SceneObjectEncoder::Deconvert<Mercantile::Ware>(duelPlayer.lookWares)) {
        if (ware)
            fresh.Inventory().AddWare(ware);
    }
    for (const auto& [name, value] : duelPlayer.traits) {
        // The record keeps colours without the leading "#", so "FF0000" is read as "#FF0000", red.
        // White stands in where the text cannot be read: the error is logged, the trait is still
        // set, and the remaining traits are read as usual.
        Engine::Color color{1, 1, 1, 1};
        try {
            color = Engine::Color::FromHex("#" + value);
        } catch (const std::invalid_argument&) {
            Engine::Log::Error("Failed to parse color " + name + " " + value);
        }
        Lum::TraitValue trait;
        trait.name = name;
        trait.color = color;
        fresh.SetTraitValue(trait);
    }
    return fresh;
}
