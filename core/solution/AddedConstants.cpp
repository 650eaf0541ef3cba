#include "solution/AddedConstants.h"

namespace molvex {

long double AddedLogKAt(const ConstantTable& t, const ComponentEntry& e, int q, int z,
                        long double ionicStrength) {
    const int m = z - e.protons;
    if (m < 1)
        return e.logK;
    const long double diff = ActivityTermOf(t, ionicStrength) - ActivityTermOf(t, e.ionicStrength);
    return e.logK - 2 * q * m * diff;
}

} // namespace molvex
