#pragma once

#include "foundation/audio/Noise.h"
#include "ui/framework/TamselComponent.h"

namespace Engine {
class Clip;
}

namespace Tamsel {

/// Answers a tap on the button beside it with a clip and a sound. A button may carry one for each status, and then a
/// provider chooses among them.
class ButtonAnimatable : public TamselComponent {
public:
    enum class Status { Normal = 1, Disabled = 2 };

    /// A component on the button that may take a tap over.
    class Handler {
    public:
        virtual ~Handler() = default;
        /// True when nothing is to be played.
        virtual bool OnPlayButtonAnimation(ButtonAnimatable& buttonAnimatable) = 0;
    };

    class StatusProvider {
    public:
        virtual ~StatusProvider() = default;
        virtual Status GetStatus() = 0;
    };

    static void Describe(Engine::TypeBuilder<ButtonAnimatable>& type);

    Status GetStatus() const { return status; }

    virtual void PlayButtonAnimation();
    /// The clip alone, without any check.
    virtual void PlayAnimation();

protected:
    void WhenCreated() override;

private:
    bool IsStatusPlayable() const;

    Status status = Status::Normal;
    /// A `StatusProvider`, or any component on the same node as one.
    Engine::Ref<Engine::Component> statusProvider;
    Engine::Ref<Engine::Clip> buttonAnimation;
    Brumo::Noise sound;
};

void Describe(Engine::EnumBuilder<ButtonAnimatable::Status>& type);

}  // namespace Tamsel
