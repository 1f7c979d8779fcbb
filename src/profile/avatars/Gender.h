#pragma once

#include "engine/scene/Component.h"

class Look;

enum class Gender { Neutral, Male, Female };

void Describe(Engine::EnumBuilder<Gender>& type);

/// Gives the gender of whoever wears the part that carries it, as a rule the body.
class GenderDeclaration : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GenderDeclaration>& type);

    Gender gender = Gender::Neutral;
};

/// That of the first part with a declaration, and neutral without one.
Gender GenderOf(const Look& look);
