#pragma once

#include "goods/wallet/Ware.h"

namespace Engine {
class Image;
}

/// Shows an avatar part on a tile as the rig draws it: its picture in the colour that the player's look gives its
/// trait, with the pictures drawn beside it on the rig (a collar, a trim) in their own colours and places. Anything
/// that is not an avatar part keeps its picture as it is.
namespace PartPicture {

/// Layers are copies of the inactive child `Layer` of the picture's node; without one, the picture is only tinted.
void Show(const Mercantile::Ware& ware, Engine::Image& picture);

/// Starts reading every picture that the part puts on a rig, on the worker, so that trying it on does not wait for
/// them.
void ReadAhead(const Mercantile::Ware& ware);

}  // namespace PartPicture
