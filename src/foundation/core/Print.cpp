#include "foundation/core/Print.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(Print);

void Print::Describe(Engine::TypeBuilder<Print>& type) {
    type.Field("text", &Print::text);
}

void Print::Log(std::string_view line) {
    if (Instance && Instance->GetNode().IsActiveInScene() && Instance->text) {
        Instance->text->SetText((Instance->text->GetText() + "\n").append(line));
    }
}
