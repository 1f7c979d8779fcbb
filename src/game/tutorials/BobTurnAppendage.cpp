#include "game/tutorials/BobTurnAppendage.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/match/hud/TurnDisplay.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(BobTurnAppendage);

void BobTurnAppendage::Describe(Engine::TypeBuilder<BobTurnAppendage>& type) {
    type.Field("interval", &BobTurnAppendage::interval).Field("bobTurnAnimation", &BobTurnAppendage::bobTurnAnimation);
}

void BobTurnAppendage::OnTutorialBegun() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
    GetBoard().turnManager->AddTurnListener(this);
    GetBoard().GetPlayerControlledPlayer()->AddActionInitiatedListener(this);
}

void BobTurnAppendage::OnTurn(Player& player) {
    playingBob.Stop();
    if (player.IsPlayerControlled()) {
        playingBob = StartRoutine(Bob());
    }
}

void BobTurnAppendage::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    playingBob.Stop();
    GameModeManager::Instance()->RemoveGameModeListener(this);
    GetBoard().turnManager->RemoveTurnListener(this);
    GetBoard().GetPlayerControlledPlayer()->RemoveActionInitiatedListener(this);
}

namespace {

/// The bob comes back every few seconds for as long as the human waits, so it is looping motion, which a game at rest
/// shows this many times a second.
constexpr float kBobPace = 10;

/// Counts a node as moved by looping motion for as long as it lives.
class LoopingWhile {
public:
    explicit LoopingWhile(Engine::Node& node) : node(node) { node.CountLoopingMover(true, kBobPace); }
    ~LoopingWhile() {
        if (Engine::Node* const moved = node.Get()) {
            moved->CountLoopingMover(false, kBobPace);
        }
    }
    LoopingWhile(const LoopingWhile&) = delete;
    LoopingWhile& operator=(const LoopingWhile&) = delete;

private:
    Engine::Ref<Engine::Node> node;
};

}  // namespace

Engine::Routine BobTurnAppendage::Bob() {
    const auto banner = GetBoard().gameMode->GetNode().FindBelow<TurnDisplay>()->yourTurn;
    while (true) {
        co_await Engine::Seconds(interval);
        // A halted game, such as one that is being won, waits for nobody.
        if (!GetBoard().turnManager->IsHalted()) {
            const LoopingWhile bobbing(banner->GetNode());
            banner->PlayForward(bobTurnAnimation);
            co_await Engine::Seconds(bobTurnAnimation->Length());
        }
    }
}
