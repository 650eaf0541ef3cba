// The constant-set reader on any text, component catalogs (version 2) included: it never
// crashes, it either refuses the text with a message naming the file or gives a set whose
// every value is finite and every component's name printable, and a set it accepts is written and
// read back to the same document, bit for bit.

#include "chem/ComponentName.h"
#include "constants/ConstantSetFile.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using namespace molvex;
using fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ConstantSetOrError read = ParseConstantSet(text, "fuzz.json");
    if (!read.ok()) {
        Check(read.error->Describe().rfind("fuzz.json: ", 0) == 0, "an error names the file", text);
        return 0;
    }
    Check(std::isfinite(read.set.referenceIonicStrength) && read.set.referenceIonicStrength >= 0,
          "an accepted set has a finite ionic strength of 0 or more", text);
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k) {
                const SetConstant& c = read.set.at(i, j, k);
                Check(std::isfinite(c.logK), "an accepted log K is finite", text);
                Check(!c.sd || (std::isfinite(*c.sd) && *c.sd >= 0),
                      "an accepted sd is finite and not negative", text);
            }
    for (const AddedComponent& c : read.set.catalog.components)
        Check(!ComponentNameProblem(c.name), "an accepted component's name is printable", text);
    const std::string written = ConstantSetText(read.set);
    const ConstantSetOrError again = ParseConstantSet(written, "fuzz.json");
    Check(again.ok(), "a written set reads back", written);
    Check(ConstantSetText(again.set) == written, "a set written twice gives the same text",
          written);
    return 0;
}
