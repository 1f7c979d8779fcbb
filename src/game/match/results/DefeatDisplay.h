#pragma once

#include "foundation/audio/Noise.h"
#include "match/board/GameModeManager.h"

namespace Engine {
class Clip;
class RichText;
}  // namespace Engine

namespace Tamsel {
class Animatable;
}

class TicketManager;

/// The panel of the loss page. It plays the defeat, and then shows the ticket count dropping if the game cost one.
class DefeatDisplay : public Engine::Component, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<DefeatDisplay>& type);

    Tamsel::Callback DisplayDefeat(const std::string& gameId, Engine::Ref<TicketManager> ticketManager);
    Tamsel::Callback DisplayLoseLife(const std::string& gameId, const TicketManager& ticketManager);

private:
    void WhenEnabled() override;
    void WhenStarted() override;
    void OnGameModeStart(GameMode& /*gameMode*/) override { displayed = false; }
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {}
    Tamsel::Animatable& Panel() const;

    Engine::Ref<Engine::Clip> defeat;
    /// The count drops at its first event.
    Engine::Ref<Engine::Clip> loseLife;
    /// With the drop of the count.
    Brumo::Noise loseTicketNoise;
    Engine::Ref<Engine::RichText> ticketAmount;
    Engine::Ref<Engine::RichText> ticketCost;
    bool displayed = false;
};
