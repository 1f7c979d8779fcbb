/*
 * Plays named sounds on the sound screen and checks them through the audio sources that are
 * playing under each set's node. Effects and music are separate sets: effects may overlap, while
 * music is one track that can be paused, switched off or replaced. Time passes only as the tests
 * run it.
 */
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "foundation/audio/NoiseSet.h"
#include "support/EngineTest.h"

namespace {

using Brumo::Noise;
using Brumo::NoiseSet;

class Noises : public EngineTest {
protected:
    Noises() {
        Spawn("template: screens/sound");
        RunFrames();
    }

    static std::vector<Engine::Ref<Engine::AudioSource>> Sounding(std::string_view set) {
        auto sources = NodeAt(set).FindAll<Engine::AudioSource>();
        // Sources that have finished stay on the node, so only those still playing are kept.
        std::erase_if(sources, [](const auto& source) { return !source->IsPlaying(); });
        return sources;
    }
};

TEST_F(Noises, SevenOfOneEffectOverlapAndTheirSourcesAreReused) {
    const auto playEight = [] {
        for (int i = 0; i < 8; ++i) {
            Noise::Named("coin").Play();
        }
        // The eighth play adds no further sounding source.
        EXPECT_EQ(Sounding("GameSFX").size(), 7U);
        return NodeAt("GameSFX").Components().size();
    };
    const std::size_t components = playEight();
    RunSeconds(3);
    EXPECT_TRUE(Sounding("GameSFX").empty());
    // An unchanged number of components shows that the second round used the sources of the first
    // instead of adding more.
    EXPECT_EQ(playEight(), components);

    At<NoiseSet>("GameSFX").ChangeActive(false);
    // A play while the set is off is dropped, not kept until it is on again.
    Noise::Named("coin").Play();
    At<NoiseSet>("GameSFX").ChangeActive(true);
    EXPECT_TRUE(Sounding("GameSFX").empty());
}

TEST_F(Noises, ASetIsFoundInAnyCaseAndAClipByItsPlace) {
    Noise noise = Noise::Named("coin");
    noise.noiseSetName = "gamesfx";
    noise.audioClipName = "unknown";
    // Places count from 1, so 2 means the clip at index 1. It is used because the name matches
    // none, and playing writes the found clip's name back.
    noise.audioClipIndex = 2;
    noise.Play();
    const auto second = At<NoiseSet>("GameSFX").GetAudioClips().at(1);
    EXPECT_EQ(Sounding("GameSFX").at(0)->clip, second);
    EXPECT_EQ(noise.audioClipName, second->Name());
}

TEST_F(Noises, MusicLoopsAndWaitsWhileItIsSwitchedOff) {
    const auto music = Sounding("GameMusic").at(0);
    RunSeconds(music->clip->Length() + 2);
    NoiseSet::Stream->ChangeActive(false);
    RunSeconds(5);
    NoiseSet::Stream->ChangeActive(true);
    EXPECT_TRUE(music->IsPlaying());
    // The track has looped and is 2 seconds in; the 5 seconds switched off do not count, or it
    // would be near 7.
    EXPECT_NEAR(music->Position(), 2, 0.1);
}

TEST_F(Noises, ResumingMusicThatIsSwitchedOffStaysSilent) {
    NoiseSet::Stream->Pause();
    NoiseSet::Stream->ChangeActive(false);
    // Resuming lifts the pause but not the switch, so sound returns only when the set is turned
    // on.
    NoiseSet::Stream->Resume();
    EXPECT_TRUE(Sounding("GameMusic").empty());
    NoiseSet::Stream->ChangeActive(true);
    EXPECT_EQ(Sounding("GameMusic").size(), 1U);
}

TEST_F(Noises, ANewTrackTakesTheOldOnesPlaceAlsoWhileItIsHeld) {
    // Gives the track's name if exactly one source sounds and otherwise the number of them, so "0"
    // is silence and "2" would be an old track still playing.
    const auto playing = [] {
        const auto sources = Sounding("GameMusic");
        return sources.size() == 1 ? sources.front()->clip->Name() : std::to_string(sources.size());
    };
    NoiseSet::Stream->ChangeTrack(Noise::Named("music_match"));
    EXPECT_EQ(playing(), "music_match");

    NoiseSet::Stream->Pause();
    // The change is remembered during the pause: nothing sounds until it is resumed, and then it
    // is the new track.
    NoiseSet::Stream->ChangeTrack(Noise::Named("music_journey"));
    EXPECT_EQ(playing(), "0");
    NoiseSet::Stream->Resume();
    EXPECT_EQ(playing(), "music_journey");
}

TEST_F(Noises, EverySoundFileIsInASetAndCanBeRead) {
    for (const auto& file : std::filesystem::directory_iterator(Engine::Content().Folder() + "/sounds")) {
        if (file.path().extension() == ".ogg") {
            const Noise noise = Noise::Named(file.path().stem().string());
            noise.Play();
            EXPECT_GT(noise.audioClip->Length(), 0) << file.path();
        }
    }
    // A sound that cannot be found or read may only be logged, so the log must hold no warnings
    // either.
    EXPECT_EQ(TakeLog(Engine::Log::Level::Warning), std::vector<std::string>());
}

}  // namespace
