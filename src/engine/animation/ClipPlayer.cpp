/*
 * Blends the playing clip states of one node tree into channels, which write the result to fields.
 * Start lists a player with the ClipSystem, whose Run calls Advance in the Clips phase until
 * nothing plays. Advance moves times and weights, mixes each playing state's tracks into channels,
 * takes from the queue or ends states, and flushes last. The requests to play mostly change only
 * states and weights, so their pose appears at the next Advance; Sample and Rest flush at once.
 */
#include "engine/animation/ClipPlayer.h"

#include <algorithm>

#include "engine/animation/Channel.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"

namespace Engine {

/// Advances the players that are playing, so that the others cost nothing.
class ClipSystem : public System {
public:
    void Add(ClipPlayer& player) {
        // A second entry would advance the player twice a frame. Only the sweep in Run clears the
        // flag, so a player that stops and starts again before it keeps its one entry.
        if (!std::exchange(player.isListed, true)) {
            players.emplace_back(player);
        }
    }

    void Run(Phase phase) override {
        if (phase != Phase::Clips) {
            return;
        }
        // By index, because a clip that activates a node may start others.
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (ClipPlayer* player = players[i].Get(); player != nullptr && player->IsActiveAndEnabled()) {
                Guarded([&] { player->Advance(Time::Delta()); });
            }
        }
        // The test also writes `isListed`: a player that has stopped leaves with the flag down, so
        // that its next Start lists it again.
        std::erase_if(players, [](const Ref<ClipPlayer>& player) {
            return !player || !(player->isListed = player->IsPlaying());
        });
    }

private:
    std::vector<Ref<ClipPlayer>> players;
};

// The end depends on direction: a fresh state at time 0 with speed -1 is already at its end, which
// is why Play and FadeOver then move it to the clip's length.
bool ClipPlayer::State::IsAtEnd() const {
    return !Repeats() && (speed < 0 ? time <= 0 : time >= clip->Length());
}

float ClipPlayer::State::ClipTime() const {
    const float length = clip->Length();
    if (!Repeats() || length <= 0 || (time >= 0 && time <= length)) {
        return std::clamp(time, 0.0f, length);
    }
    // Folds an unbounded time into the clip; floor keeps the phase positive for negative times.
    // With length 2, Loop turns -0.5 into 1.5, and PingPong has period 4, so time 7 gives phase 3
    // and then 1 on the way back.
    const float period = Wrap() == WrapMode::Loop ? length : 2 * length;
    const float phase = time - period * std::floor(time / period);
    return phase <= length ? phase : period - phase;
}

// A fade sets out from the present weight, so one that interrupts another does not jump. With 0
// seconds the weight is set here, since Advance leaves it alone once `fadeLeft` is 0.
void ClipPlayer::State::FadeTo(float target, float seconds) {
    targetWeight = target;
    fadeLeft = seconds;
    weight = seconds > 0 ? weight : target;
}

void ClipPlayer::State::Advance(float seconds) {
    time += seconds * speed;
    // A repeating time is left to grow, because folding it here would lose the direction in which
    // PingPong is moving.
    if (!Repeats()) {
        time = ClipTime();
    }
    if (fadeLeft > 0) {
        // Taking a share of the time that is left makes the fade linear: from 0 to 1 over 0.4 s in
        // steps of 0.1, the first covers 1/4 and the second 1/3 of the remaining 0.75, which gives
        // 0.25 and 0.5.
        weight = Lerp(weight, targetWeight, seconds / fadeLeft);
        fadeLeft -= seconds;
    }
}

ULVARO_REGISTER(ClipPlayer);

void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& type) {
    type.Field("defaultClip", &ClipPlayer::defaultClip)
        .Method("Play", Overload<const Clip&>(&ClipPlayer::Play))
        .Method("Stop", &ClipPlayer::Stop);
}

ClipPlayer::State& ClipPlayer::StateOf(const Clip& clip, std::string_view name) {
    const auto found =
        std::ranges::find_if(states, [&](const State& each) { return each.clip == &clip && each.name == name; });
    // References to states are handed out and kept in the queue. They survive this because a deque
    // does not move its elements when it grows at the end.
    return found != states.end() ? *found : states.emplace_back(std::string(name), clip);
}

void ClipPlayer::Play(State& state) {
    // Clears the queue and all weights but no times, so the state can go on from where it was.
    Stop();
    if (state.IsAtEnd()) {
        state.time = state.speed < 0 ? state.clip->Length() : 0;
    }
    Start(state);
    state.FadeTo(1, 0);
}

void ClipPlayer::Play(const Clip& clip) {
    State& state = StateOf(clip);
    // With a negative speed that does not repeat, the call below takes 0 for the end and moves the
    // time to the clip's length.
    state.time = 0;
    Play(state);
    Sample(state);
}

void ClipPlayer::CrossFade(State& state, float seconds) {
    queue.clear();
    FadeOver(state, seconds);
}

void ClipPlayer::CrossFadeQueued(State& state, float seconds) {
    // With nothing playing, no Advance would come to take the entry from the queue, so the fade
    // starts now.
    if (IsPlaying()) {
        queue.push_back({&state, seconds});
    } else {
        FadeOver(state, seconds);
    }
}

void ClipPlayer::Stop() {
    MarkLooping(false);
    queue.clear();
    for (State& state : states) {
        state.isPlaying = false;
        // A target of 0 also makes a stopped state count as ended when Advance looks at the queue.
        state.FadeTo(0, 0);
    }
}

bool ClipPlayer::IsPlaying() const {
    return std::ranges::any_of(states, &State::isPlaying);
}

void ClipPlayer::Sample(State& state) {
    // The structure version does not cover inactive trees.
    state.boundVersion.reset();
    Mix(state, 1);
    Flush();
}

void ClipPlayer::Rest() {
    for (const auto& channel : channels) {
        channel->Mix(0, 0);
    }
    Flush();
}

void ClipPlayer::WhenEnabled() {
    if (defaultClip) {
        Play(*defaultClip);
    }
}

void ClipPlayer::FadeOver(State& state, float seconds) {
    if (!state.isPlaying || state.IsAtEnd()) {
        state.time = state.speed < 0 ? state.clip->Length() : 0;
    }
    // Has to come before the loop, which gives a fade only to states that are playing: without it
    // the new state would jump to full weight.
    Start(state);
    for (State& each : states) {
        each.FadeTo(&each == &state ? 1 : 0, each.isPlaying ? seconds : 0);
    }
}

void ClipPlayer::Start(State& state) {
    state.isPlaying = true;
    Shared<ClipSystem>().Add(*this);
}

void ClipPlayer::Advance(float seconds) {
    for (State& state : states) {
        if (state.isPlaying) {
            state.Advance(seconds);
            Mix(state, Eased(Ease::Smooth, state.weight));
        }
    }
    // A state on its way out counts as ended, so the queue waits only for what is meant to be
    // seen. Behind a repeating state it waits as long as that state keeps repeating.
    const auto hasEnded = [](const State& state) { return state.targetWeight == 0 || state.IsAtEnd(); };
    if (!queue.empty() && std::ranges::all_of(states, hasEnded)) {
        // Copied, because the erase destroys the entry.
        const Queued next = queue.front();
        queue.erase(queue.begin());
        FadeOver(*next.state, next.fadeSeconds);
    } else {
        // Skipped in the frame that takes from the queue, since FadeOver has just given the ended
        // states their fade out. A state that stops here was mixed above, so its final pose still
        // reaches the Flush below.
        for (State& state : states) {
            const bool isHeld = state.targetWeight > 0 && state.Wrap() == WrapMode::ClampForever;
            if (state.fadeLeft <= 0 && hasEnded(state) && !isHeld) {
                state.isPlaying = false;
                state.FadeTo(0, 0);
            }
        }
    }
    // A fade or a held last pose rules out looping, while stopped states do not matter.
    const auto loops = [](const State& state) { return !state.isPlaying || (state.Repeats() && state.fadeLeft <= 0); };
    MarkLooping(IsPlaying() && queue.empty() && std::ranges::all_of(states, loops));
    // Last, because writing a field can run hooks that use this player. A clip that holds its last pose changes nothing
    // on the screen, which a renderer at rest need not look at.
    if (Flush()) {
        GetNode().NoteShownChange();
    }
}

void ClipPlayer::MarkLooping(bool loops) {
    // The node keeps a count, so it is told only of changes; each true is then taken back by one
    // false, at the latest in Stop.
    if (std::exchange(isLooping, loops) != loops) {
        GetNode().CountLoopingMover(loops);
    }
}

void ClipPlayer::Mix(State& state, float weight) {
    // Looking up owners by path is repeated only after the scene's structure has changed, or after
    // Sample has cleared the version.
    if (const std::uint64_t version = Shared<Scene>().StructureVersion(); state.boundVersion != version) {
        state.boundVersion = version;
        Bind(state);
    }
    const float time = state.ClipTime();
    for (std::size_t i = 0; i < state.channels.size(); ++i) {
        if (state.channels[i]) {
            state.channels[i]->Mix(state.clip->Tracks()[i].Evaluate(time), weight);
        }
    }
}

// Fills `state.channels` in step with the clip's tracks. A channel that still serves its track is
// kept; otherwise one that the player already has is shared, so that two states moving the same
// field blend in one channel.
void ClipPlayer::Bind(State& state) {
    const std::vector<Track>& tracks = state.clip->Tracks();
    state.channels.resize(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const Ref<Object> owner = tracks[i].FindOwner(GetNode());
        const auto serves = [&](const std::shared_ptr<Channel>& channel) {
            return channel && channel->Serves(owner, tracks[i]);
        };
        if (!owner) {
            state.channels[i].reset();
        } else if (!serves(state.channels[i])) {
            std::erase_if(channels, [](const auto& channel) { return !channel->IsAlive(); });
            const auto known = std::ranges::find_if(channels, serves);
            state.channels[i] =
                known != channels.end() ? *known : channels.emplace_back(std::make_shared<Channel>(*owner, tracks[i]));
        }
    }
}

bool ClipPlayer::Flush() {
    bool isChanged = false;
    // By index, because a hook may play another clip and so add channels. Flush stands first in
    // the `||`, so that it still runs for the rest once a change is known.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // Kept alive through the hooks that it may run.
        isChanged = std::shared_ptr(channels[i])->Flush() || isChanged;
    }
    return isChanged;
}

}  // namespace Engine
