#pragma once

#include "match/board/GameModeManager.h"
#include "ui/framework/Animatable.h"

/// The corner that holds the settings button, and during a game the pause button instead.
class TopRightButton : public Engine::Component, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<TopRightButton>& type);

    void OnTapPause() const;
    void OnTapSettings() const;
    void OnTapQuitGame() const;

private:
    void WhenStarted() override { GameModeManager::Instance()->AddGameModeListener(this); }
    void OnGameModeStart(GameMode& /*gameMode*/) override { SwitchTo(pause, settings); }
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {
        SwitchTo(settings, pause);
    }
    void SwitchTo(Engine::Ref<Tamsel::Animatable> coming, Engine::Ref<Tamsel::Animatable> leaving);

    Engine::Ref<Tamsel::Animatable> pause;
    Engine::Ref<Tamsel::Animatable> settings;
    Engine::Ref<Engine::Clip> show;
    /// The one that the latest switch leads to, should two overlap.
    Engine::Ref<Tamsel::Animatable> wanted;
};
