#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Tracked.h"
#include "engine/scene/Component.h"
#include "foundation/audio/Noise.h"
#include "foundation/configuration/ConfigurableValue.h"
#include "foundation/core/Testable.h"
#include "match/board/Intercept.h"
#include "online/multiplayer/ConnectionManager.h"

// Small components with which developers try out parts of the game from the QA overlay. Nothing in the game refers
// to them; the game scene keeps them under an inactive node, so that none acts until a developer switches it on.

namespace Engine {
class Label;
}
namespace Tamsel {
class Effect;
}
namespace Cassette {
class PersistentItems;
}
class AIController;
class Board;
class DuelRankDisplay;
class DuelPlayerPowerupsDisplay;
class GachaBox;
class Mover;
class PlayerController;
class PlayerProfile;
class Powerup;
class RankChangeDisplay;

/// The overlay's hooks of every kind, with test fields.
class ExampleScript : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<ExampleScript>& type);

    void Foobar(const std::string& grown);
    void RunFooBar();
    void HarmlessFooBar();

    bool testValue = false;
    int Design = 0;
    std::string tDesignValue;
};

/// Shows an effect a second after it starts, and again on demand.
class EffectTestScript : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<EffectTestScript>& type);

    void PlayEffect();

    Engine::Ref<Tamsel::Effect> effect;

private:
    void WhenStarted() override { PlayEffect(); }
};

/// Puts a rank on the duel rank displays.
class DuelRankTest : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<DuelRankTest>& type);

    void ShowRank(int rank);
    void ShowRankChange(int from, int by);

    Engine::Ref<DuelRankDisplay> duelRankDisplay;
    /// Optional for `ShowRank`.
    Engine::Ref<RankChangeDisplay> rankChangeDisplay;
};

/// Logs what one draw of a reward box gives.
class GachaTestScript : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<GachaTestScript>& type);

    void DrawPrizes();

    Engine::Ref<GachaBox> gachaBox;
};

/// Shows at its start how one object takes over another's method and still runs it.
class InterceptTestScript : public Engine::Component, public Zekko::Testable {
public:
    /// The object whose method is taken over.
    class Interceptee : public Engine::Tracked {
    public:
        void Foo();

        std::optional<Intercept<void()>> intercept;
    };

    /// Takes over the interceptee's `Foo`, and runs it after its own line.
    class Interceptor : public Engine::Tracked {
    public:
        explicit Interceptor(Interceptee& interceptee);

        void Foo();

    private:
        Interceptee& interceptee;
    };

    static void Describe(Engine::TypeBuilder<InterceptTestScript>& type);

    Interceptee interceptee;

private:
    void WhenStarted() override;

    std::optional<Interceptor> interceptor;
};

/// Moves a mover from one place to another, place, turn and size alike.
class MoverTestScript : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<MoverTestScript>& type);

    void Move();

    Engine::Ref<Engine::Node> target;
    Engine::Ref<Engine::Node> source;
    Engine::Ref<Mover> mover;
};

/// Logs the connection's changes, and tries the encodings that two devices exchange.
class MultiplayerTestScript : public Engine::Component,
                              public Zekko::Testable,
                              public ConnectionManager::ConnectionStateListener {
public:
    static void Describe(Engine::TypeBuilder<MultiplayerTestScript>& type);

    /// Logs the positions of the wares of the player's current look in the item table.
    void CheckConversion();
    void Rand();
    void ShowType();

    void OnAvailabilityChanged(ConnectionManager::Availability availability,
                               ConnectionManager::Availability previous) override;
    void OnReachabilityChanged(int reachability, int previous) override;

    Engine::Ref<PlayerProfile> player;
    Engine::Ref<Cassette::PersistentItems> persistentItems;

private:
    void WhenStarted() override;
};

/// Shows a list of powerups on a duel player's powerup row.
class PowerupTestScript : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<PowerupTestScript>& type);

    Engine::Ref<DuelPlayerPowerupsDisplay> powerupsDisplay;
    std::vector<Engine::Ref<Powerup>> powerups;

private:
    void Show();
};

/// Reads remotely configurable values, and times a stretch of work.
class TestConfigurable : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<TestConfigurable>& type);

    void LoadPaths();

    Rudivuz::ConfigurableFloat value;
    Rudivuz::ConfigurableInt intvalue;

private:
    void WhenStarted() override;
};

/// Tries texts and templates against the translation.
class TestLanguage : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<TestLanguage>& type);

    Engine::Ref<Engine::Label> text;
    /// Written `template` in content.
    Engine::Ref<Engine::Node> sceneTemplate;
    std::string ike;
    std::string snike;

private:
    /// Makes an instance of the template below this node, then logs every powerup of the scene.
    void Template();
    void Read();
};

/// A text for the translation tools to find.
class TestLanguageTemplate : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TestLanguageTemplate>& type);

    std::string loco;
};

/// Plays a sound.
class TestNoise : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<TestNoise>& type);

    void Play();

    Brumo::Noise noise;
};

// Empty components.

class PageChangeTestScript : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PageChangeTestScript>& type);
};

class PointRankTestScript : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PointRankTestScript>& type);
};

class AnalyticsTest : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AnalyticsTest>& type);
};

class MindBoardTest : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MindBoardTest>& type);

    Engine::Ref<Board> board;
    Engine::Ref<AIController> aIController;
    Engine::Ref<PlayerController> playerController;
};
