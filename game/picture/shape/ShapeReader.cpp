// Shape elements of picture documents: the parameters, the type, the parts,
// the transform and the gradations of one element, read into a builder.

#include "picture/shape/ShapeBuilder.h"

#include "picture/container/DocumentNumbers.h"
#include "picture/container/DocumentProblems.h"
#include "picture/curve/Curve.h"
#include "picture/curve/VectorCurve.h"

#include "foundation/Nml/Element.h"

#include <cstring>
#include <string>

namespace Picture {

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

namespace {

constexpr int32_t kLength = kLargestLength;
constexpr int32_t kPercent = kLargestPercent;
// A count of sides, teeth or blades: no more than a batch holds vertices.
constexpr int32_t kCount = ShapeBuilder::kDocumentCapacity;

// A shape is a batch or, at any depth, one of its parts; the parameters'
// "vertex" counts corners, or places them, by the shape's type.
// clang-format off
constexpr Nml::NumberDeclaration kShapeNumbers[] = {
    {"rect", 0, -kLength, kLength, 0, "a texture rectangle's left, in texels"},
    {"rect", 1, -kLength, kLength, 0, "a texture rectangle's top, in texels"},
    {"rect", 2, -kLength, kLength, 1, "a texture rectangle's width, in texels"},
    {"rect", 3, -kLength, kLength, 1, "a texture rectangle's height, in texels"},
    {"size", 0, -kLength, kLength, 1, "a shape's width"},
    {"size", 1, -kLength, kLength, 1, "a shape's height"},
    {"size", 2, -kLength, kLength, 1, "a shape's depth"},
    // Every 32 bits are a colour; an int stands for its bits.
    {"color", 0, INT32_MIN, INT32_MAX, -1, "a shape's colour, its bits alpha, red, green and blue"},
};
// Both shape tables match the same elements, a batch and any parts below it. They differ in which
// attributes they hold: this one has rect, size and color, while kTransformNumbers serves
// position, scale and rotate. Each attribute has to be read through the table that declares it,
// which is why read() takes color from here although it ends up in the transform.
const DocumentTable kShapeTable("batch", {"*.batch", "*.parts"}, kShapeNumbers);
const DocumentTable kShapeTransformTable("batch", {"*.batch", "*.parts"}, kTransformNumbers);

// Parameters whose meaning does not depend on the shape's type. "vertex" is absent on purpose: it
// has three meanings, each with its own range, and so gets three tables of its own below.
constexpr Nml::NumberDeclaration kParameterNumbers[] = {
    {"top", 0, kSwitchLow, kSwitchHigh, 1, "a switch for the top face"},
    {"bottom", 0, kSwitchLow, kSwitchHigh, 1, "a switch for the bottom face"},
    {"side", 0, kSwitchLow, kSwitchHigh, 1, "a switch for the side faces"},
    {"proportion", 0, -kPercent, kPercent, 100, "the top's size in percent of the bottom's"},
    {"proportion", 1, -kPercent, kPercent, 100, "the bottom's size in percent"},
    {"begin", 0, 0, 180, 0, "where a sphere begins, in degrees from its top pole"},
    {"start", 0, 0, 180, 0, "where a sphere begins, in degrees from its top pole"},
    {"end", 0, 0, 180, 180, "where a sphere ends, in degrees from its top pole"},
    {"size", 0, -kLength, kLength, 0, "a dice net's face width, in texels"},
    {"size", 1, -kLength, kLength, 0, "a dice net's face height, in texels"},
    {"size", 2, -kLength, kLength, 0, "a dice net's face depth, in texels"},
    {"number", 0, 0, kCount, 8, "a count of blades or sides"},
    {"density", 0, -kCount, kCount, 1, "how often a prism's corners step round the circle"},
    {"z", 0, 0, kCount, 0, "a gear's count of teeth"},
    {"sharp", 0, -kPercent, kPercent, 2, "how far a star's inner corners stand in, as a divisor"},
    {"rotate", 0, -kLargestDegrees, kLargestDegrees, 0, "a double spiral's turn, in degrees"},
    {"time", 0, 0, kLargestFrames, 0, "a belt's span along its curves, in frames"},
};
const DocumentTable kParameterTable("batch.parameter", {"*.batch.parameter", "*.parts.parameter"},
                                    kParameterNumbers);

constexpr Nml::NumberDeclaration kCountNumbers[] = {
    {"vertex", 0, 0, kCount, 8, "a count of corners"},
};
// The types in the brackets pick out the shapes for which "vertex" is a single count, never
// negative. A new type that counts its corners has to be added to both patterns, and build() has
// to read its "vertex" through this table.
const DocumentTable kCountTable("batch.parameter",
                                {"*.batch[type=prism|star|bipyramid|polygon].parameter",
                                 "*.parts[type=prism|star|bipyramid|polygon].parameter"},
                                kCountNumbers);
constexpr Nml::NumberDeclaration kCornerNumbers[] = {
    {"vertex", 0, -kLength, kLength, 0, "a triangle corner's place along x"},
    {"vertex", 1, -kLength, kLength, 0, "a triangle corner's place along y"},
    {"vertex", 2, -kLength, kLength, 0, "a triangle corner's place along z"},
};
// Here one "vertex" is a whole corner with three coordinates, which may be negative, so the range
// of kCountTable would not fit.
const DocumentTable kCornerTable("batch.parameter",
                                 {"*.batch[type=triangle].parameter", "*.parts[type=triangle].parameter"},
                                 kCornerNumbers);
constexpr Nml::NumberDeclaration kProfileNumbers[] = {
    {"vertex", 0, -kPercent, kPercent, 0, "a profile point's radius, in percent of the size"},
    {"vertex", 1, -kPercent, kPercent, 0, "a profile point's height, in percent of the size"},
};
// Here one "vertex" is a pair of radius and height, in whole percent: 50 becomes 0.5 in
// buildProfile().
const DocumentTable kProfileTable("batch.parameter",
                                  {"*.batch[type=solidOfRevolution].parameter",
                                   "*.parts[type=solidOfRevolution].parameter"},
                                  kProfileNumbers);

constexpr Nml::NumberDeclaration kGradationNumbers[] = {
    {"vector", 0, -kLength, kLength, 0, "a linear gradation's direction along x"},
    {"vector", 1, -kLength, kLength, 0, "a linear gradation's direction along y"},
    {"vector", 2, -kLength, kLength, 0, "a linear gradation's direction along z"},
    {"center", 0, -kLength, kLength, 0, "a radial gradation's centre along x"},
    {"center", 1, -kLength, kLength, 0, "a radial gradation's centre along y"},
    {"center", 2, -kLength, kLength, 0, "a radial gradation's centre along z"},
    {"color1", 0, INT32_MIN, INT32_MAX, -1, "a gradation's first colour, its bits alpha, red, green and blue"},
    {"color2", 0, INT32_MIN, INT32_MAX, -1, "a gradation's second colour, its bits alpha, red, green and blue"},
};
const DocumentTable kGradationTable("batch.gradation", {"*.batch.gradation", "*.parts.gradation"}, kGradationNumbers);
// clang-format on

// Values x, y and z, each 0 when left out.
Vector3 pointOf(const Nml::Attribute& attribute, const DocumentTable& table)
{
    // The zeros are what a short list falls back on: a vector that gives only "1" becomes (1, 0,
    // 0).
    float v[3] = {0.f, 0.f, 0.f};
    for (int32_t i = 0; i < 3; ++i) {
        readNumber(attribute, i, table, v[i]);
    }
    return Vector3(v[0], v[1], v[2]);
}

// The document name may be null and then prints as nothing between the brackets; a null could not
// be appended to the string.
void complain(const char* document, const char* what, const char* detail)
{
    reportDocumentProblem(std::string("ShapeBuilder : ") + what + detail + " ( " + (document ? document : "") + " )");
}

// The "parameter" child of a shape element (possibly absent): each
// parameter is the integer or float form of an attribute's first value.
class Parameters {
public:
    // Keeps only the pointer, so the element has to outlive this object. A null element is
    // allowed: every lookup then behaves as if the parameter had been left out.
    explicit Parameters(const Nml::Element* element) : mElement(element) {}

    bool present() const { return mElement != nullptr; }
    const Nml::Element* element() const { return mElement; }

    // Finds the n-th attribute of that name, counted from 0, which is how a triangle reaches its
    // repeated "vertex" entries. Null when there is no parameter element or no such attribute.
    const Nml::Attribute* find(const char* name, int32_t n = 0) const
    {
        return mElement ? mElement->findAttribute(name, n) : nullptr;
    }
    int32_t count(const char* name) const { return mElement ? mElement->attributeCount(name) : 0; }

    // A value left out, or refused, keeps otherwise.
    int32_t integer(const char* name, int32_t otherwise, const DocumentTable& table = kParameterTable) const
    {
        // The result of readNumber decides, not the content of value: after a failed read the
        // caller's fallback is returned whatever value holds by then. number() and flag() work the
        // same way.
        const Nml::Attribute* a = find(name);
        int32_t value = otherwise;
        return a && readNumber(*a, 0, table, value) ? value : otherwise;
    }
    float number(const char* name, float otherwise) const
    {
        const Nml::Attribute* a = find(name);
        float value = otherwise;
        return a && readNumber(*a, 0, kParameterTable, value) ? value : otherwise;
    }
    bool flag(const char* name, bool otherwise) const
    {
        const Nml::Attribute* a = find(name);
        bool value = otherwise;
        return a && readSwitch(*a, 0, kParameterTable, value) ? value : otherwise;
    }

private:
    const Nml::Element* mElement;
};

// One read of a shape element and its parts, for the document it came from.
class ShapeReader {
public:
    // Keeps the name's pointer without copying it; the reader lives only for the one call in
    // ShapeBuilder::read, during which the caller's text stays valid.
    explicit ShapeReader(const char* document) : mDocument(document) {}

    void read(ShapeBuilder& builder, const Nml::Element& element);

private:
    void build(ShapeBuilder& builder, const char* type, const ShapeParameters& p, const Parameters& parameters);
    void buildBelt(ShapeBuilder& builder, const ShapeParameters& p, const Parameters& parameters);
    void buildProfile(ShapeBuilder& builder, const ShapeParameters& p, const Parameters& parameters);
    void buildTriangle(ShapeBuilder& builder, const ShapeParameters& p, const Parameters& parameters);
    // A parameter that the type cannot do without is missing.
    void missing(const char* type, const char* parameter) const
    {
        complain(mDocument, type, parameter);
    }

    const char* mDocument;
};

// Builds in a fixed order: the element's own shape, then its parts, then the transform, then the
// gradations. The transform therefore moves the merged parts together with the shape, and the
// gradations work on vertices that are already transformed and coloured. The method calls itself
// for each part, so nesting is as deep as the document makes it.
void ShapeReader::read(ShapeBuilder& builder, const Nml::Element& element)
{
    // The default size follows the texture rectangle, so a textured shape
    // without a size is as large as its picture.
    ShapeParameters p;
    // Without a rect the texture rectangle keeps the values that ShapeParameters starts with, and
    // the default size below is derived from those.
    if (const Nml::Attribute* rect = element.findAttribute("rect")) {
        // A value a short list leaves out reads as 0.
        float corner[4] = {0.f, 0.f, 0.f, 0.f};
        for (int32_t i = 0; i < 4; ++i) {
            readNumber(*rect, i, kShapeTable, corner[i]);
        }
        p.x = corner[0];
        p.y = corner[1];
        p.width = corner[2];
        p.height = corner[3];
    }
    // The depth has no counterpart in a flat rectangle, so it takes the mean of the other two: a
    // rect of 64 by 32 texels gives the size 64, 32, 48. This has to come after the rect is read
    // and before "size" is, which then overrides it.
    p.size.set(p.width, p.height, (p.width + p.height) / 2.f);
    if (const Nml::Attribute* size = element.findAttribute("size")) {
        readVector(*size, kShapeTable, p.size);
    }

    // No type at all means a plain quad. A type that is present but has no text is passed on as an
    // empty name, which matches no shape, so the element then contributes only its parts.
    if (const Nml::Attribute* type = element.findAttribute("type")) {
        const char* name = type->value(-1);
        build(builder, name ? name : "", p, Parameters(element.findChild("parameter")));
    } else {
        builder.addQuad(p);
    }

    // Parts are merged in document order, after the element's own geometry.
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        if (!(child.name() == "parts")) {
            continue;
        }
        // Each part gets a fresh builder, because its transform and gradations apply to everything
        // in the builder they are given; reading it straight into the parent's would change the
        // parent's vertices too. Once merged, the part also goes through the parent's transform: a
        // part scaled to 50 percent in a shape scaled to 200 percent ends at its original size.
        ShapeBuilder part(ShapeBuilder::kDocumentCapacity, ShapeBuilder::kDocumentCapacity);
        read(part, child);
        builder.merge(part);
    }

    ShapeTransform transform;
    if (const Nml::Attribute* a = element.findAttribute("position")) {
        readVector(*a, kShapeTransformTable, transform.position);
    }
    if (const Nml::Attribute* a = element.findAttribute("scale")) {
        // Scale is written in percent, so the start value is 100 and not 1; 150 in the document
        // becomes the factor 1.5. Without the attribute the transform keeps its own default scale.
        Vector3 percent(100.f, 100.f, 100.f);
        readVector(*a, kShapeTransformTable, percent);
        transform.scale = percent;
        transform.scale *= 0.01f;
    }
    if (const Nml::Attribute* a = element.findAttribute("rotate")) {
        readVector(*a, kShapeTransformTable, transform.rotation);
    }
    // Only the presence of the attribute counts, its value is never read: a reverseNormal of 0
    // reverses the normals as well.
    transform.reverseNormals = element.attributeCount("reverseNormal") > 0;
    if (const Nml::Attribute* a = element.findAttribute("color")) {
        uint32_t bits = 0;
        // The colour is set only after a successful read, so a refused value leaves the
        // transform's default colour instead of the 0 in bits.
        if (readColor(*a, kShapeTable, bits)) {
            transform.color.setARGB(bits);
        }
    }
    // Called even when the element has no transform attributes; the defaults of ShapeTransform are
    // applied then.
    builder.applyTransform(transform);

    // A second pass over the children, since gradations must wait until all parts are merged and
    // the transform is done, wherever they stand in the document. Several gradations are applied
    // one after the other in document order.
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& gradation = *i.current();
        if (!(gradation.name() == "gradation")) {
            continue;
        }
        // A colour that is left out or refused keeps the value a new Color has. Both are declared
        // inside the loop so that nothing carries over from the gradation before.
        Color c1;
        Color c2;
        uint32_t bits = 0;
        if (const Nml::Attribute* a = gradation.findAttribute("color1"); a && readColor(*a, kGradationTable, bits)) {
            c1.setARGB(bits);
        }
        if (const Nml::Attribute* a = gradation.findAttribute("color2"); a && readColor(*a, kGradationTable, bits)) {
            c2.setARGB(bits);
        }
        // "vector" wins when both are given, and "center" is then ignored. A gradation with
        // neither changes nothing, even if it names colours.
        if (const Nml::Attribute* a = gradation.findAttribute("vector")) {
            builder.gradateLinear(c1, c2, pointOf(*a, kGradationTable));
        } else if (const Nml::Attribute* centre = gradation.findAttribute("center")) {
            builder.gradateRadial(c1, c2, pointOf(*centre, kGradationTable));
        }
    }
}

// Adds the geometry of one named type. When a needed parameter is missing it reports that and
// returns without adding anything, but read() goes on, so the element's parts still appear.
void ShapeReader::build(ShapeBuilder& builder, const char* type, const ShapeParameters& p,
                        const Parameters& parameters)
{
    // Names must match exactly, including case: "UFO" is a shape, "ufo" is not.
    const auto is = [type](const char* name) { return std::strcmp(type, name) == 0; };
    // The proportion arrives in percent and is passed on as a factor, 50 as 0.5. Left out it is 0,
    // unlike the prism's, which is then 1.
    if (is("cylinder")) {
        builder.addCylinder(p, parameters.flag("top", true), parameters.flag("bottom", true),
                            parameters.number("proportion", 0.f) / 100.f);
    } else if (is("UFO")) {
        builder.addUfo(p);
    } else if (is("sphere")) {
        // Two spellings of one parameter: "begin" is used if it can be read, else "start", else 0.
        // With "end" at 180 by default, a begin of 90 leaves the half of the sphere away from its
        // top pole.
        const int32_t start = parameters.integer("begin", parameters.integer("start", 0));
        builder.addSphere(p, start, parameters.integer("end", 180));
    } else if (is("cube")) {
        builder.addCube(p, parameters.flag("top", true), parameters.flag("bottom", true));
    } else if (is("dice")) {
        const Nml::Attribute* net = parameters.find("size");
        if (!net) {
            missing("dice needs the parameter ", "size");
            return;
        }
        // The three face measures are texels of the net and separate from p.size, the size of the
        // dice itself. A short list leaves the rest at 0.
        int32_t face[3] = {0, 0, 0};
        for (int32_t i = 0; i < 3; ++i) {
            readNumber(*net, i, kParameterTable, face[i]);
        }
        builder.addDice(p, face[0], face[1], face[2]);
    } else if (is("tree")) {
        builder.addTree(p, parameters.integer("number", 2));
    } else if (is("octahedron")) {
        builder.addOctahedron(p);
    } else if (is("rectPyramid")) {
        builder.addRectPyramid(p, parameters.flag("bottom", true));
    } else if (is("torus")) {
        // The tube's radius is the height over the width.
        if (p.size.x == 0.f) {
            // A width of 0 would make the tube's radius a division by zero.
            missing("torus needs a width other than 0 in its ", "size");
            return;
        }
        builder.addTorus(p);
    } else if (is("hole")) {
        builder.addHole(p);
    } else if (is("triangle")) {
        buildTriangle(builder, p, parameters);
    } else if (is("prism")) {
        float top = 1.f;
        float bottom = 1.f;
        if (const Nml::Attribute* proportion = parameters.find("proportion")) {
            // Once the attribute is there, a value missing from it counts as 0, not as 100: "50"
            // alone gives top 0.5 and bottom 0, while no proportion at all gives 1 and 1.
            float percent[2] = {0.f, 0.f};
            readNumber(*proportion, 0, kParameterTable, percent[0]);
            readNumber(*proportion, 1, kParameterTable, percent[1]);
            top = percent[0] / 100.f;
            bottom = percent[1] / 100.f;
        }
        // The corner count comes from "vertex", else from "number", else it is 8. The two names
        // are declared in different tables, so the inner call has to stay on the default table.
        builder.addPrism(p, parameters.integer("vertex", parameters.integer("number", 8), kCountTable),
                         parameters.integer("density", 1), parameters.flag("top", true),
                         parameters.flag("bottom", true), parameters.flag("side", true), top, bottom);
    } else if (is("gear")) {
        // Tests only that "z" is there; a value that cannot be read passes this test and gives 0
        // teeth.
        if (!parameters.find("z")) {
            missing("gear needs the parameter ", "z");
            return;
        }
        builder.addGear(p, parameters.integer("z", 0));
    } else if (is("bullet")) {
        // Unlike the other flags, only exactly 1 keeps this one on.
        builder.addBullet(p, parameters.integer("bottom", 1) == 1);
    } else if (is("star")) {
        // Every other point lies at 1 / sharp.
        const float sharp = parameters.number("sharp", 2.f);
        if (sharp == 0.f) {
            // The inner points lie at 1 / sharp, which has no value for 0. A negative divisor is
            // let through.
            missing("star needs a parameter other than 0: ", "sharp");
            return;
        }
        builder.addStar(p, parameters.integer("vertex", 5, kCountTable), parameters.flag("top", true),
                        parameters.flag("bottom", true), parameters.flag("side", true), sharp);
    } else if (is("bipyramid")) {
        const float sharp = parameters.number("sharp", 1.f);
        if (sharp == 0.f) {
            missing("bipyramid needs a parameter other than 0: ", "sharp");
            return;
        }
        // Takes no "side" switch, unlike the prism and the star; one in the document has no effect
        // here.
        builder.addBipyramid(p, parameters.integer("vertex", 10, kCountTable), parameters.flag("top", true),
                             parameters.flag("bottom", true), sharp);
    } else if (is("solidOfRevolution")) {
        buildProfile(builder, p, parameters);
    } else if (is("rock")) {
        builder.addRock(p);
    } else if (is("polygon")) {
        // Without any parameter element the polygon is a triangle with the default 3 corners. A
        // parameter element that is there but lacks "vertex" is refused instead of falling back.
        if (parameters.present() && !parameters.find("vertex")) {
            missing("polygon needs the parameter ", "vertex");
            return;
        }
        builder.addPolygon(p, parameters.integer("vertex", 3, kCountTable));
    } else if (is("belt")) {
        buildBelt(builder, p, parameters);
    } else if (is("doubleSpiral")) {
        // Only the parameter element itself is required; "rotate" inside it may be left out and is
        // then 0 degrees.
        if (!parameters.present()) {
            missing("doubleSpiral needs its ", "parameter");
            return;
        }
        builder.addDoubleSpiral(p, float(parameters.integer("rotate", 0)));
    }
    // "none" and every other name build nothing.
}

// Takes the corners from the first three "vertex" entries and ignores further ones. Only the
// texture rectangle of p is used.
void ShapeReader::buildTriangle(ShapeBuilder& builder, const ShapeParameters& p, const Parameters& parameters)
{
    // The corners stand as given, not scaled by the size.
    if (parameters.count("vertex") < 3) {
        missing("triangle needs three parameters ", "vertex");
        return;
    }
    Vector3 positions[3];
    for (int32_t i = 0; i < 3; ++i) {
        int32_t place[3] = {0, 0, 0};
        // Not null: the count above has made sure of at least three entries.
        const Nml::Attribute* corner = parameters.find("vertex", i);
        for (int32_t k = 0; k < 3; ++k) {
            readNumber(*corner, k, kCornerTable, place[k]);
        }
        positions[i].set(float(place[0]), float(place[1]), float(place[2]));
    }
    // The corners take the rectangle's origin, the end of its height and the end of its width, in
    // that order. A rect 0, 0, 64, 32 gives (0, 0), (0, 32) and (64, 0), so the order of the
    // "vertex" entries decides how the picture lies on the triangle.
    const Vector2 uvs[3] = {Vector2(p.x, p.y), Vector2(p.x, p.y + p.height), Vector2(p.x + p.width, p.y)};
    builder.setFlatTriangle(uvs, positions);
}

// Collects the profile's points into two parallel arrays, one of radii and one of heights, and has
// the builder turn them into a solid. Points keep their document order.
void ShapeReader::buildProfile(ShapeBuilder& builder, const ShapeParameters& p, const Parameters& parameters)
{
    const int32_t count = parameters.count("vertex");
    if (count < 2) {
        missing("solidOfRevolution needs two or more parameters ", "vertex");
        return;
    }
    // Sized by the count of "vertex" attributes; the loop below fills one entry for each attribute
    // of that same name, so k ends at count. The two tests of the name have to stay alike.
    Array2D<float> radii(count);
    Array2D<float> heights(count);
    int32_t k = 0;
    // Walks all attributes once instead of looking up each "vertex" by index. The element cannot
    // be null here, as a count of two or more needs one.
    for (PoolList<Nml::Attribute>::Iterator i(parameters.element()->attributes()); !i.atEnd(); i.next()) {
        const Nml::Attribute& point = *i.current();
        if (point.name() == "vertex") {
            int32_t percent[2] = {0, 0};
            readNumber(point, 0, kProfileTable, percent[0]);
            readNumber(point, 1, kProfileTable, percent[1]);
            *radii.element(k) = float(percent[0]) / 100.f;
            *heights.element(k) = float(percent[1]) / 100.f;
            ++k;
        }
    }
    builder.latheAuto(radii.element(0), heights.element(0), nullptr, count, p);
}

// Reads the curves of a belt into local objects and hands them to the builder, with defaults for
// all but the time and the first path.
void ShapeReader::buildBelt(ShapeBuilder& builder, const ShapeParameters& p, const Parameters& parameters)
{
    const Nml::Element* belt = parameters.element();
    // The order of the tests matters: belt has to be known not to be null before its children are
    // counted.
    if (!belt || !parameters.find("time") || belt->childCount("curve") < 1) {
        missing("belt needs the parameters ", "time and curve");
        return;
    }
    const float time = float(parameters.integer("time", 0));

    VectorCurve axis;
    // The defaults of axis and width hold when their child is absent. Both are used only for a
    // belt along a single path; between two paths they are read but not passed on.
    axis.setConstant(Vector3(0.f, 0.f, 65536.f));
    if (const Nml::Element* child = belt->findChild("axis")) {
        axis.read(*child);
    }
    Curve width;
    width.setConstant(64.f);
    if (const Nml::Element* child = belt->findChild("width")) {
        width.read(*child);
    }
    // Percentages: a side the document leaves out keeps the constant.
    Curve transparency[2];
    VectorCurve color[2];
    for (int32_t j = 0; j < 2; ++j) {
        transparency[j].setConstant(1.f);
        color[j].setConstant(Vector3(1.f, 1.f, 1.f));
        if (const Nml::Element* child = belt->findChild("transparency", j)) {
            // The document's values are percentages while the constant is a factor. Scaling up
            // first puts the constant 1 into percent as 100, so that whatever the read leaves of
            // it returns to 1 below, and a value of 50 read from the document becomes 0.5. The
            // colours take the same three steps, and their order must not change.
            transparency[j].scale(100.f);
            transparency[j].read(*child);
            transparency[j].scale(0.01f);
        }
        if (const Nml::Element* child = belt->findChild("color", j)) {
            color[j].scale(100.f);
            color[j].read(*child);
            color[j].scale(0.01f);
        }
    }
    // One child serves both sides.
    BeltSides sides;
    for (int32_t j = 0; j < 2; ++j) {
        // The second side has a curve of its own only if there are two children; otherwise it
        // shares the first side's, which is the constant if there are none. Transparency and
        // colour are decided separately. The sides hold pointers to the local arrays and so are
        // valid only until this method returns.
        const bool own = j == 0 || belt->childCount("transparency") > 1;
        sides.transparency[j] = &transparency[own ? j : 0];
        const bool ownColor = j == 0 || belt->childCount("color") > 1;
        sides.color[j] = &color[ownColor ? j : 0];
    }

    // Exactly two paths make a ribbon between them.
    const int32_t paths = belt->childCount("curve");
    VectorCurve path0;
    // The first curve exists, as the check at the top has made sure of it.
    path0.read(*belt->findChild("curve"));
    // With three or more curves the belt follows the first alone, and the others are not read.
    if (paths == 2) {
        VectorCurve path1;
        path1.read(*belt->findChild("curve", 1));
        builder.addBeltBetween(p, time, path0, path1, sides);
    } else {
        builder.addBelt(p, time, path0, axis, width, sides);
    }
}

} // namespace

// Reads a whole document element into this builder. False means only that the shape did not fit;
// parameters that are missing are reported, yet the result is still true.
bool ShapeBuilder::read(const Nml::Element& element, const char* documentName)
{
    // The same name has to open and close the span of problems around the read, with a null name
    // turned into an empty one in both places.
    beginDocumentProblems(documentName ? documentName : "");
    ShapeReader(documentName).read(*this, element);
    endDocumentProblems(documentName ? documentName : "");
    if (!mOverflowed) {
        return true;
    }
    reportDocumentProblem("ShapeBuilder : shape needs more than " + std::to_string(vertexCapacity()) + " vertices or " +
                          std::to_string(indexCapacity()) + " indices, left out! ( " +
                          (documentName ? documentName : "") + " )");
    // Emptying both counts drops the whole shape, including whatever the builder held before the
    // call, so that no half-built geometry with incomplete indices is drawn.
    mVertexCount = 0;
    mIndexCount = 0;
    return false;
}

} // namespace Picture
