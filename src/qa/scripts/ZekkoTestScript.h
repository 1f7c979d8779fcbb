#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Gui.h"
#include "foundation/core/Testable.h"

namespace Zekko {

/// The overlay's own probe: a button that comes and goes, fields of every kind for the test-field tools, and a line
/// in the log for each release of the pointer over a button.
class ZekkoTestScript : public Engine::Component, public Testable, public Engine::Gui::Hook {
public:
    struct Fool {
        static void Describe(Engine::TypeBuilder<Fool>& type);

        bool rad = false;
        int coal = 0;
    };

    static void Describe(Engine::TypeBuilder<ZekkoTestScript>& type);

    /// A fresh even chance each time it is read.
    bool IsQABUttonValid() const;
    void CheckZekkoButton();
    void OnGui(Engine::Gui& /*gui*/) override {}

    bool toggle = false;
    int integer = 0;
    float floater = 0;
    double doubler = 0;
    std::string text;
    Engine::Vec3 vector;
    Engine::Ref<Engine::Object> uObject;
    Fool fool;
    std::vector<Fool> fools;
    std::vector<Engine::Ref<Engine::Object>> objects;
    std::vector<int> go;
    Engine::Ref<Engine::Node> button;

private:
    void EachFrame() override;
};

}  // namespace Zekko
