/*
 * Offers one sample of many kinds of field, a button whose validity is random, and a watch on
 * pointer releases. The fields are there to be described and edited; the code here computes
 * nothing from them.
 */
#include "qa/scripts/ZekkoTestScript.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/HitTest.h"
#include "engine/widgets/Input.h"
#include "foundation/core/RandomChoice.h"

namespace Zekko {

using namespace Engine;

// `Fool` describes itself so that `fool` and the entries of `fools` can be reflected member by
// member.
void ZekkoTestScript::Fool::Describe(TypeBuilder<Fool>& type) {
    type.Field("rad", &Fool::rad).Field("coal", &Fool::coal);
}

ULVARO_REGISTER(ZekkoTestScript);

void ZekkoTestScript::Describe(TypeBuilder<ZekkoTestScript>& type) {
    const TestHookAttribute field;
    // The last argument of the button's attribute names the property "IsQABUttonValid", so the two
    // strings must stay equal, odd spelling included. That property has no setter.
    type.Field("toggle", &ZekkoTestScript::toggle, field)
        .Field("integer", &ZekkoTestScript::integer, field)
        .Field("floater", &ZekkoTestScript::floater, field)
        .Field("doubler", &ZekkoTestScript::doubler, field)
        .Field("text", &ZekkoTestScript::text, field)
        .Field("vector", &ZekkoTestScript::vector, field)
        .Field("uObject", &ZekkoTestScript::uObject, field)
        .Field("fool", &ZekkoTestScript::fool, field)
        .Field("fools", &ZekkoTestScript::fools, field)
        .Field("objects", &ZekkoTestScript::objects, field)
        .Field("go", &ZekkoTestScript::go)
        .Field("button", &ZekkoTestScript::button)
        .Property("IsQABUttonValid", &ZekkoTestScript::IsQABUttonValid, nullptr, Transient{})
        .Method("CheckZekkoButton", &ZekkoTestScript::CheckZekkoButton,
                ButtonAttribute{"Rocker", {}, {}, "IsQABUttonValid"});
}

bool ZekkoTestScript::IsQABUttonValid() const {
    return Core::Roll(0.5f);
}

void ZekkoTestScript::CheckZekkoButton() {
    Log::Info("Rocker Pressed");
}

void ZekkoTestScript::EachFrame() {
    const Input& input = Input::Main();
    if (!input.WasReleased()) {
        return;
    }
    // Nodes without a `Button` are passed over, and the search ends at the first that has one, so
    // a release logs at most one line.
    for (const Ref<Node>& hit : HitAll(Camera::Main().ScreenToWorld(input.PointerPosition()))) {
        if (const Ref<Button> pressed = hit->Find<Button>()) {
            Log::Info(Format("{} {}", hit->Name(), pressed->CanClick() ? "True" : "False"));
            return;
        }
    }
}

}  // namespace Zekko
