/*
 * Turns the stored local placement into world values and back. World readings climb through the
 * parents on every call, so they need no refresh after a change above, but cost more the deeper
 * the node lies. The world setters convert to local values and hand them to the local setters,
 * which store them and count the change.
 */
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"

namespace Engine {

Vec3 Node::LocalPosition() const {
    // With a parent area from -100 to 100 and anchors at the right edge, an offset of -10 reads as
    // 90.
    return rect ? offset + Vec3::Of(rect->AnchorPoint()) : offset;
}

void Node::SetLocalPosition(Vec3 position) {
    const Vec3 before = offset;
    offset = rect ? position - Vec3::Of(rect->AnchorPoint()) : position;
    if (offset != before) {
        NoteShownChange();
    }
}

void Node::SetLocalRotation(Quaternion newRotation) {
    // Dropping stored angles counts as a change even for an equal rotation, because `LocalAngles`
    // then reads them from the quaternion.
    const bool isChanged = !(rotation == newRotation) || angles;
    rotation = newRotation;
    angles.reset();
    if (isChanged) {
        NoteShownChange();
    }
}

void Node::SetLocalAngles(Vec3 degrees) {
    // Without stored angles this is false, so the first setting goes through.
    if (angles == degrees) {
        return;
    }
    rotation = Quaternion::FromAngles(degrees);
    angles = degrees;
    NoteShownChange();
}

void Node::SetLocalAngle(float degrees) {
    SetLocalAngles(Vec3::Of(LocalAngles().XY(), degrees));
}

Vec3 Node::Position() const {
    return ParentToWorld().Point(LocalPosition());
}

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(ParentToWorld().Inverse().Point(position));
}

Quaternion Node::Rotation() const {
    return parent != nullptr ? parent->Rotation() * rotation : rotation;
}

void Node::SetRotation(Quaternion newRotation) {
    // Undoes `Rotation`, where the parent's rotation stands on the left, so its inverse must stand
    // there too.
    SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * newRotation : newRotation);
}

Vec3 Node::LossyScale() const {
    return parent != nullptr ? parent->LossyScale() * scale : scale;
}

void Node::SetLossyScale(Vec3 newScale) {
    const Vec3 above = parent != nullptr ? parent->LossyScale() : Vec3::All(1);
    // No scale can undo a flattened parent, so such an axis is left as it is.
    const auto local = [](float wanted, float inherited, float present) {
        // An inherited scale of 2 and a wanted 3 give a local 1.5.
        return inherited != 0 ? wanted / inherited : present;
    };
    SetLocalScale({local(newScale.x, above.x, scale.x), local(newScale.y, above.y, scale.y),
                   local(newScale.z, above.z, scale.z)});
}

Affine Node::LocalToWorld() const {
    return ParentToWorld() * LocalToParent();
}

}  // namespace Engine
