#include "cli/RecipeCommand.h"

#include "cli/CliRun.h"
#include "cli/ErrorLine.h"
#include "cli/OptionChecks.h"
#include "cli/RecordJson.h"
#include "constants/ConstantSetFile.h"
#include "document/SolutionDocument.h"
#include "format/Format.h"
#include "format/Quoted.h"
#include "provenance/Chemistry.h"
#include "recipe/LadderTargets.h"
#include "recipe/MixingLadder.h"
#include "recipe/Recipe.h"
#include "recipe/RecipeText.h"
#include "recipe/SolutionFile.h"
#include "recipe/StocksFile.h"
#include "series/Series.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ostream>

namespace molvex {

namespace {

using Json = nlohmann::ordered_json;

Json RecipeJson(const Recipe& recipe, const StockLibrary& library) {
    Json j;
    j["volume_ml"] = static_cast<double>(recipe.volumeMl);
    j["items"] = Json::array();
    for (const RecipeItem& item : recipe.items)
        j["items"].push_back({{"stock", library.stocks[item.stock].name},
                              {"volume_ul", static_cast<double>(item.volumeUl)},
                              {"umol", static_cast<double>(item.umol)}});
    j["water_ul"] = static_cast<double>(recipe.waterUl);
    const RecipeIonicStrength& io = recipe.ionicStrength;
    if (io.titrant)
        j["titrant"] = {{"stock", library.stocks[*io.titrant].name},
                        {"volume_ul", static_cast<double>(io.titrantUl)},
                        {"mM", static_cast<double>(io.titrantMM)},
                        {"ph", static_cast<double>(recipe.pH)}};
    Json ionic;
    ionic["before_salt_M"] = static_cast<double>(io.beforeSaltM);
    ionic["salt"] = io.salt ? Json(library.stocks[*io.salt].name) : Json(nullptr);
    ionic["salt_ul"] = static_cast<double>(io.saltUl);
    ionic["after_salt_M"] = static_cast<double>(io.afterSaltM);
    j["ionic_strength"] = ionic;
    j["warnings"] = Json::array();
    for (const RecipeWarning& w : recipe.warnings)
        j["warnings"].push_back(w.message);
    return j;
}

struct Refused {
    std::string message;
};

// As the computed ionic strength of one calculation settles.
constexpr long double kRecipeIonicStrengthTolerance = 1e-9L;
constexpr int kMostRecipeRounds = 200;

// Enough digits that IO reads back the count far inside the tolerance.
std::string ExactText(long double i) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lf", i);
    return buffer;
}

void CheckVolume(double volumeMl) {
    if (!IsFinalVolume(volumeMl))
        throw Refused{"--volume must be a final volume in ml greater than 0"};
}

// Every recipe, one or one per series point, warns below the same checked limit.
void CheckVolumeAndPipette(const RecipeCliOptions& options) {
    CheckVolume(options.volumeMl);
    if (!IsPipetteLimit(options.minPipetteUl))
        throw Refused{"--min-pipette must be a volume in uL, 0 or more"};
}

// The stocks may name any component of the catalog in use (the bundled one when the
// command line adds none), whether or not the solution adds it.
StockLibrary ReadStocks(const std::string& path, const ComponentCatalog& catalog) {
    StockLibrary library;
    if (auto error = ReadStocksFile(path, library, &catalog))
        throw Refused{error->Describe()};
    return library;
}

ComponentCatalog CatalogFor(const Session& session) {
    if (!session.catalog.components.empty())
        return session.catalog;
    ConstantSetOrError bundled = ReadBundledCatalog();
    if (!bundled.ok())
        throw Refused{bundled.error->Describe()};
    return bundled.set.catalog;
}

// The added components of the two solutions of a ladder, at the totals their solves hold;
// nothing when neither adds any.
std::optional<LadderComponents> LadderComponentsOf(const Session& a, const Session& b) {
    if (a.componentResults.empty() && b.componentResults.empty() &&
        a.solver == SolverChoice::Specified)
        return std::nullopt;
    LadderComponents c;
    c.catalog = a.catalog;
    if (!(a.catalog == b.catalog))
        if (auto clash = MergeCatalog(c.catalog, b.catalog))
            throw Refused{"no ladder: the components of A and B differ: " + *clash};
    c.solver = a.solver;
    for (const ComponentResult& r : a.componentResults)
        c.a.push_back({r.name, false, r.total});
    for (const ComponentResult& r : b.componentResults)
        c.b.push_back({r.name, false, r.total});
    return c;
}

Json ComponentResultsJson(const std::vector<ComponentResult>& results) {
    Json list = Json::array();
    for (const ComponentResult& c : results) {
        Json one;
        one["name"] = c.name;
        one["total_M"] = static_cast<double>(c.total);
        one["free_M"] = static_cast<double>(c.free);
        list.push_back(one);
    }
    return list;
}

} // namespace

void AddRecipeOptions(CLI::App& app, RecipeCliOptions& options) {
    app.add_option("--recipe", options.stocks,
                   "print what to pipette for the solution from the stocks library FILE")
        ->type_name("FILE");
    app.add_option("--volume", options.volumeMl,
                   "with --recipe: the final volume, ml; with --mix: the volume of each mixture")
        ->type_name("ML")
        ->check(NumberText("a volume in ml greater than 0"));
    app.add_option("--min-pipette", options.minPipetteUl,
                   "with --recipe or --mix: warn below this volume, uL")
        ->default_val(0.5)
        ->type_name("UL")
        ->check(NumberText("a volume in uL, 0 or more"));
    app.add_option("--mix", options.mix, "mix the solution files A and B into a pCa ladder")
        ->expected(2)
        ->type_name("FILE");
    app.add_option("--target", options.target,
                   "with --mix: the pCa values, PC=FROM:TO:STEP or PC=T1,T2,...")
        ->type_name("PC=RANGE");
}

bool WantsRecipe(const RecipeCliOptions& options) {
    return !options.stocks.empty();
}

bool WantsMix(const RecipeCliOptions& options) {
    return !options.mix.empty();
}

int RunRecipe(Session& session, const RecipeCliOptions& options, bool json, std::ostream& out,
              std::ostream& err, bool computedIonicStrength) {
    try {
        CheckVolumeAndPipette(options);
        const StockLibrary library = ReadStocks(options.stocks, CatalogFor(session));
        RecipeOptions recipeOptions;
        recipeOptions.minPipetteUl = options.minPipetteUl;
        recipeOptions.computedIonicStrength = computedIonicStrength;
        const DisplayText display = session.display;
        RecipeOutcome recipe;
        int rounds = 0;
        // Typed: one round at IO. Computed: IO takes the count until it moves I by at most
        // kRecipeIonicStrengthTolerance.
        for (rounds = 1; rounds <= kMostRecipeRounds; ++rounds) {
            session.display = display;
            const CalculationOutcome outcome = Calculate(session);
            if (outcome.status == OutcomeStatus::Rejected)
                throw Refused{outcome.message};
            if (outcome.status == OutcomeStatus::Faulted) {
                WriteErrorLine(err, "the calculation failed: " + outcome.message);
                return 3;
            }
            recipe = MakeRecipe(session.record, library, options.volumeMl, recipeOptions,
                                AddedToRecipeOf(session.componentResults, session.catalog));
            if (recipe.refusal)
                throw Refused{"no recipe: " + recipe.refusal->message};
            if (!computedIonicStrength)
                break;
            const long double used = session.record.IonicStrength;
            const long double counted = recipe.recipe->ionicStrength.beforeSaltM;
            if (std::fabs(counted - used) <= kRecipeIonicStrengthTolerance)
                break;
            SetFieldText(session.panel, Field::IO, ExactText(counted));
        }
        if (rounds > kMostRecipeRounds)
            throw Refused{"no recipe: the ionic strength of the recipe's ions did not settle "
                          "within " +
                          std::to_string(kMostRecipeRounds) + " rounds"};
        if (json) {
            Json doc = RecipeJson(*recipe.recipe, library);
            if (computedIonicStrength) {
                doc["ionic_strength"]["computed_M"] =
                    static_cast<double>(session.record.IonicStrength);
                doc["ionic_strength"]["rounds"] = rounds;
            }
            doc["chemistry"] = ChemistryJson(ChemistryOf(SolutionOf(session)));
            out << doc.dump(2) << '\n';
        } else {
            for (const std::string& line : RecipeLines(*recipe.recipe, library))
                out << line << '\n';
            if (computedIonicStrength)
                out << "Ionic strength computed from the recipe's ions = "
                    << FormatConcentrationUnpadded(session.record.IonicStrength)
                    << " (the solution solved at it, no salt added)\n";
        }
        return 0;
    } catch (const Refused& r) {
        WriteErrorLine(err, r.message);
        return 2;
    }
}

int RunRecipeSeries(const RecipeCliOptions& options, const std::string& vary,
                    const Solution& solution, bool json, std::ostream& out, std::ostream& err) {
    try {
        CheckVolumeAndPipette(options);
        // The stocks may name any component of the solution's catalog, as one recipe's do.
        Session catalogHolder;
        catalogHolder.catalog = solution.components.catalog;
        const StockLibrary library = ReadStocks(options.stocks, CatalogFor(catalogHolder));
        const std::size_t eq = vary.find('=');
        const std::string code = eq == std::string::npos ? vary : vary.substr(0, eq);
        const auto field = FieldFromCode(code);
        const bool component = code.rfind(kAddedPrefix, 0) == 0;
        if (!field && !component)
            throw Refused{"--vary needs CODE=RANGE with a field code or ADD:NAME, got " +
                          Quoted(vary)};
        SeriesPlan plan;
        const std::string range = vary.substr(eq + 1);
        if (const auto error = field ? PlanSeries(solution, {*field, range}, plan)
                                     : PlanComponentSeries(
                                           solution, code.substr(kAddedPrefix.size()), range, plan))
            throw Refused{std::string(field ? "--vary: " : "--vary ").append(*error)};
        RecipeOptions recipeOptions;
        recipeOptions.minPipetteUl = options.minPipetteUl;
        std::vector<Recipe> recipes;
        std::vector<std::string> headings;
        CalculationContext context;
        for (std::size_t i = 0; i < plan.texts.size(); ++i) {
            const SeriesPoint point = RunSeriesPoint(plan, i, &context);
            const std::string heading = code + "=" + point.text;
            if (point.result.status != OutcomeStatus::Ok)
                throw Refused{"point " + heading + ": " + OutcomeText(point.result)};
            // Each point's own totals of the added components, a varied one's at its text.
            RecipeOutcome recipe =
                MakeRecipe(point.result.record, library, options.volumeMl, recipeOptions,
                           AddedToRecipeOf(point.components, plan.start.catalog));
            if (recipe.refusal)
                throw Refused{"point " + heading + ": no recipe: " + recipe.refusal->message};
            recipes.push_back(std::move(*recipe.recipe));
            headings.push_back(heading);
        }
        if (json) {
            Json doc = Json::array();
            const Json chemistry = ChemistryJson(ChemistryOf(solution));
            for (const Recipe& r : recipes) {
                doc.push_back(RecipeJson(r, library));
                doc.back()["chemistry"] = chemistry;
            }
            out << doc.dump(2) << '\n';
        } else {
            for (const std::string& line : RecipeColumnLines(recipes, headings, library))
                out << line << '\n';
        }
        return 0;
    } catch (const Refused& r) {
        WriteErrorLine(err, r.message);
        return 2;
    }
}

int RunMix(const RecipeCliOptions& options, bool json, std::ostream& out, std::ostream& err) {
    try {
        CheckVolume(options.volumeMl);
        if (options.target.empty())
            throw Refused{"--mix needs --target PC=FROM:TO:STEP"};
        if (!(options.minPipetteUl >= 0))
            throw Refused{"--min-pipette must be a volume in uL, 0 or more"};
        std::vector<long double> targets;
        if (auto error = ParsePCaTargets(options.target, targets))
            throw Refused{"--target: " + *error};
        Session a, b;
        if (auto error = CalculateSolutionFile(options.mix[0], a))
            throw Refused{*error};
        if (auto error = CalculateSolutionFile(options.mix[1], b))
            throw Refused{*error};
        if (auto error = DifferentChemistry(a, options.mix[0], b, options.mix[1]))
            throw Refused{"no ladder: " + *error};
        const std::optional<LadderComponents> components = LadderComponentsOf(a, b);
        const MixingOutcome mixed =
            MixLadder(a.record, b.record, targets, options.volumeMl, a.table, a.convergence,
                      options.minPipetteUl, components ? &*components : nullptr);
        if (!mixed.ladder)
            throw Refused{"no ladder: " + mixed.refusal};
        if (json) {
            Json doc;
            doc["points"] = Json::array();
            for (const MixingPoint& p : mixed.ladder->points) {
                if (const RecordField* f = BeyondJsonRange(p.record)) {
                    WriteErrorLine(err, BeyondJsonRangeMessage(p.record, *f));
                    return kExitFault;
                }
                doc["points"].push_back({{"target_pca", static_cast<double>(p.targetPCa)},
                                         {"fraction_b", static_cast<double>(p.fractionB)},
                                         {"volume_a_ul", static_cast<double>(p.volumeAUl)},
                                         {"volume_b_ul", static_cast<double>(p.volumeBUl)},
                                         {"record", RecordJson(p.record)}});
                if (components)
                    doc["points"].back()["components"] = ComponentResultsJson(p.components);
            }
            doc["chemistry"] = ChemistryJson(ChemistryOf(SolutionOf(a)));
            doc["warnings"] = mixed.ladder->warnings;
            out << doc.dump(2) << '\n';
        } else {
            for (const std::string& line : LadderLines(*mixed.ladder))
                out << line << '\n';
        }
        return 0;
    } catch (const Refused& r) {
        WriteErrorLine(err, r.message);
        return 2;
    }
}

} // namespace molvex
