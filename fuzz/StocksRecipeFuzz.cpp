// The stocks-file reader and the recipe on whatever text it is given: a text is accepted
// or refused with a message, never a crash or an exception; an accepted library writes out
// to a text that reads back the same; and a recipe from it, when there is one, meets every
// total of the default solution with volumes not below 0 that add up to the final volume.

#include "fuzz/FuzzCheck.h"
#include "panel/Session.h"
#include "recipe/Recipe.h"
#include "recipe/StocksFile.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using namespace molvex;
using fuzz::Check;

const SolutionRecord& DefaultSolution() {
    static const SolutionRecord record = [] {
        Session session;
        StartSession(session);
        Calculate(session);
        return session.record;
    }();
    return record;
}

bool Near(long double a, long double b, long double scale) {
    return std::fabs(a - b) <= 1e-9L * scale + 1e-18L;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    StockLibrary library;
    const auto error = ParseStocks(text, "fuzz.json", library);
    if (error) {
        Check(error->file == "fuzz.json" && !error->problem.empty(),
              "a refusal names the file and the problem", text);
        return 0;
    }
    const std::string written = StocksText(library);
    StockLibrary back;
    Check(!ParseStocks(written, "written.json", back), "a written library reads back", text);
    Check(StocksText(back) == written, "a written library reads back the same", text);

    const SolutionRecord& record = DefaultSolution();
    const RecipeOutcome outcome = MakeRecipe(record, library, 10);
    Check(outcome.recipe.has_value() != outcome.refusal.has_value(),
          "a recipe or a refusal, never both", text);
    if (outcome.refusal) {
        Check(!outcome.refusal->message.empty(), "a refusal says why", text);
        return 0;
    }
    const Recipe& r = *outcome.recipe;
    long double sum = r.waterUl + r.ionicStrength.saltUl + r.ionicStrength.titrantUl;
    Check(r.waterUl >= 0 && r.ionicStrength.saltUl >= 0 && r.ionicStrength.titrantUl >= 0,
          "water, salt and titrant not below 0", text);
    const std::array<long double, kComponents> totals = ComponentTotals(record);
    std::array<long double, kComponents> brought{};
    for (const RecipeItem& item : r.items) {
        Check(item.volumeUl >= 0, "no volume below 0", text);
        sum += item.volumeUl;
        for (int c = 0; c < kComponents; ++c)
            brought[c] += item.volumeUl / 10000 *
                          ComponentMolar(library.stocks[item.stock], static_cast<Component>(c));
    }
    Check(Near(sum, 10000, 10000), "the additions and the water make the final volume", text);
    for (int c = 0; c < kComponents; ++c)
        Check(Near(brought[c], totals[c], totals[c] + brought[c]), "every total is met", text);
    return 0;
}
