// Speed of recipes and ladders: the recipe of every point of a 20-point series (target at
// most 1 ms), the same with each point's calculation, and a 10-point mixing ladder (target
// at most 20 ms); the same with an added ligand and a titrant stock.

#include "panel/Session.h"
#include "recipe/MixingLadder.h"
#include "recipe/Recipe.h"
#include "recipe/StocksFile.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace molvex;

Session Calculated(Mode mode, const std::vector<std::pair<Field, std::string>>& texts) {
    Session s;
    StartSession(s);
    SelectMode(s, mode);
    for (const auto& [field, text] : texts)
        SetFieldText(s.panel, field, text);
    if (Calculate(s).status != OutcomeStatus::Ok)
        throw std::runtime_error("benchmark solution not calculated");
    return s;
}

// Mode 3 at pCa 9, 8.75, ... 4.25: the totals of Ca and Mg change from point to point.
std::vector<std::string> SeriesTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i)
        texts.push_back(std::to_string(9.0 - 0.25 * i));
    return texts;
}

void BM_RecipeOf20PointSeries(benchmark::State& state) {
    const StockLibrary library = DefaultStocks();
    std::vector<SolutionRecord> records;
    for (const std::string& pca : SeriesTexts())
        records.push_back(Calculated(3, {{Field::PC, pca}}).record);
    for (auto _ : state)
        for (const SolutionRecord& r : records) {
            RecipeOutcome outcome = MakeRecipe(r, library, 10);
            benchmark::DoNotOptimize(outcome);
        }
}
BENCHMARK(BM_RecipeOf20PointSeries)->Unit(benchmark::kMicrosecond);

void BM_RecipeOf20PointSeriesWithTheCalculations(benchmark::State& state) {
    const StockLibrary library = DefaultStocks();
    const std::vector<std::string> texts = SeriesTexts();
    for (auto _ : state)
        for (const std::string& pca : texts) {
            Session s = Calculated(3, {{Field::PC, pca}});
            RecipeOutcome outcome = MakeRecipe(s.record, library, 10);
            benchmark::DoNotOptimize(outcome);
        }
}
BENCHMARK(BM_RecipeOf20PointSeriesWithTheCalculations)->Unit(benchmark::kMicrosecond);

// Relaxing and activating solutions of 10 mM EGTA and 5 mM ATP, pCa 9 to 4.5.
void BM_MixingLadder10Points(benchmark::State& state) {
    const std::vector<std::pair<Field, std::string>> common = {
        {Field::IO, "0.15"}, {Field::PH, "7.0"}, {Field::EG, "10"}, {Field::TT, "5"}};
    auto a = common, b = common;
    a.insert(a.end(), {{Field::TM, "5.5"}, {Field::TC, "0"}});
    b.insert(b.end(), {{Field::TM, "5.3"}, {Field::TC, "10"}});
    const SolutionRecord relaxing = Calculated(1, a).record;
    const Session activating = Calculated(1, b);
    const std::vector<long double> targets = {9, 8.5, 8, 7.5, 7, 6.5, 6, 5.5, 5, 4.6};
    for (auto _ : state) {
        MixingOutcome outcome = MixLadder(relaxing, activating.record, targets, 1, activating.table,
                                          activating.convergence);
        if (!outcome.ladder)
            state.SkipWithError(outcome.refusal.c_str());
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_MixingLadder10Points)->Unit(benchmark::kMillisecond);

// A ligand that holds H and Ca, of the shape the catalog gives BAPTA; numbers for the
// benchmark only.
ComponentCatalog BenchCatalog() {
    ComponentCatalog c;
    AddedComponent l;
    l.name = "Lx";
    l.kind = ComponentKind::Ligand;
    l.charge = -4;
    c.components.push_back(l);
    for (const auto& [metal, logK] :
         {std::pair<const char*, long double>{"H", 6.36L}, {"Ca", 6.97L}}) {
        ComponentEntry e;
        e.metal = metal;
        e.ligand = "Lx";
        e.logK = logK;
        e.ionicStrength = 0.1L;
        c.entries.push_back(e);
    }
    return c;
}

// The recipes of 20 mode-3 points with 10 mM of the ligand from its K4 stock, a KOH titrant
// and the KCl salt.
void BM_RecipeOf20PointsWithAnAddedLigandAndTitrant(benchmark::State& state) {
    StockLibrary library = DefaultStocks();
    Stock ligand;
    ligand.name = "K4Lx 100 mM";
    ligand.contains = {{"Lx", 100}, {"K", 400}};
    Stock koh;
    koh.name = "KOH 1 M";
    koh.contains = {{"K", 1000}};
    koh.titrant = true;
    library.stocks.push_back(ligand);
    library.stocks.push_back(koh);
    std::vector<std::pair<SolutionRecord, AddedToRecipe>> points;
    for (const std::string& pca : SeriesTexts()) {
        Session s;
        StartSession(s);
        SelectMode(s, 3);
        SetFieldText(s.panel, Field::PC, pca);
        s.catalog = BenchCatalog();
        s.added = {{"Lx", false, 0.010L}};
        if (Calculate(s).status != OutcomeStatus::Ok)
            throw std::runtime_error("benchmark solution not calculated");
        points.emplace_back(s.record, AddedToRecipeOf(s.componentResults, s.catalog));
    }
    for (auto _ : state)
        for (const auto& [record, added] : points) {
            RecipeOutcome outcome = MakeRecipe(record, library, 10, {}, added);
            if (!outcome.recipe)
                state.SkipWithError(outcome.refusal->message.c_str());
            benchmark::DoNotOptimize(outcome);
        }
}
BENCHMARK(BM_RecipeOf20PointsWithAnAddedLigandAndTitrant)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
