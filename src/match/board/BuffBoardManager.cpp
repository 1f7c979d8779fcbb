/*
 * Brings the buffs of each side's stones to life when a duel with buffs starts, and destroys them
 * on recycling. Each live buff is a copy that keeps a link to its template, and that link is how
 * the stones that carry it are found and lit.
 */
#include "match/board/BuffBoardManager.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/SideLoadout.h"
#include "match/board/SlotPopulator.h"

using Engine::Ref;

ULVARO_REGISTER(BuffBoardManager);

void BuffBoardManager::Describe(Engine::TypeBuilder<BuffBoardManager>& /*type*/) {}

void BuffBoardManager::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Buffs);
}

void BuffBoardManager::OnGameModeStart(GameMode& gameMode) {
    for (const Ref<Player>& player : gameMode.board->players) {
        const Loadout* const loadout = LoadoutOf(*player);
        if (loadout == nullptr) {
            continue;
        }
        for (const Ref<Ball>& stone : loadout->NonNullBalls()) {
            // Repeats are not filtered out: a buff that two stones carry is started twice.
            for (const Ref<PlayerBuff>& buff : stone->buffs) {
                ActivateBuffForPlayer(*player, *buff);
            }
        }
    }
}

void BuffBoardManager::ActivateBuffForPlayer(Player& player, PlayerBuff& templateObject) {
    const Ref<PlayerBuff> buff = Engine::Instantiate(templateObject, GetNode());
    buffInstances.push_back(buff);
    // The link and the listener are set before activation, because OnBuffActivated finds the
    // stones to light by this link.
    buff->templateObject = templateObject;
    buff->AddBuffActivatedListener(this);
    buff->ActivateBuffForPlayer(player);
}

std::vector<Ref<PlayerBuff>> BuffBoardManager::GetBuffInstances(const PlayerBuff& templateObject) const {
    std::vector<Ref<PlayerBuff>> found = buffInstances;
    std::erase_if(found, [&](const Ref<PlayerBuff>& buff) { return buff->templateObject != &templateObject; });
    return found;
}

std::vector<Ref<Ball>> BuffBoardManager::GetPlayerBallsWithBuff(const PlayerBuff& playerBuff) {
    std::vector<Ref<Ball>> stones = playerBuff.buffedPlayer->GetNode().FindAllBelow<Ball>();
    // Stones list templates, not live copies, so the buff's template is what is compared.
    std::erase_if(stones,
                  [&](Ref<Ball> stone) { return std::ranges::count(stone->buffs, playerBuff.templateObject) == 0; });
    return stones;
}

bool BuffBoardManager::IsBallTypeAvailableForPlayer(const Player& player, const Ball& ball) {
    const Loadout* const loadout = LoadoutOf(player);
    // Compares addresses: the stone must be the very object in the loadout, and a copy made from
    // it does not count.
    return loadout != nullptr && std::count(loadout->balls.begin(), loadout->balls.end(), &ball) > 0;
}

void BuffBoardManager::ConvertBallToTypeAvailableForPlayer(const Player& player, Ball& ball) {
    // Replaces the stone without asking whether its type is available already.
    player.slotPopulator->ReplaceBall(ball, player.slotPopulator->GetRandomBall(player.controller->profile));
}

void BuffBoardManager::OnBuffActivated(PlayerBuff& playerBuff) {
    std::ranges::for_each(GetPlayerBallsWithBuff(playerBuff), &Ball::HightlightBall);
}

void BuffBoardManager::OnBuffActivationComplete(PlayerBuff& playerBuff) {
    std::ranges::for_each(GetPlayerBallsWithBuff(playerBuff), &Ball::UnHighlightBall);
}

void BuffBoardManager::OnRecycle() {
    // The list is emptied before the first buff is destroyed, so code that runs during the
    // destruction finds no dying buffs in it.
    for (const Ref<PlayerBuff>& buff : std::exchange(buffInstances, {})) {
        Engine::DestroyNow(buff->GetNode());
    }
}

ULVARO_REGISTER(BuffRule);

void BuffRule::Describe(Engine::TypeBuilder<BuffRule>& /*type*/) {}
