/*
 * Evaluates and measures a chain of Bezier segments between scene nodes. A BezierPoint computes
 * the segment to the next point, and a BezierCurve joins these into one line and finds positions
 * by their share of its length. On creation the curve hands itself to its points, which mark it
 * dirty when they move, so that Length measures again.
 */
#include "ui/widgets/BezierCurve.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

using Engine::Vec3;

namespace {

/// How finely a segment is measured to find its share of the curve.
constexpr int kShareSteps = 10;

}  // namespace

ULVARO_REGISTER(BezierPoint);

void BezierPoint::Describe(Engine::TypeBuilder<BezierPoint>& type) {
    type.Field("handle1", &BezierPoint::handle1).Field("handle2", &BezierPoint::handle2);
}

Vec3 BezierPoint::PointTowards(const BezierPoint& next, float fraction) const {
    std::array<Vec3, 4> controls{GetNode().Position()};
    std::size_t count = 1;
    // A zero handle is left out, which lowers the degree: two handles make a cubic, one a
    // quadratic, and none a straight line.
    if (handle2 != Vec3{}) {
        controls[count++] = GetNode().LocalToWorld().Point(handle2);
    }
    if (next.handle1 != Vec3{}) {
        controls[count++] = next.GetNode().LocalToWorld().Point(next.handle1);
    }
    controls[count++] = next.GetNode().Position();

    // De Casteljau's construction, which serves a line, a quadratic and a cubic alike.
    while (--count > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            controls[i] = Engine::Lerp(controls[i], controls[i + 1], fraction);
        }
    }
    return controls.front();
}

float BezierPoint::LengthTowards(const BezierPoint& next, int steps) const {
    float length = 0;
    Vec3 previous = GetNode().Position();
    for (int step = 1; step <= steps; ++step) {
        const Vec3 point = PointTowards(next, static_cast<float>(step) / static_cast<float>(steps));
        length += Distance(std::exchange(previous, point), point);
    }
    return length;
}

void BezierPoint::EachFrame() {
    const Vec3 position = GetNode().Position();
    if (curve && std::exchange(lastPosition, position) != position) {
        curve->SetDirty();
    }
}

ULVARO_REGISTER(BezierCurve);

void BezierCurve::Describe(Engine::TypeBuilder<BezierCurve>& type) {
    type.Field("resolution", &BezierCurve::resolution)
        .Field("drawColor", &BezierCurve::drawColor)
        .Field("close", &BezierCurve::close)
        .Field("points", &BezierCurve::points);
}

float BezierCurve::Length() {
    if (std::exchange(dirty, false)) {
        length = 0;
        for (std::size_t i = 0; i < SegmentCount(); ++i) {
            length += Point(i).LengthTowards(Point(i + 1), resolution);
        }
    }
    return length;
}

Vec3 BezierCurve::GetPointAt(float t) {
    // Length also refreshes the field that the shares below are divided by, and the test rules out
    // a zero divisor. A curve without points has length 0, and at(0) then throws.
    if (t <= 0 || Length() == 0) {
        return points.at(0)->GetNode().Position();
    }
    if (t >= 1) {
        return points.back()->GetNode().Position();
    }
    float before = 0;
    for (std::size_t i = 0; i < SegmentCount(); ++i) {
        const float share = Point(i).LengthTowards(Point(i + 1), kShareSteps) / length;
        // With shares of 0.4 and 0.6 and t at 0.7, the first segment ends too early, so the second
        // is taken at (0.7 - 0.4) / 0.6 = 0.5. A segment with a share of 0 is passed over, so the
        // division is sound.
        if (before + share > t) {
            return Point(i).PointTowards(Point(i + 1), (t - before) / share);
        }
        before += share;
    }
    // The shares are measured more coarsely than the length, so they add up to a little less than 1.
    return Point(SegmentCount()).GetNode().Position();
}

void BezierCurve::WhenCreated() {
    SetDirty();
    for (const auto& point : points) {
        point->curve = this;
    }
}

// Four points make three segments, or four when closed. The empty case stands apart because size()
// - 1 would wrap round to a huge number.
std::size_t BezierCurve::SegmentCount() const {
    return close || points.empty() ? points.size() : points.size() - 1;
}
