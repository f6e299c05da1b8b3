#include "SeamDoubles.h"

// The database's tests read the faces and icons their records name: in the
// programs that link the database's doubles every name has both, from the
// start.
namespace {

const bool gEveryNameFound = [] {
    SeamDoubles::setEveryNameFound(true);
    return true;
}();

} // namespace
