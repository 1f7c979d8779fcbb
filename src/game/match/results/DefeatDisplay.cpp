/*
 * Plays the defeat clip and then, if the game cost a ticket, the clip in which the ticket count
 * drops. DisplayDefeat chains the two and returns a callback that completes after the second. It
 * also sets `displayed`, which the start of a game with the enclosing screen's tag clears; while
 * it is clear, enabling the panel rewinds it to the first frame of the defeat.
 */
#include "game/match/results/DefeatDisplay.h"

#include "economy/tickets/TicketManager.h"
#include "engine/base/Format.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "game/match/results/GameOverDisplay.h"
#include "ui/framework/Animatable.h"

using Tamsel::Callback;

ULVARO_REGISTER(DefeatDisplay);

void DefeatDisplay::Describe(Engine::TypeBuilder<DefeatDisplay>& type) {
    type.Field("defeat", &DefeatDisplay::defeat)
        .Field("loseLife", &DefeatDisplay::loseLife)
        .Field("loseTicketNoise", &DefeatDisplay::loseTicketNoise)
        .Field("ticketAmount", &DefeatDisplay::ticketAmount)
        .Field("ticketCost", &DefeatDisplay::ticketCost);
}

Callback DefeatDisplay::DisplayDefeat(const std::string& gameId, Engine::Ref<TicketManager> ticketManager) {
    Callback done;
    displayed = true;
    // The captures are by value, so gameId is a copy that outlives the caller's string while the
    // clip plays.
    Panel().Play(defeat).Then(*this, [=, this] { DisplayLoseLife(gameId, *ticketManager).Then(done.Caller()); });
    return done;
}

Callback DefeatDisplay::DisplayLoseLife(const std::string& gameId, const TicketManager& ticketManager) {
    if (!ticketManager.IsTicketConsumed(gameId)) {
        return Callback::Instant;
    }
    // The count no longer holds the price, so it is added back for the start: with 4 left and a
    // price of 1, the text reads 5, then 4.
    const int left = ticketManager.GetTickets().IntValue();
    const int price = ticketManager.TicketPrice().IntValue();
    ticketAmount->SetText(Core::Comma(left + price));
    ticketCost->SetText(Engine::Format("-{0}", price));
    return Panel().Play(loseLife).At(0).Then(*this, [this, left] {
        ticketAmount->SetText(Core::Comma(left));
        loseTicketNoise.Play();
    });
}

void DefeatDisplay::WhenEnabled() {
    if (!displayed) {
        Panel().SetFirstFrame(defeat);
    }
}

void DefeatDisplay::WhenStarted() {
    const GameTag tag = GetNode().FindAbove<GameOverDisplay>()->Tag();
    GameModeManager::Instance()->AddGameModeListener(this, tag);
}

Tamsel::Animatable& DefeatDisplay::Panel() const {
    return *GetNode().FindBelow<Tamsel::Animatable>();
}
