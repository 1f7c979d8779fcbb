/*
 * Shows the progress of round-based duels: the round's name, each side's score and the panel
 * between rounds. Each display registers for game modes when it starts, and takes its figures from
 * the board's RoundBoardManager, which also calls back when a round is won or the next one begins.
 * RoundOverDisplay relies on the manager having counted the finished round before it calls
 * OnProceedToRound.
 */
#include "game/match/hud/RoundDisplays.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/Profile.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Page.h"
#include "ui/framework/PopupBook.h"

using Engine::Ref;

namespace {

void WriteScore(const Tamsel::Animatable& holder, int score) {
    // OnProceedToRound writes the scores before it switches the panel on, so the search must also
    // find a text that is inactive.
    holder.GetNode().FindBelow<Engine::RichText>(Engine::Include::Inactive)->SetText(std::to_string(score));
}

}  // namespace

ULVARO_REGISTER(RoundsDisplay);

void RoundsDisplay::Describe(Engine::TypeBuilder<RoundsDisplay>& type) {
    type.Field("roundsText", &RoundsDisplay::roundsText);
}

void RoundsDisplay::WhenStarted() {
    // No tag is given, unlike in the other two displays, because this one must also hear of games
    // without rounds in order to hide its book.
    GameModeManager::Instance()->AddGameModeListener<Duel>(this);
}

void RoundsDisplay::OnGameModeStart(GameMode& gameMode) {
    Tamsel::PopupBook& book = *GetNode().Find<Tamsel::PopupBook>();
    gameMode.HasGameTag(GameTag::RoundBased) ? book.Popup() : book.Hide();
    rounds = gameMode.board->roundBoardManager;
    rounds->AddProceedToRoundListener(this);
    // Fills in the text at once, without waiting for the first change of round. The argument is
    // ignored, as the name comes from the manager.
    OnProceedToRound(0);
}

void RoundsDisplay::OnProceedToRound(int /*round*/) {
    roundsText->SetText(rounds->GetCurrentRoundText());
}

ULVARO_REGISTER(RoundsPlayerDisplay);

void RoundsPlayerDisplay::Describe(Engine::TypeBuilder<RoundsPlayerDisplay>& type) {
    type.Field("playerChallengeName", &RoundsPlayerDisplay::playerChallengeName, Redadaz::TranslateField{})
        .Field("player", &RoundsPlayerDisplay::player)
        .Field("playerName", &RoundsPlayerDisplay::playerName)
        .Field("playerRoundsScore", &RoundsPlayerDisplay::playerRoundsScore)
        .Field("playerRoundsScoreChanged", &RoundsPlayerDisplay::playerRoundsScoreChanged);
}

void RoundsPlayerDisplay::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::RoundBased);
    player->board->roundBoardManager->AddPlayerRoundWonListener(this);
    // The board and its game mode must be set by now, because DisplayPlayer reads both.
    DisplayPlayer();
}

void RoundsPlayerDisplay::OnPlayerRoundWon(Player& winner, int roundScore) {
    // The callback names the winner of the round, so the display of the other side keeps its
    // number.
    if (player == &winner) {
        DisplayRoundScore(roundScore);
    }
}

void RoundsPlayerDisplay::DisplayPlayer() const {
    // Outside challenge games the name text is left as it was.
    if (player->board->gameMode->HasGameTag(GameTag::Challenge)) {
        playerName->SetText(GetChallengeName(player->controller->profile));
    }
    // A new game has no rounds behind it, whether or not the round manager has heard of its start yet.
    const RoundBoardManager& rounds = *player->board->roundBoardManager;
    DisplayRoundScore(rounds.currentRound > 0 ? rounds.GetPlayerRoundScore(*player) : 0);
}

// A name of the profile's own comes first, then playerChallengeName for the local player. Any
// other profile gets an empty name.
std::string RoundsPlayerDisplay::GetChallengeName(Ref<Profile> profile) const {
    if (const auto challenger = profile.As<NamedChallenger>()) {
        return challenger->ChallengerName();
    }
    return profile && profile->IsLocalPlayer() ? playerChallengeName : "";
}

void RoundsPlayerDisplay::DisplayRoundScore(int score) const {
    playerRoundsScore->SetText(std::to_string(score));
    // The animation is optional. It plays whenever the score is written, which includes the first
    // filling by DisplayPlayer.
    if (playerRoundsScoreChanged) {
        playerRoundsScoreChanged->Play();
    }
}

ULVARO_REGISTER(RoundOverDisplay);

void RoundOverDisplay::Describe(Engine::TypeBuilder<RoundOverDisplay>& type) {
    type.Field("effect", &RoundOverDisplay::effect)
        .Field("roundAnimatable", &RoundOverDisplay::roundAnimatable)
        .Field("roundText", &RoundOverDisplay::roundText)
        .Field("nextRoundText", &RoundOverDisplay::nextRoundText)
        .Field("panel", &RoundOverDisplay::panel)
        .Field("roundChange", &RoundOverDisplay::roundChange)
        .Field("playerRoundScore", &RoundOverDisplay::playerRoundScore)
        .Field("opponentRoundScore", &RoundOverDisplay::opponentRoundScore);
}

void RoundOverDisplay::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::RoundBased);
}

void RoundOverDisplay::OnGameModeStart(GameMode& gameMode) {
    // Kept for the later callbacks, which are given no board.
    board = gameMode.board;
    board->roundBoardManager->AddProceedToRoundListener(this);
}

void RoundOverDisplay::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    board->roundBoardManager->RemoveProceedToRoundListener(this);
}

void RoundOverDisplay::OnProceedToRound(int /*round*/) {
    const RoundBoardManager& rounds = *board->roundBoardManager;
    roundText->SetText(rounds.GetPreviousRoundText());
    nextRoundText->SetText(rounds.GetCurrentRoundText());
    for (const Ref<Player>& side : board->players) {
        // The manager's scores already include the round just won, so the winner's is shown one
        // lower at first. If the winner now has 2 and the other side 1, the panel opens with 1 and
        // 1, and DisplayRoundIncrement then raises the winner to 2.
        const int before = rounds.GetPlayerRoundScore(*side) - (side == &rounds.GetPreviousRoundWinner() ? 1 : 0);
        WriteScore(side->IsPlayerControlled() ? *playerRoundScore : *opponentRoundScore, before);
    }

    panel->SetActive(true);
    roundAnimatable->Play().At(0).Then(*this, [this] { DisplayRoundIncrement(); }).At(1).Then(*this, [this] {
        roundChange->GoTo();
    });
    // Takes the panel away again through the effect's callback, which leaves it hidden until the
    // next change of round.
    effect->Show().Then(*this, [this] { panel->SetActive(false); });
}

void RoundOverDisplay::DisplayRoundIncrement() {
    const Player& winner = board->roundBoardManager->GetPreviousRoundWinner();
    const int score = board->roundBoardManager->GetPlayerRoundScore(winner);
    const Ref<Tamsel::Animatable> holder = winner.IsPlayerControlled() ? playerRoundScore : opponentRoundScore;
    // The new number is written from within the holder's own animation, so that it changes
    // together with the movement. The lambda holds copies of the reference and the score, since
    // both locals are gone by the time it runs.
    holder->Play().At(0).Then(*holder, [holder, score] { WriteScore(*holder, score); });
}
