/*
 * Declares the reflection names so that headers can mention them without including the builders.
 */
#pragma once

namespace Engine {

struct Type;
template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;

}  // namespace Engine
