/*
 * Lets developers set off single parts of the game by hand and see the result on screen or in the
 * log. Each component registers itself, and its `Describe` lists the fields that content fills and
 * the hooks that can be run. A hook that can't work without a reference fetches it through
 * `Needed`, which throws an error naming the component and the field; optional references are
 * tested where they are used. Some components also act on their own in `WhenStarted`.
 */
#include "qa/developer/DeveloperScripts.h"

#include <map>

#include "economy/boxes/GachaBox.h"
#include "economy/ranks/DuelRankDisplays.h"
#include "economy/ranks/RankChangeDisplay.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "foundation/core/DebugText.h"
#include "foundation/core/Numbers.h"
#include "foundation/core/StopWatch.h"
#include "foundation/core/Timer.h"
#include "foundation/localization/TranslateField.h"
#include "game/match/hud/powerups/DuelPlayerPowerupsDisplay.h"
#include "match/ai/AIController.h"
#include "match/board/Board.h"
#include "match/board/PlayerController.h"
#include "match/board/Powerup.h"
#include "online/plexo/PlexoManager.h"
#include "profile/persistence/PersistentItems.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Mover.h"

using namespace Engine;
using Zekko::TestHookAttribute;

namespace {

/// A hook that the authoring tools may run too.
TestHookAttribute EditorToo(std::optional<std::string> name = std::nullopt) {
    return {.name = std::move(name), .executeInEditor = true};
}

// Turns a reference into the object itself, or throws `std::logic_error` with a text such as
// "GachaTestScript has no gachaBox". `field` is the name used in content, which may differ from
// the member's: `sceneTemplate` is reported as "template".
template <class T>
T& Needed(const Ref<T>& reference, const Component& owner, std::string_view field) {
    if (!reference) {
        throw std::logic_error(Format("{} has no {}", owner.GetType().name, field));
    }
    return *reference;
}

}  // namespace

ULVARO_REGISTER(ExampleScript);

void ExampleScript::Describe(TypeBuilder<ExampleScript>& type) {
    // `testValue` is a plain field, while the other two carry a hook as well. A hook given a
    // `name` goes by that instead of the member's, so `RunFooBar` is offered as "Check Victory".
    type.Field("testValue", &ExampleScript::testValue)
        .Field("Design", &ExampleScript::Design, TestHookAttribute{})
        .Field("tDesignValue", &ExampleScript::tDesignValue, TestHookAttribute{.name = "Test Design Value"})
        .Method("Foobar", &ExampleScript::Foobar, TestHookAttribute{})
        .Method("RunFooBar", &ExampleScript::RunFooBar, TestHookAttribute{.name = "Check Victory"})
        .Method("HarmlessFooBar", &ExampleScript::HarmlessFooBar, EditorToo());
}

void ExampleScript::Foobar(const std::string& grown) {
    Log::Info(grown + " Foo Bar");
}

void ExampleScript::RunFooBar() {
    Log::Info("Run Foo Bar");
}

void ExampleScript::HarmlessFooBar() {
    Log::Info("Harmless Foo Bar Run");
}

ULVARO_REGISTER(EffectTestScript);

void EffectTestScript::Describe(TypeBuilder<EffectTestScript>& type) {
    type.Field("effect", &EffectTestScript::effect)
        .Method("PlayEffect", &EffectTestScript::PlayEffect, TestHookAttribute{});
}

// The reference is tested when the timer fires, not when it is set, so an effect assigned or
// removed during the wait is respected. A missing effect is passed over without an error, which
// matters because this also runs at every start.
void EffectTestScript::PlayEffect() {
    Core::Timer::Run(TiedTo(*this,
                            [this] {
                                if (effect) {
                                    effect->Show();
                                }
                            }),
                     1);
}

ULVARO_REGISTER(DuelRankTest);

void DuelRankTest::Describe(TypeBuilder<DuelRankTest>& type) {
    type.Field("duelRankDisplay", &DuelRankTest::duelRankDisplay)
        .Field("rankChangeDisplay", &DuelRankTest::rankChangeDisplay)
        .Method("ShowRank", &DuelRankTest::ShowRank, TestHookAttribute{.name = "Show Rank"})
        .Method("ShowRankChange", &DuelRankTest::ShowRankChange, TestHookAttribute{.name = "Change rank"});
}

void DuelRankTest::ShowRank(int rank) {
    // The required display is checked first, so without it the call throws before either display
    // has changed.
    Needed(duelRankDisplay, *this, "duelRankDisplay").Display(rank);
    if (rankChangeDisplay) {
        rankChangeDisplay->Display(rank);
    }
}

// Here `rankChangeDisplay` is required, unlike in `ShowRank`, and `duelRankDisplay` isn't touched.
void DuelRankTest::ShowRankChange(int from, int by) {
    Needed(rankChangeDisplay, *this, "rankChangeDisplay").ChangeRank(from, by);
}

ULVARO_REGISTER(GachaTestScript);

void GachaTestScript::Describe(TypeBuilder<GachaTestScript>& type) {
    type.Field("gachaBox", &GachaTestScript::gachaBox)
        .Method("DrawPrizes", &GachaTestScript::DrawPrizes, TestHookAttribute{});
}

void GachaTestScript::DrawPrizes() {
    std::vector<std::string> drawn;
    for (const RarePrize& prize : Needed(gachaBox, *this, "gachaBox").DrawPrizes()) {
        // An empty prize is logged as "null" rather than left out, so the list has one entry for
        // each prize drawn.
        drawn.push_back(prize ? prize.prize->ToString() : "null");
    }
    Core::Print(drawn);
}

ULVARO_REGISTER(InterceptTestScript);

void InterceptTestScript::Describe(TypeBuilder<InterceptTestScript>& type) {
    type.Base<Component>();
}

// The check has to stand first: once the call is taken over, `Foo` returns without logging its own
// line. That line is then reached through the interceptor, which calls `InvokeInterceptedMethod`.
void InterceptTestScript::Interceptee::Foo() {
    if (IsIntercepted(intercept)) {
        return;
    }
    Log::Info("Interceptee method called");
}

// The interception is stored in the interceptee before it is started, since the second line
// dereferences that optional. The interceptor keeps only a reference, so the interceptee must
// outlive it; `InterceptTestScript` declares the interceptee first and thereby destroys it last.
InterceptTestScript::Interceptor::Interceptor(Interceptee& interceptee) : interceptee(interceptee) {
    interceptee.intercept = Intercept<void()>::Method(interceptee, &Interceptee::Foo);
    interceptee.intercept->StartIntercepting(*this, &Interceptor::Foo);
}

void InterceptTestScript::Interceptor::Foo() {
    Log::Info("Interceptor method called");
    interceptee.intercept->InvokeInterceptedMethod();
}

// The first call logs only the interceptee's line. After the takeover, the same call logs the
// interceptor's line and then the interceptee's.
void InterceptTestScript::WhenStarted() {
    interceptee.Foo();
    // Built in place, because the constructor hands out `*this`: a copy or a move would leave the
    // interception bound to the old address.
    interceptor.emplace(interceptee);
    interceptee.Foo();
}

ULVARO_REGISTER(MoverTestScript);

void MoverTestScript::Describe(TypeBuilder<MoverTestScript>& type) {
    type.Field("target", &MoverTestScript::target)
        .Field("source", &MoverTestScript::source)
        .Field("mover", &MoverTestScript::mover)
        .Method("Move", &MoverTestScript::Move, TestHookAttribute{});
}

void MoverTestScript::Move() {
    Mover& moving = Needed(mover, *this, "mover");
    // The origin is set before the move, so that the mover sets out from `source` and not from
    // where it happens to stand. A missing `target` is noticed only after the origin has been set.
    moving.SetOrigin(Needed(source, *this, "source"), TransformState::FullAffect);
    moving.MoveTo(Needed(target, *this, "target"), TransformState::FullAffect);
}

ULVARO_REGISTER(MultiplayerTestScript);

void MultiplayerTestScript::Describe(TypeBuilder<MultiplayerTestScript>& type) {
    type.Field("player", &MultiplayerTestScript::player)
        .Field("persistentItems", &MultiplayerTestScript::persistentItems)
        .Method("CheckConversion", &MultiplayerTestScript::CheckConversion, TestHookAttribute{.name = "Convert"})
        .Method("Rand", &MultiplayerTestScript::Rand, EditorToo("Randomized"))
        .Method("ShowType", &MultiplayerTestScript::ShowType, EditorToo());
}

void MultiplayerTestScript::WhenStarted() {
    // With no connection manager at start, nothing is subscribed, and the connection's changes go
    // unlogged.
    if (const Ref<ConnectionManager> connection = ConnectionManager::Instance()) {
        connection->AddConnectionStateListener(this);
    }
}

void MultiplayerTestScript::OnAvailabilityChanged(ConnectionManager::Availability availability,
                                                  ConnectionManager::Availability /*previous*/) {
    // Any state other than `Available` is logged as "NotAvailable".
    Log::Info(availability == ConnectionManager::Availability::Available ? "Available" : "NotAvailable");
}

void MultiplayerTestScript::OnReachabilityChanged(int reachability, int /*previous*/) {
    Log::Info(std::to_string(reachability));
}

void MultiplayerTestScript::CheckConversion() {
    // The encoder gets its item table through a static call, so this must precede `Convert`, which
    // looks the wares up in it.
    SceneObjectEncoder::SetPersistentItems(persistentItems);
    const PlayerProfile& profile = Needed(player, *this, "player");
    // The cast only lifts the const that the local `profile` added; `player` refers to a profile
    // that may be changed.
    Core::Print(SceneObjectEncoder::Convert(const_cast<PlayerProfile&>(profile).CurrentLook().Inventory().wares));
}

void MultiplayerTestScript::Rand() {
    constexpr std::string_view kText = "abcdef";
    // Nothing here is random, whatever the hook's name: the last letter is 'f', 102 in ASCII, so
    // each run logs `Cycle(102, 3)`. The cast keeps the value from being negative where `char` is
    // signed.
    Log::Info(std::to_string(Core::Cycle(static_cast<unsigned char>(kText.back()), 3)));
}

namespace {

/// Whether a value-initialised `T` is an empty reference, then the type's name.
template <class T>
std::string DefaultAndType(std::string_view name) {
    bool isNull = false;
    // The comparison is compiled only for types that can be compared with `nullptr`; for others
    // the answer stays false. The name is passed in as text and not taken from `T`, so the two
    // must be kept in step by hand.
    if constexpr (requires(T value) { value == nullptr; }) {
        isNull = T{} == nullptr;
    }
    return Format("{} {}", isNull ? "True" : "False", name);
}

}  // namespace

// Neither a map nor a `bool` compares with `nullptr`, so both lines begin with "False".
void MultiplayerTestScript::ShowType() {
    PlexoManager::SavedRun([] {
        Log::Info(
            DefaultAndType<std::map<std::string, Ref<Object>>>("std::map<std::string, Engine::Ref<Engine::Object>>"));
    });
    PlexoManager::SavedRun([] { Log::Info(DefaultAndType<bool>("bool")); });
}

ULVARO_REGISTER(PowerupTestScript);

void PowerupTestScript::Describe(TypeBuilder<PowerupTestScript>& type) {
    type.Field("powerupsDisplay", &PowerupTestScript::powerupsDisplay)
        .Field("powerups", &PowerupTestScript::powerups)
        .Method("Show", &PowerupTestScript::Show, TestHookAttribute{});
}

void PowerupTestScript::Show() {
    // Only the display is required; an empty `powerups` list is handed on as it is.
    Needed(powerupsDisplay, *this, "powerupsDisplay").ShowPowerups(powerups);
}

ULVARO_REGISTER(TestConfigurable);

void TestConfigurable::Describe(TypeBuilder<TestConfigurable>& type) {
    type.Field("value", &TestConfigurable::value)
        .Field("intvalue", &TestConfigurable::intvalue)
        .Method("LoadPaths", &TestConfigurable::LoadPaths, EditorToo());
}

void TestConfigurable::WhenStarted() {
    // Read once, at the start, so a value that changes later isn't logged.
    Log::Info(std::to_string(intvalue.GetValue()));
}

void TestConfigurable::LoadPaths() {
    Core::StopWatch::Start();
    Core::StopWatch::Lap();
}

ULVARO_REGISTER(TestLanguage);

void TestLanguage::Describe(TypeBuilder<TestLanguage>& type) {
    // `template` is a reserved word in C++, so the member has to be called `sceneTemplate` while
    // content keeps the shorter name.
    type.Field("text", &TestLanguage::text)
        .Field("template", &TestLanguage::sceneTemplate)
        .Field("ike", &TestLanguage::ike)
        .Field("snike", &TestLanguage::snike)
        .Method("Template", &TestLanguage::Template, TestHookAttribute{})
        .Method("Read", &TestLanguage::Read, TestHookAttribute{});
}

void TestLanguage::Template() {
    // The instance is made before the search, so its own powerups are listed too.
    // `Include::Inactive` brings in those on inactive nodes, and what is logged is the name of the
    // node that holds each one.
    Instantiate(Needed(sceneTemplate, *this, "template"), GetNode());
    std::vector<std::string> names;
    for (const Ref<Powerup>& powerup : FindAllInScene<Powerup>(Include::Inactive)) {
        names.push_back(powerup->GetNode().Name());
    }
    Core::Print(names);
}

void TestLanguage::Read() {
    Needed(text, *this, "text").SetText(ike);
}

ULVARO_REGISTER(TestLanguageTemplate);

void TestLanguageTemplate::Describe(TypeBuilder<TestLanguageTemplate>& type) {
    // Marked with `TranslateField`, unlike `ike` and `snike` of `TestLanguage`, which are
    // described as plain strings.
    type.Field("loco", &TestLanguageTemplate::loco, Redadaz::TranslateField{});
}

ULVARO_REGISTER(TestNoise);

void TestNoise::Describe(TypeBuilder<TestNoise>& type) {
    type.Field("noise", &TestNoise::noise).Method("Play", &TestNoise::Play, TestHookAttribute{});
}

void TestNoise::Play() {
    // `noise` is held by value, so there is no reference to check first.
    noise.Play();
}

ULVARO_REGISTER(PageChangeTestScript);
ULVARO_REGISTER(PointRankTestScript);
ULVARO_REGISTER(AnalyticsTest);
ULVARO_REGISTER(MindBoardTest);

void PageChangeTestScript::Describe(TypeBuilder<PageChangeTestScript>& type) {
    type.Base<Component>();
}

void PointRankTestScript::Describe(TypeBuilder<PointRankTestScript>& type) {
    type.Base<Component>();
}

void AnalyticsTest::Describe(TypeBuilder<AnalyticsTest>& type) {
    type.Base<Component>();
}

void MindBoardTest::Describe(TypeBuilder<MindBoardTest>& type) {
    // Describes references but no hooks, as this class isn't `Testable`.
    type.Field("board", &MindBoardTest::board)
        .Field("aIController", &MindBoardTest::aIController)
        .Field("playerController", &MindBoardTest::playerController);
}
