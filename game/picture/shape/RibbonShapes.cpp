// The ribbon types: belts swept along keyframe curves and the double spiral.

#include "picture/shape/ShapeBuilder.h"

#include "picture/curve/Curve.h"
#include "picture/curve/VectorCurve.h"
#include "picture/math/GameMath.h"

namespace Picture {

using Tarvik::Math::Vector3;

namespace {

void normalizeUnlessZero(Vector3& v)
{
    if (v.squareLength() != 0.f) {
        v.normalize();
    }
}

Color sideColor(const BeltSides& sides, int32_t side, float t)
{
    Vector3 rgb;
    sides.color[side]->value(rgb, t);
    Color color;
    color.set(sides.transparency[side]->value(t), rgb);
    return color;
}

// Walks a belt's time span: from 0 in steps that shrink where the belt
// moves fast, ending exactly on the span's end. A step never gets so small
// that the samples would outnumber half the builder's vertices.
class BeltWalk {
public:
    BeltWalk(float time, int32_t vertexCapacity) : mTime(time), mHalfCapacity(float(vertexCapacity / 2)), mT(0.f)
    {
    }

    float t() const { return mT; }
    // The fraction of the span reached, for the texture's v.
    float fraction() const { return mTime > 0.f ? mT / mTime : 0.f; }

    // False once the sample at the end has been taken.
    bool next(float speed)
    {
        if (mT >= mTime) {
            return false;
        }
        float step = (mTime / 2.f) / (speed + 1.f);
        if (mTime / step > mHalfCapacity) {
            step = mTime / mHalfCapacity;
        }
        mT = Tarvik::Math::min(mT + step, mTime);
        return true;
    }

private:
    float mTime;
    float mHalfCapacity;
    float mT;
};

} // namespace

void ShapeBuilder::addStrip(int32_t firstVertex, bool skipFlat)
{
    for (int32_t i = firstVertex; i + 2 < mVertexCount; ++i) {
        Vector3 normal;
        if (skipFlat && !GameMath::planeNormal(normal, mVertices.element(i)->position,
                                               mVertices.element(i + 1)->position,
                                               mVertices.element(i + 2)->position)) {
            continue;
        }
        if (!makeRoom(0, 3)) {
            return;
        }
        int32_t* out = mIndices.element(mIndexCount);
        out[0] = i;
        out[1] = i + 1;
        out[2] = i + 2;
        mIndexCount += 3;
    }
}

void ShapeBuilder::addBelt(const ShapeParameters& p, float time, const VectorCurve& path, const VectorCurve& axis,
                           const Curve& width, const BeltSides& sides)
{
    // The ribbon runs along the path, across its direction of travel, and
    // turns its face towards the axis point.
    const int32_t first = mVertexCount;
    BeltWalk walk(time, vertexCapacity());
    float speed;
    do {
        const float t = walk.t();
        Vector3 point;
        Vector3 velocity;
        Vector3 acceleration;
        Vector3 towards;
        Vector3 axisVelocity;
        path.value(point, t);
        path.velocity(velocity, t);
        path.acceleration(acceleration, t);
        axis.value(towards, t);
        axis.velocity(axisVelocity, t);
        Vector3 up;
        up.setSub(towards, point);
        normalizeUnlessZero(up);
        Vector3 side;
        side.setCross(velocity, up);
        normalizeUnlessZero(side);
        side *= width.value(t) / 2.f;
        if (!makeRoom(2, 0)) {
            return;
        }
        for (int32_t j = 0; j < 2; ++j) {
            Vertex& v = *mVertices.element(mVertexCount++);
            v = Vertex();
            v.position = point;
            v.position.madd(side, j == 0 ? 1.f : -1.f);
            v.uv.set(j == 0 ? p.x : p.x + p.width, p.y + p.height * walk.fraction());
            v.normal = up;
            v.color = sideColor(sides, j, t);
        }
        speed = velocity.length() + acceleration.squareLength() + axisVelocity.length();
    } while (walk.next(speed));
    addStrip(first, false);
}

void ShapeBuilder::addBeltBetween(const ShapeParameters& p, float time, const VectorCurve& path0,
                                  const VectorCurve& path1, const BeltSides& sides)
{
    // The ribbon spans the two paths.
    const int32_t first = mVertexCount;
    const VectorCurve* paths[2] = {&path0, &path1};
    BeltWalk walk(time, vertexCapacity());
    float speed;
    do {
        const float t = walk.t();
        Vector3 points[2];
        Vector3 velocities[2];
        for (int32_t j = 0; j < 2; ++j) {
            paths[j]->value(points[j], t);
            paths[j]->velocity(velocities[j], t);
        }
        Vector3 across;
        across.setSub(points[0], points[1]);
        if (!makeRoom(2, 0)) {
            return;
        }
        for (int32_t j = 0; j < 2; ++j) {
            Vertex& v = *mVertices.element(mVertexCount++);
            v = Vertex();
            v.position = points[j];
            v.uv.set(j == 0 ? p.x + p.width : p.x, p.y + p.height * walk.fraction());
            v.normal.setCross(velocities[j], across);
            normalizeUnlessZero(v.normal);
            v.color = sideColor(sides, j, t);
        }
        speed = Tarvik::Math::max(velocities[0].length(), velocities[1].length());
    } while (walk.next(speed));
    addStrip(first, true);
}

void ShapeBuilder::addDoubleSpiral(const ShapeParameters& p, float rotate)
{
    if (!(rotate > 0.f)) {
        return;
    }
    // Two points opposite each other on a helix falling from sz/2 to -sz/2,
    // every 15 degrees and once more at the end: a twisted ribbon through the
    // z axis.
    const float samples = rotate / 15.f + 2.f;
    if (samples * 2.f > float(vertexCapacity() - mVertexCount)) {
        mOverflowed = true;
        return;
    }
    const int32_t first = mVertexCount;
    const float hx = p.size.x / 2.f;
    const float hy = p.size.y / 2.f;
    float phi = 0.f;
    for (;;) {
        Vector3 s[2];
        Vector3 tangent[2];
        Vector3 across[2];
        const float c = Tarvik::Math::cos(phi);
        const float sn = Tarvik::Math::sin(phi);
        s[0].set(c * hx, sn * hy, p.size.z / 2.f - p.size.z * phi / rotate);
        s[1].set(-s[0].x, -s[0].y, s[0].z);
        tangent[0].set(-sn * hx, c * hy, p.size.z / 2.f - p.size.z / rotate);
        tangent[1].set(-tangent[0].x, -tangent[0].y, tangent[0].z);
        across[0].set(s[1].x - s[0].x, s[1].y - s[0].y, 0.f);
        across[1].set(-across[0].x, -across[0].y, 0.f);
        if (!makeRoom(2, 0)) {
            return;
        }
        for (int32_t j = 0; j < 2; ++j) {
            Vertex& v = *mVertices.element(mVertexCount++);
            v = Vertex();
            v.position = s[j];
            v.uv.set(j == 0 ? p.x + p.width : p.x, p.y + p.height * phi / rotate);
            v.normal.setCross(tangent[j], across[j]);
            normalizeUnlessZero(v.normal);
        }
        if (phi >= rotate) {
            break;
        }
        phi = Tarvik::Math::min(phi + 15.f, rotate);
    }
    addStrip(first, true);
}

} // namespace Picture
