#include "recipe/Recipe.h"

#include "recipe/PlainNumber.h"

#include "chem/IonCount.h"
#include "format/Format.h"
#include "format/Quoted.h"
#include "recipe/IonicStrengthCount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>

namespace molvex {

namespace {

// Volumes are fractions of the final volume while solving; a relative residual below this
// counts as an exact fit (the totals come from 80-bit arithmetic).
constexpr long double kFitTolerance = 1e-12L;

// The components of one recipe: the built-in ones in record order, then the solution's
// added ones; their totals in mol/l.
struct Totals {
    std::vector<std::string> names;
    std::vector<long double> molar;
    int size() const { return static_cast<int>(names.size()); }
};

using Matrix = std::vector<std::vector<long double>>; // [stock][component]

RecipeOutcome Refuse(std::string component, std::string stock, std::string message) {
    RecipeOutcome outcome;
    outcome.refusal = RecipeRefusal{std::move(component), std::move(stock), std::move(message)};
    return outcome;
}

// One candidate set of stocks and the fractions that fit it.
struct Fit {
    std::vector<std::size_t> stocks;
    std::vector<long double> fraction;
    bool fullRank = false;
    bool exact = false;
    int worstRow = -1; // the component furthest from its total when not exact
};

// Gaussian elimination with partial pivoting on the components' rows; the fractions come
// from the pivot rows, the other rows check that the fit is exact.
Fit FitStocks(const std::vector<std::size_t>& subset, const Matrix& columns,
              const std::vector<long double>& totals) {
    Fit fit;
    fit.stocks = subset;
    const int n = static_cast<int>(totals.size());
    const int k = static_cast<int>(subset.size());
    fit.fraction.assign(static_cast<std::size_t>(k), 0);
    std::vector<std::vector<long double>> a(static_cast<std::size_t>(n),
                                            std::vector<long double>(k + 1, 0));
    for (int r = 0; r < n; ++r) {
        for (int j = 0; j < k; ++j)
            a[r][j] = columns[subset[j]][r];
        a[r][k] = totals[r];
    }
    std::vector<int> pivotRow(static_cast<std::size_t>(k), 0);
    int row = 0;
    for (int j = 0; j < k; ++j) {
        int best = -1;
        long double bestValue = 0;
        for (int r = row; r < n; ++r)
            if (std::fabs(a[r][j]) > bestValue) {
                bestValue = std::fabs(a[r][j]);
                best = r;
            }
        if (best < 0)
            return fit; // a stock that adds nothing the others do not: not full rank
        std::swap(a[row], a[best]);
        for (int r = 0; r < n; ++r) {
            if (r == row || a[r][j] == 0)
                continue;
            const long double f = a[r][j] / a[row][j];
            for (int c = j; c <= k; ++c)
                a[r][c] -= f * a[row][c];
        }
        pivotRow[j] = row++;
    }
    // A column whose pivot is tiny against its entries is a dependent stock.
    for (int j = 0; j < k; ++j) {
        long double scale = 0;
        for (int r = 0; r < n; ++r)
            scale = std::max(scale, std::fabs(columns[subset[j]][r]));
        if (std::fabs(a[pivotRow[j]][j]) <= 1e-12L * scale)
            return fit;
    }
    fit.fullRank = true;
    for (int j = 0; j < k; ++j)
        fit.fraction[j] = a[pivotRow[j]][k] / a[pivotRow[j]][j];

    fit.exact = true;
    long double worst = 0;
    for (int r = 0; r < n; ++r) {
        long double brought = 0, scale = totals[r];
        for (int j = 0; j < k; ++j) {
            const long double part = columns[subset[j]][r] * fit.fraction[j];
            brought += part;
            scale = std::max(scale, std::fabs(part));
        }
        const long double miss = std::fabs(brought - totals[r]);
        if (miss > kFitTolerance * scale && miss > worst) {
            worst = miss;
            fit.exact = false;
            fit.worstRow = r;
        }
    }
    return fit;
}

// Every subset of `pool` of size k in lexicographic order, until `visit` returns true.
template <typename Visit>
bool ForEachSubset(const std::vector<std::size_t>& pool, std::size_t k, Visit visit) {
    if (k > pool.size())
        return false;
    std::vector<std::size_t> index(k);
    for (std::size_t i = 0; i < k; ++i)
        index[i] = i;
    std::vector<std::size_t> subset(k);
    while (true) {
        for (std::size_t i = 0; i < k; ++i)
            subset[i] = pool[index[i]];
        if (visit(subset))
            return true;
        std::size_t i = k;
        while (i > 0 && index[i - 1] == pool.size() - k + i - 1)
            --i;
        if (i == 0)
            return false;
        ++index[i - 1];
        for (std::size_t j = i; j < k; ++j)
            index[j] = index[j - 1] + 1;
    }
}

RecipeOutcome RefuseNegative(const Fit& fit, const StockLibrary& library, const Matrix& columns,
                             const Totals& totals, long double volumeMl) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < fit.stocks.size(); ++i)
        if (fit.fraction[i] < fit.fraction[j])
            j = i;
    const std::size_t s = fit.stocks[j];
    const Stock& stock = library.stocks[s];
    // The component of the stock that the others over-supply.
    int component = -1;
    for (int c = 0; c < totals.size() && component < 0; ++c)
        if (columns[s][c] > 0)
            component = c;
    long double others = 0;
    for (std::size_t i = 0; i < fit.stocks.size(); ++i)
        if (i != j)
            others += columns[fit.stocks[i]][component] * fit.fraction[i];
    const std::string& name = totals.names[component];
    return Refuse(name, stock.name,
                  name + ": stock " + Quoted(stock.name) + " would need a negative volume (" +
                      Plain(fit.fraction[j] * volumeMl * 1000, 3) +
                      " uL): the other stocks already bring " + Plain(others * 1000, 4) + " mM " +
                      name + ", more than total " + name + " " +
                      Plain(totals.molar[component] * 1000, 4) + " mM");
}

RecipeOutcome RefuseInexact(const Fit& fit, const StockLibrary& library, const Matrix& columns,
                            const Totals& totals) {
    const int c = fit.worstRow;
    long double brought = 0, most = -1;
    std::size_t culprit = fit.stocks.front();
    for (std::size_t i = 0; i < fit.stocks.size(); ++i) {
        const long double part = columns[fit.stocks[i]][c] * fit.fraction[i];
        brought += part;
        if (part > most) {
            most = part;
            culprit = fit.stocks[i];
        }
    }
    const Stock& stock = library.stocks[culprit];
    const std::string& name = totals.names[c];
    const bool contamination = c == static_cast<int>(Component::Ca) && LabelledMM(stock, "Ca") == 0;
    return Refuse(name, stock.name,
                  name + ": the stocks bring " + Plain(brought * 1000, 4) + " mM " + name +
                      " where total " + name + " is " + Plain(totals.molar[c] * 1000, 4) +
                      " mM; stock " + Quoted(stock.name) + " brings it " +
                      (contamination ? "as contamination: type a total Ca of at least that"
                                     : "with what else it holds"));
}

RecipeOutcome RefuseUncarried(int c, const StockLibrary& library, const Totals& totals,
                              const std::vector<std::size_t>& excluded,
                              const std::vector<std::string>& unwanted) {
    const std::string& name = totals.names[c];
    for (std::size_t s : excluded) {
        const Stock& stock = library.stocks[s];
        if (EntryMolar(stock, name) <= 0)
            continue;
        for (int d = 0; d < totals.size(); ++d)
            if (totals.molar[d] == 0 && LabelledMM(stock, totals.names[d]) > 0)
                return Refuse(name, stock.name,
                              name + ": the only stocks with " + name + " also hold " +
                                  totals.names[d] + " (stock " + Quoted(stock.name) +
                                  "), which this solution has none of");
        for (const std::string& other : unwanted)
            if (LabelledMM(stock, other) > 0)
                return Refuse(name, stock.name,
                              name + ": the only stocks with " + name + " also hold " + other +
                                  " (stock " + Quoted(stock.name) +
                                  "), which is not added to this solution");
    }
    return Refuse(name, "",
                  name + ": no stock carries " + name + " (total " + name + " " +
                      Plain(totals.molar[c] * 1000, 4) + " mM); add one to the stocks");
}

RecipeOutcome RefuseVolume(const Recipe& recipe, const StockLibrary& library,
                           long double additionsUl) {
    const long double finalUl = recipe.volumeMl * 1000;
    const long double excess = additionsUl - finalUl;
    // The largest addition is the one whose stock is worth making more concentrated.
    std::size_t stock = 0;
    long double largest = -1;
    for (const RecipeItem& item : recipe.items)
        if (item.volumeUl > largest) {
            largest = item.volumeUl;
            stock = item.stock;
        }
    if (recipe.ionicStrength.salt && recipe.ionicStrength.saltUl > largest) {
        largest = recipe.ionicStrength.saltUl;
        stock = *recipe.ionicStrength.salt;
    }
    const Stock& s = library.stocks[stock];
    const auto* entry = AmountEntry(s);
    const std::string head = "volume: the additions add up to " + Plain(additionsUl, 3) +
                             " uL, more than the final volume " + Plain(finalUl, 3) + " uL; ";
    if (largest > excess && entry)
        return Refuse("volume", s.name,
                      head + "stock " + Quoted(s.name) + " (" + Plain(largest, 3) +
                          " uL) would need to hold at least " +
                          Plain(entry->second * largest / (largest - excess), 3) + " mM " +
                          entry->first + " for the rest to fit");
    return Refuse("volume", s.name,
                  head + "even the largest, stock " + Quoted(s.name) + " (" + Plain(largest, 3) +
                      " uL), cannot shrink enough: the stocks must be more concentrated");
}

// Each stock's true component concentrations, mol/l, and which components it carries by
// label; the stocks that can serve and those left out for carrying a component the
// solution lacks.
struct StockColumns {
    Matrix molar;
    std::vector<std::uint64_t> carries;
    std::vector<std::size_t> usable, excluded;
};

// Names in "contains" that are components of the catalog but not of this solution (and no
// ion of known charge): a stock that holds one would bring what the solution lacks.
StockColumns ColumnsOf(const StockLibrary& library, const Totals& totals,
                       const std::vector<std::string>& unwanted) {
    StockColumns columns;
    columns.molar.assign(library.stocks.size(),
                         std::vector<long double>(static_cast<std::size_t>(totals.size()), 0));
    columns.carries.assign(library.stocks.size(), 0);
    for (std::size_t s = 0; s < library.stocks.size(); ++s) {
        const Stock& stock = library.stocks[s];
        if (stock.ionicStrengthSalt || stock.titrant)
            continue;
        bool holdsUnwanted = false;
        for (int c = 0; c < totals.size(); ++c) {
            columns.molar[s][c] = EntryMolar(stock, totals.names[c]);
            if (LabelledMM(stock, totals.names[c]) > 0) {
                columns.carries[s] |= std::uint64_t{1} << c;
                holdsUnwanted = holdsUnwanted || totals.molar[c] == 0;
            }
        }
        for (const std::string& other : unwanted)
            holdsUnwanted = holdsUnwanted || LabelledMM(stock, other) > 0;
        if (columns.carries[s] == 0)
            continue;
        (holdsUnwanted ? columns.excluded : columns.usable).push_back(s);
    }
    return columns;
}

// The fewest usable stocks that meet every total with volumes not below 0 (among as few,
// those listed first), or the refusal that says why none do.
std::variant<Fit, RecipeOutcome> ChooseStocks(const StockColumns& columns,
                                              const StockLibrary& library, const Totals& totals,
                                              const std::vector<std::string>& unwanted,
                                              long double volumeMl) {
    std::uint64_t required = 0;
    for (int c = 0; c < totals.size(); ++c)
        if (totals.molar[c] > 0)
            required |= std::uint64_t{1} << c;
    std::uint64_t covered = 0;
    for (std::size_t s : columns.usable)
        covered |= columns.carries[s];
    for (int c = 0; c < totals.size(); ++c)
        if ((required >> c & 1u) && !(covered >> c & 1u))
            return RefuseUncarried(c, library, totals, columns.excluded, unwanted);

    const std::vector<std::size_t>& usable = columns.usable;
    const auto most = static_cast<std::size_t>(totals.size());
    std::optional<Fit> chosen, negative, inexact;
    for (std::size_t k = 0; k <= std::min<std::size_t>(usable.size(), most) && !chosen; ++k)
        ForEachSubset(usable, k, [&](const std::vector<std::size_t>& subset) {
            std::uint64_t union_ = 0;
            for (std::size_t s : subset)
                union_ |= columns.carries[s];
            if ((union_ & required) != required)
                return false;
            Fit fit = FitStocks(subset, columns.molar, totals.molar);
            if (!fit.fullRank)
                return false;
            if (!fit.exact) {
                if (!inexact)
                    inexact = fit;
                return false;
            }
            const bool nonNegative = std::all_of(fit.fraction.begin(), fit.fraction.end(),
                                                 [](long double x) { return x >= 0; });
            if (!nonNegative) {
                if (!negative)
                    negative = fit;
                return false;
            }
            chosen = fit;
            return true;
        });
    if (chosen)
        return *chosen;
    if (negative)
        return RefuseNegative(*negative, library, columns.molar, totals, volumeMl);
    if (inexact)
        return RefuseInexact(*inexact, library, columns.molar, totals);
    return Refuse("stocks", "", "stocks: no set of the stocks meets every total");
}

// The chosen stocks and every stock with a final concentration, in library order; the µL
// they add and the ionic strength their ions that are not components bring.
struct Additions {
    long double volumeUl = 0;
    long double ionsFromStocks = 0;
    std::vector<std::pair<std::size_t, long double>> fractions; // stock, of the final volume
};

Additions AddItems(Recipe& recipe, const Fit& chosen, const StockLibrary& library,
                   const std::vector<std::string>& addedNames) {
    const long double finalUl = recipe.volumeMl * 1000;
    std::vector<std::pair<std::size_t, long double>> used;
    for (std::size_t i = 0; i < chosen.stocks.size(); ++i)
        used.emplace_back(chosen.stocks[i], chosen.fraction[i]);
    // Stocks with a wanted final concentration carry no component (the reader sees to it):
    // each is added at its concentration, whatever the totals.
    for (std::size_t s = 0; s < library.stocks.size(); ++s) {
        const Stock& stock = library.stocks[s];
        if (stock.finalMM)
            used.emplace_back(s, *stock.finalMM / (stock.contains.front().second * stock.purity));
    }
    std::sort(used.begin(), used.end());
    Additions added;
    for (const auto& [s, fraction] : used) {
        const Stock& stock = library.stocks[s];
        RecipeItem item;
        item.stock = s;
        item.volumeUl = fraction * finalUl;
        item.umol = UmolIn(stock, item.volumeUl);
        added.volumeUl += item.volumeUl;
        added.ionsFromStocks += fraction * IonicStrengthOfStockIons(stock, library, addedNames);
        recipe.items.push_back(item);
    }
    added.fractions = std::move(used);
    return added;
}

bool IsAdded(const std::vector<std::string>& addedNames, const std::string& name) {
    return std::find(addedNames.begin(), addedNames.end(), name) != addedNames.end();
}

// The titrant that brings the mixture to the record's pH: the charge that every species
// (the added components' too), the stocks' ions, H+ and OH- leave is cancelled by the
// titrant's ion, as the computed ionic strength finds its titrant. Its ions count before
// the salt's, which is neutral and leaves the balance as it is.
std::optional<RecipeOutcome> AddTitrant(Recipe& recipe, const SolutionRecord& record,
                                        const StockLibrary& library, const AddedToRecipe& added,
                                        const std::vector<std::string>& addedNames,
                                        Additions& additions) {
    RecipeIonicStrength& io = recipe.ionicStrength;
    io.titrant = TitrantIndex(library);
    if (!io.titrant)
        return std::nullopt;
    IonCountInputs inputs;
    inputs.metalsAsChlorides = false; // the stocks name their counter-ions
    long double otherCharge = 0;
    for (const auto& [s, fraction] : additions.fractions) {
        const Stock& stock = library.stocks[s];
        for (const auto& [entry, mm] : stock.contains) {
            if (ComponentFromName(entry) || IsAdded(addedNames, entry))
                continue;
            const long double molar = fraction * mm * stock.purity / 1000;
            if (entry == "K")
                inputs.potassium += molar;
            else if (entry == "Na")
                inputs.sodium += molar;
            else if (entry == "Cl")
                inputs.chloride += molar;
            else
                otherCharge += molar * ChargeOf(library, entry).value_or(0);
        }
    }
    // The added components count in ChargeOfAdded, the buffer among the stocks' ions: with no
    // buffer in the inputs the temperature moves nothing here.
    const IonCount count = CountIons(record, {}, inputs, record.IonicStrength, 25);
    const long double charge = count.chargeBeforeTitrant + ChargeOfAdded(added) + otherCharge;

    const Stock& titrant = library.stocks[*io.titrant];
    long double ionMolar = 0;
    int z = 0;
    for (const auto& [entry, mm] : titrant.contains)
        if (const int q = ChargeOf(library, entry).value_or(0); q != 0 && mm > 0) {
            ionMolar = mm * titrant.purity / 1000;
            z = q;
        }
    const long double fraction = -charge / (z * ionMolar);
    io.titrantMM = fraction * ionMolar * 1000;
    if (fraction < 0)
        return Refuse("titrant", titrant.name,
                      "titrant: the mixture needs " + Plain(-io.titrantMM, 4) + " mM of " +
                          (z > 0 ? "an acid (HCl)" : "a base (KOH or NaOH)") + ", not stock " +
                          Quoted(titrant.name) + ", to reach pH " + Plain(record.PH, 2));
    io.titrantUl = fraction * recipe.volumeMl * 1000;
    additions.volumeUl += io.titrantUl;
    additions.ionsFromStocks += fraction * IonicStrengthOfStockIons(titrant, library, addedNames);
    return std::nullopt;
}

// The salt that brings the mixture to the IO field and the water up to the final volume;
// the refusal when the stocks alone exceed the ionic strength or the volume.
std::optional<RecipeOutcome> AddSaltAndWater(Recipe& recipe, const SolutionRecord& record,
                                             const StockLibrary& library,
                                             const AddedToRecipe& addedComponents,
                                             const std::vector<std::string>& addedNames,
                                             Additions added, bool computed) {
    const long double finalUl = recipe.volumeMl * 1000;
    RecipeIonicStrength& io = recipe.ionicStrength;
    io.targetM = record.IonicStrength;
    io.beforeSaltM = IonicStrengthOfSpecies(record) + IonicStrengthOfAdded(addedComponents) +
                     added.ionsFromStocks;
    io.afterSaltM = io.beforeSaltM;
    io.salt = computed ? std::nullopt : SaltIndex(library);
    if (added.volumeUl > finalUl)
        return RefuseVolume(recipe, library, added.volumeUl);
    if (computed) {
        // The ionic strength is the count itself: nothing to make up.
    } else if (io.salt) {
        const Stock& salt = library.stocks[*io.salt];
        const long double saltIonic = IonicStrengthOfStockIons(salt, library, addedNames);
        if (io.beforeSaltM > io.targetM) {
            std::size_t most = recipe.items.empty() ? *io.salt : recipe.items.front().stock;
            long double mostIonic = -1;
            for (const RecipeItem& item : recipe.items) {
                const long double part =
                    item.volumeUl / finalUl *
                    IonicStrengthOfStockIons(library.stocks[item.stock], library, addedNames);
                if (part > mostIonic) {
                    mostIonic = part;
                    most = item.stock;
                }
            }
            return Refuse("ionic strength", library.stocks[most].name,
                          "ionic strength: as mixed, before any salt, it is " +
                              Plain(io.beforeSaltM, 4) + " M, above the " + Plain(io.targetM, 4) +
                              " M typed in IO; stock " + Quoted(library.stocks[most].name) +
                              " brings the most counter-ions");
        }
        if (saltIonic <= 0)
            return Refuse("ionic strength", salt.name,
                          "ionic strength: the salt stock " + Quoted(salt.name) +
                              " holds no charged ion");
        io.saltUl = (io.targetM - io.beforeSaltM) / saltIonic * finalUl;
        io.afterSaltM = io.beforeSaltM + io.saltUl / finalUl * saltIonic;
        added.volumeUl += io.saltUl;
        if (added.volumeUl > finalUl)
            return RefuseVolume(recipe, library, added.volumeUl);
    } else {
        recipe.warnings.push_back({"", "no stock is marked as the ionic-strength salt: the "
                                       "ionic strength stays as mixed"});
    }
    recipe.waterUl = finalUl - added.volumeUl;
    return std::nullopt;
}

// A salt, a stock of final_mm or the titrant that holds an added component would bring it
// beyond the total the solution holds.
std::optional<RecipeOutcome> RefuseAddedInFixedStocks(const StockLibrary& library,
                                                      const std::vector<std::string>& addedNames) {
    for (const Stock& stock : library.stocks) {
        if (!stock.ionicStrengthSalt && !stock.finalMM && !stock.titrant)
            continue;
        for (const std::string& name : addedNames)
            if (LabelledMM(stock, name) > 0)
                return Refuse(name, stock.name,
                              name + ": stock " + Quoted(stock.name) + " is " +
                                  (stock.titrant             ? "the titrant"
                                   : stock.ionicStrengthSalt ? "the ionic-strength salt"
                                                             : "added at its final_mm") +
                                  " and brings " + name +
                                  ", which the solution holds as an added component: it would "
                                  "come on top of total " +
                                  name + "; use a stock without it");
    }
    return std::nullopt;
}

void AddPipetteWarnings(Recipe& recipe, const StockLibrary& library, const RecipeOptions& options) {
    const std::string below = " uL is below what a pipette delivers (" +
                              Plain(options.minPipetteUl, 3) +
                              " uL): dilute the stock or make a larger volume";
    for (const RecipeItem& item : recipe.items)
        if (item.volumeUl > 0 && item.volumeUl < options.minPipetteUl)
            recipe.warnings.push_back(
                {library.stocks[item.stock].name,
                 library.stocks[item.stock].name + ": " + Plain(item.volumeUl, 3) + below});
    const RecipeIonicStrength& io = recipe.ionicStrength;
    if (io.titrant && io.titrantUl > 0 && io.titrantUl < options.minPipetteUl)
        recipe.warnings.push_back(
            {library.stocks[*io.titrant].name,
             library.stocks[*io.titrant].name + ": " + Plain(io.titrantUl, 3) + below});
    if (io.salt && io.saltUl > 0 && io.saltUl < options.minPipetteUl)
        recipe.warnings.push_back(
            {library.stocks[*io.salt].name,
             library.stocks[*io.salt].name + ": " + Plain(io.saltUl, 3) + below});
}

} // namespace

bool IsFinalVolume(long double volumeMl) {
    return volumeMl > 0 && std::isfinite(volumeMl);
}

bool IsPipetteLimit(long double minPipetteUl) {
    return minPipetteUl >= 0 && std::isfinite(minPipetteUl);
}

std::array<long double, kComponents> ComponentTotals(const SolutionRecord& r) {
    return {r.TotalMg, r.TotalCa, r.TotalATP, r.TotalEGTA, r.TotalEDTA, r.TotalADP, r.TotalPO4};
}

RecipeOutcome MakeRecipe(const SolutionRecord& record, const StockLibrary& library,
                         long double volumeMl, const RecipeOptions& options,
                         const AddedToRecipe& added) {
    const std::array<long double, kComponents> builtIn = ComponentTotals(record);
    Totals totals;
    totals.names.assign(kComponentNames, kComponentNames + kComponents);
    totals.molar.assign(builtIn.begin(), builtIn.end());
    std::vector<std::string> addedNames;
    for (const AddedTotal& t : added.totals) {
        totals.names.push_back(t.name);
        totals.molar.push_back(t.molar);
        addedNames.push_back(t.name);
    }
    if (library.stocks.size() > 64)
        return Refuse("stocks", "", "stocks: a recipe uses a library of at most 64 stocks");
    if (totals.size() > 64)
        return Refuse("stocks", "", "stocks: a recipe meets at most 64 components");
    if (auto refusal = RefuseAddedInFixedStocks(library, addedNames))
        return std::move(*refusal);
    // What the stocks name that is a component of the catalog but not of this solution.
    std::vector<std::string> unwanted;
    for (const Stock& stock : library.stocks)
        for (const auto& [entry, mm] : stock.contains)
            if (!ComponentFromName(entry) && !IsAdded(addedNames, entry) &&
                !ChargeOf(library, entry) && !IsAdded(unwanted, entry))
                unwanted.push_back(entry);
    const StockColumns columns = ColumnsOf(library, totals, unwanted);
    std::variant<Fit, RecipeOutcome> chosen =
        ChooseStocks(columns, library, totals, unwanted, volumeMl);
    if (auto* refusal = std::get_if<RecipeOutcome>(&chosen))
        return std::move(*refusal);

    Recipe recipe;
    recipe.volumeMl = volumeMl;
    recipe.pH = record.PH;
    Additions additions = AddItems(recipe, std::get<Fit>(chosen), library, addedNames);
    if (auto refusal = AddTitrant(recipe, record, library, added, addedNames, additions))
        return std::move(*refusal);
    if (auto refusal = AddSaltAndWater(recipe, record, library, added, addedNames, additions,
                                       options.computedIonicStrength))
        return std::move(*refusal);
    AddPipetteWarnings(recipe, library, options);
    return {std::move(recipe), std::nullopt};
}

long double StockVolumeUl(const Recipe& recipe, std::size_t stock) {
    long double v = 0;
    for (const RecipeItem& item : recipe.items)
        if (item.stock == stock)
            v = item.volumeUl;
    if (recipe.ionicStrength.salt == stock)
        v = recipe.ionicStrength.saltUl;
    if (recipe.ionicStrength.titrant == stock)
        v = recipe.ionicStrength.titrantUl;
    return v;
}

} // namespace molvex
