// The shape types built over a polygon: prisms, stars, gears and bipyramids.

#include "picture/shape/ShapeBuilder.h"

namespace Picture {

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

namespace {

// The corners of a polygon; fewer than three make no shape, and more than
// the builder could ever hold a side for are refused before they are made.
class Polygon {
public:
    Polygon(int64_t count, const ShapeBuilder& builder) : mTooLarge(count > builder.vertexCapacity())
    {
        if (count >= 3 && !mTooLarge) {
            mPoints.setSize(int32_t(count));
        }
    }

    bool made() const { return mPoints.count() > 0; }
    bool tooLarge() const { return mTooLarge; }
    int32_t count() const { return mPoints.count(); }
    Vector2* points() { return mPoints.element(0); }

    void set(int32_t i, float degrees, float radius)
    {
        mPoints.element(i)->set(Tarvik::Math::cos(degrees) * radius, Tarvik::Math::sin(degrees) * radius);
    }

private:
    bool mTooLarge;
    Array2D<Vector2> mPoints;
};

// The texture rectangle cut into bands of equal height.
struct Bands {
    Bands(const ShapeParameters& p, int32_t count) : y(p.y), height(p.height / float(count)) {}
    float top(int32_t band) const { return y + height * float(band); }
    float bottom(int32_t band) const { return y + height * float(band + 1); }
    float y;
    float height;
};

// The triangles from the apexes over and under the polygon's centre to an
// edge of the top ring and of the bottom ring, each in its own band; the
// bottom one is turned to face down.
void addApexTriangles(ShapeBuilder& builder, const ShapeParameters& p, const Bands& bands, bool top, bool bottom,
                      int32_t topBand, int32_t bottomBand, const Vector3& topA, const Vector3& topB,
                      const Vector3& bottomA, const Vector3& bottomB)
{
    const float hz = p.size.z / 2.f;
    const float left = p.x;
    const float right = p.x + p.width;
    const float middle = p.x + p.width / 2.f;
    if (top) {
        const Vector2 uvs[3] = {Vector2(middle, bands.top(topBand)), Vector2(left, bands.bottom(topBand)),
                                Vector2(right, bands.bottom(topBand))};
        const Vector3 positions[3] = {Vector3(0.f, 0.f, hz), topA, topB};
        builder.setFlatTriangle(uvs, positions);
    }
    if (bottom) {
        const Vector2 uvs[3] = {Vector2(middle, bands.bottom(bottomBand)), Vector2(left, bands.top(bottomBand)),
                                Vector2(right, bands.top(bottomBand))};
        const Vector3 positions[3] = {Vector3(0.f, 0.f, -hz), bottomB, bottomA};
        builder.setFlatTriangle(uvs, positions);
    }
}

} // namespace

void ShapeBuilder::addPrismOnPolygon(const Vector2* points, int32_t count, const ShapeParameters& p, bool top,
                                     bool bottom, bool side, float topProportion, float bottomProportion)
{
    // Top cap band first (when there is a top), then the side, then the
    // bottom cap.
    const Bands bands(p, 1 + (top ? 1 : 0) + (bottom ? 1 : 0));
    const int32_t topBand = 0;
    const int32_t sideBand = top ? 1 : 0;
    const int32_t bottomBand = sideBand + 1;
    const float hz = p.size.z / 2.f;
    for (int32_t i = 0; i < count && !mOverflowed; ++i) {
        const int32_t k = (i + 1) % count;
        const float xi = points[i].x * p.size.x / 2.f;
        const float yi = points[i].y * p.size.y / 2.f;
        const float xk = points[k].x * p.size.x / 2.f;
        const float yk = points[k].y * p.size.y / 2.f;
        const Vector3 ti(xi * topProportion, yi * topProportion, hz);
        const Vector3 tk(xk * topProportion, yk * topProportion, hz);
        const Vector3 bi(xi * bottomProportion, yi * bottomProportion, -hz);
        const Vector3 bk(xk * bottomProportion, yk * bottomProportion, -hz);
        if (side) {
            const float left = p.x;
            const float right = p.x + p.width;
            const float up = bands.top(sideBand);
            const float down = bands.bottom(sideBand);
            {
                const Vector2 uvs[3] = {Vector2(left, up), Vector2(left, down), Vector2(right, down)};
                const Vector3 positions[3] = {ti, bi, bk};
                setFlatTriangle(uvs, positions);
            }
            {
                const Vector2 uvs[3] = {Vector2(left, up), Vector2(right, down), Vector2(right, up)};
                const Vector3 positions[3] = {ti, bk, tk};
                setFlatTriangle(uvs, positions);
            }
        }
        addApexTriangles(*this, p, bands, top, bottom, topBand, bottomBand, ti, tk, bi, bk);
    }
}

void ShapeBuilder::addPyramidsOnPolygon(const Vector2* points, int32_t count, const ShapeParameters& p, bool top,
                                        bool bottom)
{
    const Bands bands(p, 1 + (top ? 1 : 0) + (bottom ? 1 : 0));
    const int32_t topBand = 0;
    const int32_t bottomBand = top ? 1 : 0;
    for (int32_t i = 0; i < count && !mOverflowed; ++i) {
        const int32_t k = (i + 1) % count;
        const Vector3 ci(points[i].x * p.size.x / 2.f, points[i].y * p.size.y / 2.f, 0.f);
        const Vector3 ck(points[k].x * p.size.x / 2.f, points[k].y * p.size.y / 2.f, 0.f);
        addApexTriangles(*this, p, bands, top, bottom, topBand, bottomBand, ci, ck, ci, ck);
    }
}

void ShapeBuilder::addPrism(const ShapeParameters& p, int32_t number, int32_t density, bool top, bool bottom,
                            bool side, float topProportion, float bottomProportion)
{
    // A density above 1 steps round the circle that many times: 5 and 2 make
    // a pentagram.
    Polygon polygon(number, *this);
    if (polygon.tooLarge()) {
        mOverflowed = true;
    }
    if (!polygon.made()) {
        return;
    }
    for (int32_t i = 0; i < number; ++i) {
        polygon.set(i, 360.f * float(i) * float(density) / float(number), 1.f);
    }
    addPrismOnPolygon(polygon.points(), number, p, top, bottom, side, topProportion, bottomProportion);
}

void ShapeBuilder::addStar(const ShapeParameters& p, int32_t vertices, bool top, bool bottom, bool side,
                           float sharp)
{
    Polygon polygon(2 * int64_t(vertices), *this);
    if (polygon.tooLarge()) {
        mOverflowed = true;
    }
    if (!polygon.made()) {
        return;
    }
    const int32_t count = polygon.count();
    for (int32_t i = 0; i < count; ++i) {
        polygon.set(i, 360.f * float(i) / float(count), i % 2 == 0 ? 1.f : 1.f / sharp);
    }
    addPrismOnPolygon(polygon.points(), count, p, top, bottom, side, 1.f, 1.f);
}

void ShapeBuilder::addGear(const ShapeParameters& p, int32_t teeth)
{
    // Each tooth: two points on the outer circle, then two on the root
    // circle, with a sixteenth of the tooth's angle as flank.
    Polygon polygon(4 * int64_t(teeth), *this);
    if (polygon.tooLarge()) {
        mOverflowed = true;
    }
    if (!polygon.made()) {
        return;
    }
    const float step = 360.f / float(teeth);
    const float e = step / 16.f;
    for (int32_t i = 0; i < teeth; ++i) {
        const float theta = step * float(i);
        polygon.set(4 * i, theta + e, 1.f);
        polygon.set(4 * i + 1, theta + step / 2.f - e, 1.f);
        polygon.set(4 * i + 2, theta + step / 2.f + e, 0.8f);
        polygon.set(4 * i + 3, theta + step - e, 0.8f);
    }
    addPrismOnPolygon(polygon.points(), polygon.count(), p, true, true, true, 1.f, 1.f);
}

void ShapeBuilder::addBipyramid(const ShapeParameters& p, int32_t vertices, bool top, bool bottom, float sharp)
{
    Polygon polygon(vertices, *this);
    if (polygon.tooLarge()) {
        mOverflowed = true;
    }
    if (!polygon.made()) {
        return;
    }
    for (int32_t i = 0; i < vertices; ++i) {
        polygon.set(i, 360.f * float(i) / float(vertices), i % 2 == 0 ? 1.f : 1.f / sharp);
    }
    addPyramidsOnPolygon(polygon.points(), vertices, p, top, bottom);
}

} // namespace Picture
