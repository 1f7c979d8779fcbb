#pragma once

#include <deque>
#include <memory>

#include "engine/animation/Clip.h"
#include "engine/scene/Component.h"

namespace Engine {

class Channel;

/// Plays clips on its node and the nodes below it. A track whose node is missing is skipped, and picks the node up if
/// it comes later. Being disabled stops the player.
class ClipPlayer : public Component {
public:
    /// A clip as this player has it. The state lasts as long as the player.
    class State {
    public:
        State(std::string name, const Clip& clip) : name(std::move(name)), clip(clip) {}

        bool IsPlaying() const { return isPlaying; }
        /// A play that does not repeat has reached the end that it was heading for.
        bool IsAtEnd() const;

        const std::string name;
        const Ref<const Clip> clip;
        float time = 0;
        /// Below 0 it plays backward.
        float speed = 1;
        float weight = 0;
        WrapMode wrap = WrapMode::Default;

    private:
        friend class ClipPlayer;

        WrapMode Wrap() const { return wrap != WrapMode::Default ? wrap : clip->Wrap(); }
        bool Repeats() const { return Wrap() == WrapMode::Loop || Wrap() == WrapMode::PingPong; }
        float ClipTime() const;
        void FadeTo(float target, float seconds);
        void Advance(float seconds);

        bool isPlaying = false;
        float targetWeight = 0;
        float fadeLeft = 0;
        /// One for each track, null where the track has nothing to move.
        std::vector<std::shared_ptr<Channel>> channels;
        std::optional<std::uint64_t> boundVersion;
    };

    static void Describe(TypeBuilder<ClipPlayer>& type);

    /// The clip's state under this name, made if need be. A clip can have several, under different names.
    State& StateOf(const Clip& clip, std::string_view name = {});

    /// Plays the state alone from its present time, or from the start when it is at its end.
    void Play(State& state);
    /// Plays the clip from its start, and shows its first frame at once.
    void Play(const Clip& clip);
    /// Fades the state in and all others out. It goes on if it is under way, and otherwise starts afresh. What only the
    /// others move returns to rest.
    void CrossFade(State& state, float seconds);
    /// The same, once what is playing has ended. Any other request to play drops the queue.
    void CrossFadeQueued(State& state, float seconds);
    /// The pose stays as it is.
    void Stop();
    bool IsPlaying() const;

    /// Shows the state at its present time without playing it. Works on an inactive node too.
    void Sample(State& state);
    /// Puts everything that was ever animated back as it was before.
    void Rest();
    /// The clip that plays whenever the player is enabled, if any.
    Ref<Clip> DefaultClip() const { return defaultClip; }

private:
    friend class ClipSystem;

    struct Queued {
        State* state;
        float fadeSeconds;
    };

    void WhenEnabled() override;
    void WhenDisabled() override { Stop(); }

    void FadeOver(State& state, float seconds);
    void Start(State& state);
    void Advance(float seconds);
    void Mix(State& state, float weight);
    void Bind(State& state);
    /// Says whether a number changed.
    bool Flush();
    /// Tells its node whether all it plays now loops, and so may be shown at the slower pace of ambient motion.
    void MarkLooping(bool loops);

    /// Played whenever the player is enabled.
    Ref<Clip> defaultClip;
    std::deque<State> states;
    std::vector<Queued> queue;
    std::vector<std::shared_ptr<Channel>> channels;
    bool isListed = false;
    bool isLooping = false;
};

}  // namespace Engine
