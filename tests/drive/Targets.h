#pragma once

#include "drive/Command.h"
#include "engine/math/Area.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Gui.h"

/// Finds in the scene what a script names.
namespace Drive {

/// The node's rectangle in the world, upright around whatever turns it; a point for a node without one.
Engine::Area WorldAreaOf(const Engine::Node& node);

/// The middle of the node's rectangle, or else its origin, in the world.
Engine::Vec2 MiddleOf(const Engine::Node& node);

/// The middle of a control of the GUI's last pass, in the world.
Engine::Vec2 MiddleOf(const Engine::Gui::Control& control);

/// Active, neither faded nor shrunk to nothing, and at least partly inside the view and its masks. It may be covered.
bool IsShown(const Engine::Node& node);

/// Whether a tap on the node's middle would reach it, or the button that it is part of.
bool IsReachable(const Engine::Node& node);

/// The shown nodes whose path ends in the word or, if it is quoted, whose label says just that; in drawing order.
std::vector<Engine::Ref<Engine::Node>> FindShown(const Word& target);

/// Whether the target names something that the game could show: a node or a label of the scene, shown or not, or else
/// what the content's files name or write. A path is known part by part, each the name of a node, an overridden part or
/// a file, where a number at the end of a part stands for one of a row ("Entry2"); a text is one that a file holds,
/// with its placeholders filled in, or the mark of a bot's name, and a text with a leading * one that such a text ends
/// in.
bool IsKnown(const Word& target);

/// The one node, shown or not, whose path ends like this; of several, the only active one. Throws otherwise.
Engine::Node& NodeAt(std::string_view pathEnd);

}  // namespace Drive
