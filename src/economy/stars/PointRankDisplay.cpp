/*
 * Turns a gain of rank points into a text, a burst of particles and a smooth climb of the bars. A
 * gain enters through `AddPoints`, which aims the approacher at the board's total; the fixed step
 * then moves the approacher, and its updates redraw the bars and start the rank markers. A marker
 * that has finished playing looks for a bar to complete. The bars follow the approacher's smoothed
 * value while the markers compare with the board's total, so a marker can start before its bar has
 * climbed to it.
 */
#include "economy/stars/PointRankDisplay.h"

#include "economy/stars/PointRankLevelDisplay.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Slider.h"
#include "foundation/core/Numbers.h"
#include "match/board/Board.h"
#include "match/board/GameMode.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"
#include "ui/framework/TrailTarget.h"

namespace {

/// The width of a source that the burst's shape fits as it is.
constexpr float kBurstWidth = 80;
/// The emission rates from which a burst sounds bigger.
constexpr float kMediumBurst = 300;
constexpr float kLargeBurst = 1000;
constexpr float kPitchVariation = 0.05f;

}  // namespace

ULVARO_REGISTER(PointRankDisplay);

void PointRankDisplay::Describe(Engine::TypeBuilder<PointRankDisplay>& type) {
    type.Field("pointRankLevels", &PointRankDisplay::pointRankLevels)
        .Field("pointEffectMultiplier", &PointRankDisplay::pointEffectMultiplier)
        .Field("pointEffect", &PointRankDisplay::pointEffect)
        .Field("pointSpawnSmall", &PointRankDisplay::pointSpawnSmall)
        .Field("pointSpawnMedium", &PointRankDisplay::pointSpawnMedium)
        .Field("pointSpawnLarge", &PointRankDisplay::pointSpawnLarge)
        .Field("approacher", &PointRankDisplay::approacher)
        .Method("AddPoints", &PointRankDisplay::AddPoints, Zekko::TestHookAttribute{"Add Points", false, {}});
}

void PointRankDisplay::WhenStarted() {
    approacher.FloatValueUpdated.Add(*this, [this](float) {
        DisplaySliders();
        DisplayThresholds();
    });
    OnRecycle();
    GameModeManager::Instance()->AddGameModeListener(this);
}

// The running sum goes too, or the first gain of the next game would be added to the last one's
// text. The points behind the markers stay until the next game start replaces them.
void PointRankDisplay::OnRecycle() {
    approacher.Clear();
    showingAddition = 0;
    for (const auto& level : pointRankLevels) {
        level->ResetDisplay();
    }
}

// The manager belongs to the board of the game that starts, so the listener and the points behind
// the markers are set up anew for it.
void PointRankDisplay::OnGameModeStart(GameMode& gameMode) {
    pointRankBoardManager = gameMode.board->pointRankBoardManager;
    pointRankBoardManager->AddPointRankAddedListener(this);
    for (const auto& level : pointRankLevels) {
        level->Initialize(*pointRankBoardManager);
    }
}

// Relies on the bars lying lowest first, and on there being at least one. With bars that end at
// 100 and 250, 100 points still belong to the first, 101 to the second, and 300, past them all, to
// the last.
PointRankLevelDisplay& PointRankDisplay::CurrentPointRankLevel() const {
    const auto level = std::ranges::find_if(pointRankLevels, [&](auto& each) { return each->Threshold() >= Points(); });
    return *(level != pointRankLevels.end() ? *level : pointRankLevels.back());
}

void PointRankDisplay::AddPoints(float amount, Engine::Ref<Engine::Rect> source) {
    // Only a test hook can ask before the first game has started.
    if (!pointRankBoardManager) {
        throw std::logic_error("There are no points to show before a game starts");
    }
    // The total already contains the gain, so adding `amount` here would count it twice.
    approacher.Approach(Points());
    showingAddition += amount;
    const PointRankLevelDisplay& level = CurrentPointRankLevel();
    level.additionText->SetText("+" + Translate::Get(static_cast<double>(showingAddition)));
    // A gain of nothing leaves "+0" in the text, with neither animation nor burst.
    if (showingAddition == 0) {
        return;
    }
    // The sum is cleared only if it has not grown since this animation began. After gains of 50
    // and 30 the text reads "+80"; a callback that remembers 50 leaves the sum alone, and the one
    // that remembers 80 clears it.
    level.additionAnimatable->Play().Then(*this, [this, written = showingAddition] {
        if (showingAddition == written) {
            showingAddition = 0;
        }
    });
    if (source) {
        DisplayPointEffect(amount, *source);
    }
}

// One effect serves all gains, so its target, rate, width and colours are set again each time,
// before it is shown.
void PointRankDisplay::DisplayPointEffect(float amount, const Engine::Rect& source) {
    const PointRankLevelDisplay& level = CurrentPointRankLevel();
    pointEffect->GetNode().Find<Tamsel::TrailTarget>()->SetTarget(level.slider->handle->GetNode());

    auto& particles = *pointEffect->GetNode().FindBelow<Engine::ParticleSystem>();
    // A negative amount would give a negative rate; it is held at 0, which falls to the small
    // sound.
    particles.emissionRate = std::max(0.0f, pointEffectMultiplier * amount);
    // A source 160 wide stretches the burst to twice its shape.
    particles.shapeScale.x = source.Size().x / kBurstWidth;
    for (Engine::Color& color : particles.startColor.colors) {
        // The bar gives the colour, but each entry keeps its own alpha.
        color = level.particles.WithAlpha(color.a);
    }

    // With the default multiplier of 10, a gain of 29 gives a rate of 290 and the small sound, 30
    // gives 300 and the medium one, and 100 gives 1000 and the large one.
    Brumo::Noise& noise = particles.emissionRate < kMediumBurst  ? pointSpawnSmall
                          : particles.emissionRate < kLargeBurst ? pointSpawnMedium
                                                                 : pointSpawnLarge;
    noise.RandomizePitch(kPitchVariation);
    noise.Play();
    pointEffect->ShowAndDieAt(source.GetNode().Position());
}

void PointRankDisplay::DisplaySliders() const {
    float start = 0;
    for (const auto& level : pointRankLevels) {
        // A bar spans from the end of the one before it to its own end. With ends at 100 and 250,
        // a shown value of 175 puts the second bar at 75 / 150, or half.
        level->slider->SetValue(Engine::InverseLerp(start, level->Threshold(), approacher.displayValue));
        start = level->Threshold();
    }
}

void PointRankDisplay::DisplayThresholds() {
    for (const auto& level : pointRankLevels) {
        for (auto& marker : level->thresholds) {
            if (!marker.isShown && marker.points <= Points()) {
                marker.isShown = true;
                marker.thresholdMarker->Play().Then(*this, [this] { DisplayPointRankLevelCompleted(); });
                // One marker starts per update, so ranks reached by a single gain start one after
                // another on the updates that follow. The flag is set before playing, or the next
                // update would start the same marker again.
                return;
            }
        }
    }
}

// Completes at most one bar per finished marker: the first whose end is reached and that is not
// flagged yet. A marker in the middle of a bar may find none.
void PointRankDisplay::DisplayPointRankLevelCompleted() {
    Engine::Ref<PointRankLevelDisplay> before;
    for (const auto& level : pointRankLevels) {
        if (!level->isCompletionShown && level->Threshold() <= Points()) {
            level->isCompletionShown = true;
            const auto changed =
                level->toNextLevelAnimatable ? level->toNextLevelAnimatable->Play() : Tamsel::Callback::Instant;
            // Completing the second bar hides the first, not itself, and only once the second's
            // animation has ended. The first bar has none before it to hide.
            if (before) {
                changed.Then(*before, [before] { before->GetNode().SetActive(false); });
            }
            return;
        }
        before = level;
    }
}
