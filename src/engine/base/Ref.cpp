/*
 * Builds the error for following an empty reference, with the reference's type in its message.
 */
#include "engine/base/Ref.h"

#include "engine/base/TypeName.h"

namespace Engine::Detail {

void ThrowEmptyReference(const std::type_info& reference) {
    throw EmptyReference("Followed an empty " + FullNameOf(reference));
}

}  // namespace Engine::Detail
