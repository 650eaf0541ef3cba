#include "ui/Version.h"

namespace molvex {

// MOLVEX_VERSION comes from the build (ui/CMakeLists.txt), from the project's version.
const char* ProgramVersion() {
    return MOLVEX_VERSION;
}

} // namespace molvex
