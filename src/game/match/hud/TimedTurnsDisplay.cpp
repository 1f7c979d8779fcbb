/*
 * Runs the turn timer's display: text, fills, colours and ticking. A game start connects it to the
 * board's TimedTurnsManager, whose callbacks then drive it. OnTimedTurnStart sets the total time
 * and the first colour, and each update turns the time left into a ratio that CheckThresholds uses
 * to move through the colour steps. Only the human's turns use those steps; the opponent's keep
 * one colour.
 */
#include "game/match/hud/TimedTurnsDisplay.h"

#include <cmath>
#include <utility>

#include "engine/animation/Clip.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "game/match/hud/IgnoredTurnsDisplay.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/PopupBook.h"

void TimedTurnsDisplay::ThresholdColor::Describe(Engine::TypeBuilder<ThresholdColor>& type) {
    type.Field("threshold", &ThresholdColor::threshold)
        .Field("color", &ThresholdColor::color)
        .Field("clip", &ThresholdColor::clip);
}

ULVARO_REGISTER(TimedTurnsDisplay);

void TimedTurnsDisplay::Describe(Engine::TypeBuilder<TimedTurnsDisplay>& type) {
    type.Field("crossFadeDuration", &TimedTurnsDisplay::crossFadeDuration)
        .Field("multiplier", &TimedTurnsDisplay::multiplier)
        .Field("opponentColor", &TimedTurnsDisplay::opponentColor)
        .Field("thresholds", &TimedTurnsDisplay::thresholds)
        .Field("opponentMaterial", &TimedTurnsDisplay::opponentMaterial)
        .Field("playerMaterial", &TimedTurnsDisplay::playerMaterial)
        .Field("animatable", &TimedTurnsDisplay::animatable)
        .Field("counterFills", &TimedTurnsDisplay::counterFills)
        .Field("counterText", &TimedTurnsDisplay::counterText)
        .Field("coloredImages", &TimedTurnsDisplay::coloredImages)
        .Field("multipliedImages", &TimedTurnsDisplay::multipliedImages)
        .Field("playerIgnoredTurnsDisplay", &TimedTurnsDisplay::playerIgnoredTurnsDisplay)
        .Field("tickNoise", &TimedTurnsDisplay::tickNoise);
}

void TimedTurnsDisplay::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::TimedTurns);
    for (const auto* images : {&coloredImages, &multipliedImages}) {
        for (const auto& image : *images) {
            // Clears any tint the image was set up with but keeps its alpha.
            image->color = Engine::kWhite.WithAlpha(image->color.a);
        }
    }
}

void TimedTurnsDisplay::OnGameModeStart(GameMode& gameMode) {
    timedTurns = gameMode.board->timedTurnsManager;
    timedTurns->AddTimedTurnListener(this);
    // The row needs its full number of bars before OnTimedTurnComplete reports how many are left.
    playerIgnoredTurnsDisplay->SetTurnsAmount(timedTurns->maxIgnoredTurns);
}

void TimedTurnsDisplay::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    GetNode().Find<Tamsel::PopupBook>()->Hide();
    timedTurns->RemoveTimedTurnListener(this);
}

void TimedTurnsDisplay::OnTimedTurnStart(Player& player) {
    GetNode().Find<Tamsel::PopupBook>()->Popup();
    // The divisor for every ratio of this turn, so it must be set before the first update and must
    // not be zero.
    totalTime = timedTurns->timePerTurn;
    animatable->Stop();
    useThresholds = player.IsPlayerControlled();
    thresholdIndex = 0;
    // The list needs at least one entry on the human's turn, as at() throws on an empty one.
    SetColor(useThresholds ? thresholds.at(0).color : opponentColor);
    CheckThresholds(1);
    counterText->material = useThresholds ? playerMaterial : opponentMaterial;
}

void TimedTurnsDisplay::OnTimedTurnUpdate(float timeRemaining) {
    counterText->SetText(Engine::Format("{:.1f}", timeRemaining));
    for (const auto& fill : counterFills) {
        fill->SetFillAmount(timeRemaining / totalTime);
    }
    // Comes before the tick test, which reads the index that this call may raise.
    CheckThresholds(timeRemaining / totalTime);
    // Rounding up makes the number change as a whole second is reached: 3.2 gives 4, and 3.0 gives
    // 3.
    const int seconds = static_cast<int>(std::ceil(timeRemaining));
    // The exchange stands first so that the second is remembered even when no tick is due. A tick
    // needs a new second above 0 on the human's turn, with the last colour step reached.
    if (std::exchange(secondsShown, seconds) != seconds && seconds > 0 && useThresholds &&
        thresholdIndex + 1 == thresholds.size()) {
        tickNoise.Play();
    }
}

void TimedTurnsDisplay::CheckThresholds(float ratio) {
    // Only the next step is compared, so thresholds must run from high to low. Adding 1 to the
    // index, and not taking 1 from the size, avoids unsigned wrap-around on an empty list.
    if (!useThresholds || thresholdIndex + 1 >= thresholds.size() ||
        ratio >= thresholds[thresholdIndex + 1].threshold) {
        return;
    }
    // One call moves at most one step. With thresholds 1, 0.5 and 0.25, a jump to a ratio of 0.2
    // gives the second colour now and the third on the next update.
    const ThresholdColor& step = thresholds[++thresholdIndex];
    SetColor(step.color);
    if (step.clip) {
        animatable->Play(step.clip);
    } else {
        // A step without a clip must also end the clip of the step before it.
        animatable->Stop();
    }
}

void TimedTurnsDisplay::SetColor(Engine::Color color) {
    // The flag is false until the first call, so the first colour is set with no fade and later
    // ones take crossFadeDuration.
    const float duration = std::exchange(firstChange, true) ? crossFadeDuration : 0;
    for (const auto& image : coloredImages) {
        image->FadeColor(color, duration);
    }
    for (const auto& image : multipliedImages) {
        image->FadeColor(color * multiplier, duration);
    }
}

void TimedTurnsDisplay::OnTimedTurnComplete(Player& /*player*/) {
    Engine::Log::Info(Engine::Format("Ignored turns remaining: {}", timedTurns->GetIgnoredTurnsRemaining()));
    playerIgnoredTurnsDisplay->DisplayRemainingTurns(timedTurns->GetIgnoredTurnsRemaining());
}

void TimedTurnsDisplay::OnRecycle() {
    // Stays above zero, so that a ratio worked out before the next turn start does not divide by
    // zero.
    totalTime = 1;
    useThresholds = true;
    thresholdIndex = 0;
}
