#pragma once

#include "foundation/core/Testable.h"
#include "match/board/Player.h"
#include "match/board/Powerup.h"
#include "match/modes/GameTag.h"

/// The powerups that one side holds, drawn afresh whenever the turns of a game or round start. A side has a stack of
/// each kind, and the tags of each game decide which one serves.
class PowerupStack : public Engine::Component,
                     public Powerup::ActivatedListener,
                     public Player::PlayerStartListener,
                     public Zekko::Testable {
public:
    /// An entry may be empty.
    using Powerups = std::vector<Engine::Ref<Powerup>>;

    struct UseUpListener {
        virtual ~UseUpListener() = default;
        virtual void OnUseUp(Powerup& powerup) = 0;
    };

    /// Told before the powerups-changed listeners, so it may still alter what they will show.
    struct DrawListener {
        virtual ~DrawListener() = default;
        virtual void OnDraw(const Powerups& templates) = 0;
    };

    struct PowerupsChangedListener {
        virtual ~PowerupsChangedListener() = default;
        virtual void OnPowerupsChanged() = 0;
    };

    static void Describe(Engine::TypeBuilder<PowerupStack>& type);

    void AddUseUpListener(Engine::Ref<UseUpListener> listener) { UseUpListeners.Add(listener); }
    void RemoveUseUpListener(Engine::Ref<UseUpListener> listener) { UseUpListeners.Remove(listener); }
    void AddDrawListener(Engine::Ref<DrawListener> listener) { DrawListeners.Add(listener); }
    void RemoveDrawListener(Engine::Ref<DrawListener> listener) { DrawListeners.Remove(listener); }
    void AddPowerupsChangedListener(Engine::Ref<PowerupsChangedListener> listener) {
        PowerupsChangedListeners.Add(listener);
    }
    void RemovePowerupsChangedListener(Engine::Ref<PowerupsChangedListener> listener) {
        PowerupsChangedListeners.Remove(listener);
    }

    /// Becomes the side's stack if it serves games with these tags, and stands down otherwise.
    void PrepareForGame(GameTag gameTags);

    void DrawPowerups();
    /// These replace entries by new copies of templates. They are no draw, so buffs do not hear of them.
    void SetPowerups(const Powerups& templates, bool notify);
    void SetPowerup(Engine::Ref<Powerup> templateObject, int index, bool notify);
    void SetPowerupsForTutorial(Engine::Ref<Powerup> newTemplate, int index);

    Powerups GetPowerupTemplates() const;
    Engine::Ref<Powerup> GetPowerupFromTemplate(Engine::Ref<Powerup> templateObject) const;
    virtual void UseUpPowerup(Powerup& powerup);
    /// Gives up the side's turn, if it has it.
    void InitiateDraw() const;

    Powerups powerups;
    /// Off, a draw only empties the stack: a remote side is told its powerups instead.
    bool drawOnTurns = true;
    Engine::Ref<Player> player;
    int MAX_POWERUP_NO = 3;

protected:
    /// The side's preset comes before what the stack would choose.
    Engine::Ref<Powerup> DrawPowerupTemplate(int index) const;
    /// For the first `count` entries.
    Powerups DrawPowerupTemplates(int count) const;

private:
    virtual bool Serves(GameTag gameTags) const = 0;
    virtual Powerups GetPowerupTemplatesToDraw() = 0;
    virtual Engine::Ref<Powerup> GetDefaultPowerupTemplate(int index) const = 0;

    void WhenLoaded() override { player = GetNode().Find<Player>(); }
    void OnPlayerStart() override { DrawPowerups(); }
    void OnActivated(Powerup& powerup, PlayerActionIndex /*playerActionIndex*/) override { UseUpPowerup(powerup); }
    void DestroyCurrentPowerups();

    Engine::Listeners<UseUpListener> UseUpListeners;
    Engine::Listeners<DrawListener> DrawListeners;
    Engine::Listeners<PowerupsChangedListener> PowerupsChangedListeners;
    /// Draws nothing but presets.
    bool testPowerups = false;
};

/// Serves the games that do not consume powerups: each entry is any of the kinds that the side's profile has.
class RandomPowerupStack : public PowerupStack {
public:
    static void Describe(Engine::TypeBuilder<RandomPowerupStack>& type);

private:
    bool Serves(GameTag gameTags) const override { return !Has(gameTags, GameTag::ConsumePowerup); }
    Powerups GetPowerupTemplatesToDraw() override { return DrawPowerupTemplates(MAX_POWERUP_NO); }
    Engine::Ref<Powerup> GetDefaultPowerupTemplate(int index) const override;
};
