// The layers above the database answering nothing, for the programs that
// evaluate expressions with no game and no database made (the fuzz builds and
// the benchmark), which link the database sources only because the
// expression functions refer to them: the database's services are the seams'
// doubles (tests/support/doubles), the picture layer's are here.

#include "SeamDoubles.h"

#include "picture/draw/DrawServices.h"

// rnd draws 1 (0 for a range of one), so that its branch is taken.
namespace {

const bool gDrawsOne = [] {
    SeamDoubles::setRandom({1});
    return true;
}();

} // namespace

// The picture layer's services, for the database's picture tables: these
// programs draw nothing and play no model.
namespace Picture::DrawServices {

const Tarvik::Math::Matrix34& yawBillboard()
{
    static const Tarvik::Math::Matrix34 identity = [] {
        Tarvik::Math::Matrix34 matrix;
        matrix.setIdentity();
        return matrix;
    }();
    return identity;
}

const Tarvik::Math::Matrix34& fullBillboard()
{
    return yawBillboard();
}

float lightIntensity(int32_t)
{
    return 1.0f;
}

} // namespace Picture::DrawServices
