#include "recipe/RecipeText.h"

#include "recipe/PlainNumber.h"

#include "format/Format.h"

#include <algorithm>
#include <cmath>

namespace molvex {

namespace {

constexpr int kNumberWidth = 13;

// FormatReal right-aligned in `width` columns: its short exponent form ("9.9E-5") comes
// without the blanks that align the fixed form.
std::string Cell(long double x, int width, int decimals) {
    const std::string text = FormatReal(x, width, decimals);
    const auto w = static_cast<std::size_t>(width);
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

std::string Padded(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::size_t NameWidth(const StockLibrary& library) {
    std::size_t width = 8;
    for (const Stock& s : library.stocks)
        width = std::max(width, s.name.size() + 2);
    return width;
}

std::vector<std::string> IonicStrengthLines(const Recipe& recipe, const StockLibrary& library) {
    const RecipeIonicStrength& io = recipe.ionicStrength;
    std::vector<std::string> lines;
    lines.push_back("Ionic strength as mixed  = " + FormatConcentrationUnpadded(io.beforeSaltM) +
                    (io.titrant ? " (every ion, counter-ions and the titrant included)"
                                : " (every ion, counter-ions included)"));
    if (io.salt)
        lines.push_back("Ionic strength with salt = " + FormatConcentrationUnpadded(io.afterSaltM) +
                        " (" + Plain(io.saltUl, 3) + " uL " + library.stocks[*io.salt].name +
                        ", to the " + Plain(io.targetM, 3) + " M of IO)");
    return lines;
}

} // namespace

std::string TitrantStep(const Recipe& recipe, const StockLibrary& library) {
    const RecipeIonicStrength& io = recipe.ionicStrength;
    if (!io.titrant)
        return {};
    std::string rest = io.salt ? library.stocks[*io.salt].name + " and water" : "water";
    return "Adjust to pH " + Plain(recipe.pH, 2) + " with about " + Plain(io.titrantUl, 1) +
           " uL " + library.stocks[*io.titrant].name + " (" + Plain(io.titrantMM, 3) +
           " mM), then add " + rest + " to " + Plain(recipe.volumeMl, 3) + " ml";
}

std::vector<std::string> RecipeLines(const Recipe& recipe, const StockLibrary& library,
                                     bool checkboxes) {
    const std::size_t width = NameWidth(library);
    const std::string box = checkboxes ? "[ ] " : "";
    const std::string indent(box.size(), ' ');
    std::vector<std::string> lines;
    lines.push_back("Recipe for " + Plain(recipe.volumeMl, 3) + " ml");
    lines.push_back(indent + Padded("stock", width) + PadToWidth("volume (uL)", kNumberWidth) +
                    PadToWidth("amount (umol)", kNumberWidth + 2));
    for (const RecipeItem& item : recipe.items)
        lines.push_back(box + Padded(library.stocks[item.stock].name, width) +
                        Cell(item.volumeUl, kNumberWidth, 3) +
                        Cell(item.umol, kNumberWidth + 2, 3));
    const RecipeIonicStrength& io = recipe.ionicStrength;
    if (io.titrant) {
        const Stock& titrant = library.stocks[*io.titrant];
        lines.push_back(box + Padded(titrant.name, width) + Cell(io.titrantUl, kNumberWidth, 3) +
                        Cell(UmolIn(titrant, io.titrantUl), kNumberWidth + 2, 3));
    }
    if (io.salt) {
        const Stock& salt = library.stocks[*io.salt];
        const long double umol = UmolIn(salt, io.saltUl);
        lines.push_back(box + Padded(salt.name, width) + Cell(io.saltUl, kNumberWidth, 3) +
                        Cell(umol, kNumberWidth + 2, 3));
    }
    lines.push_back(box + Padded("water", width) + Cell(recipe.waterUl, kNumberWidth, 3));
    if (io.titrant)
        lines.push_back(TitrantStep(recipe, library));
    for (const std::string& line : IonicStrengthLines(recipe, library))
        lines.push_back(line);
    for (const RecipeWarning& w : recipe.warnings)
        lines.push_back("warning: " + w.message);
    return lines;
}

std::vector<std::string> RecipeColumnLines(const std::vector<Recipe>& recipes,
                                           const std::vector<std::string>& headings,
                                           const StockLibrary& library, bool checkboxes) {
    const std::size_t width = NameWidth(library);
    const std::string box = checkboxes ? "[ ] " : "";
    const std::string indent(box.size(), ' ');
    std::vector<std::string> lines;
    if (recipes.empty())
        return lines;
    lines.push_back("Recipes for " + Plain(recipes.front().volumeMl, 3) + " ml, volumes in uL");
    std::string head = indent + Padded("stock", width);
    for (const std::string& h : headings)
        head += PadToWidth(h, kNumberWidth);
    lines.push_back(head);
    // Every stock that any of the recipes uses, in library order.
    for (std::size_t s = 0; s < library.stocks.size(); ++s) {
        bool used = false;
        std::string row = box + Padded(library.stocks[s].name, width);
        for (const Recipe& r : recipes) {
            const long double v = StockVolumeUl(r, s);
            used = used || v > 0;
            row += Cell(v, kNumberWidth, 3);
        }
        if (used)
            lines.push_back(row);
    }
    std::string water = box + Padded("water", width);
    std::string before = indent + Padded("I mixed", width);
    std::string after = indent + Padded("I salt", width);
    for (const Recipe& r : recipes) {
        water += Cell(r.waterUl, kNumberWidth, 3);
        before +=
            PadToWidth(FormatConcentrationUnpadded(r.ionicStrength.beforeSaltM), kNumberWidth);
        after += PadToWidth(FormatConcentrationUnpadded(r.ionicStrength.afterSaltM), kNumberWidth);
    }
    lines.push_back(water);
    lines.push_back(before);
    lines.push_back(after);
    lines.push_back("I mixed: every ion counted, counter-ions included; I salt: with the "
                    "ionic-strength salt");
    for (std::size_t i = 0; i < recipes.size(); ++i)
        for (const RecipeWarning& w : recipes[i].warnings)
            lines.push_back("warning (" + headings[i] + "): " + w.message);
    return lines;
}

std::vector<std::string> LadderLines(const MixingLadder& ladder, bool checkboxes) {
    const std::string box = checkboxes ? "[ ] " : "";
    const std::string indent(box.size(), ' ');
    std::vector<std::string> lines;
    lines.push_back("pCa ladder, " + Plain(ladder.volumeMl, 3) + " ml of each mixture of A (pCa " +
                    Plain(ladder.pCaOfA, 3) + ") and B (pCa " + Plain(ladder.pCaOfB, 3) + ")");
    lines.push_back(indent + PadToWidth("pCa", 8) + PadToWidth("fraction B", 12) +
                    PadToWidth("A (uL)", 12) + PadToWidth("B (uL)", 12) +
                    PadToWidth("free Mg++", 12) + PadToWidth("MgATP", 12) + PadToWidth("I", 12));
    for (const MixingPoint& p : ladder.points)
        lines.push_back(box + Cell(p.pCa, 8, 3) + Cell(p.fractionB, 12, 5) +
                        Cell(p.volumeAUl, 12, 3) + Cell(p.volumeBUl, 12, 3) +
                        PadToWidth(FormatConcentrationUnpadded(p.record.FreeMg), 12) +
                        PadToWidth(FormatConcentrationUnpadded(p.record.MgATP), 12) +
                        PadToWidth(FormatConcentrationUnpadded(p.ionicStrength), 12));
    lines.push_back("I: with A and B each made up to their IO with salt, the species of the "
                    "mixture recounted");
    for (const std::string& w : ladder.warnings)
        lines.push_back("warning: " + w);
    return lines;
}

std::vector<std::string> SolidLines(const StockLibrary& library, long double volumeMl) {
    std::vector<std::string> lines;
    for (const Stock& s : library.stocks) {
        const auto mass = SolidMassG(s, volumeMl);
        if (!mass)
            continue;
        std::string line = s.name + ": weigh " + Plain(*mass, 4) + " g " +
                           (s.formula.empty() ? s.solid : s.formula) + " (" +
                           Plain(*s.molarMassGPerMol, 3) + " g/mol)";
        if (s.purity != 1)
            line += ", which holds " + Plain(s.purity * 100, 1) + " % of the label";
        lines.push_back(line);
        if (!s.formula.empty() && !s.solid.empty())
            lines.push_back("    " + s.solid);
    }
    return lines;
}

} // namespace molvex
