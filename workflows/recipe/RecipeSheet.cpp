#include "recipe/RecipeSheet.h"

#include "recipe/PlainNumber.h"

#include "format/Format.h"
#include "panel/ModeCaptions.h"
#include "recipe/RecipeText.h"

#include <algorithm>
#include <cmath>

namespace molvex {

namespace {

constexpr std::size_t kColumnWidth = 11;
constexpr std::size_t kLabelWidth = 16;

std::string WarningFor(const Recipe& recipe, const std::string& stock) {
    std::string text;
    for (const RecipeWarning& w : recipe.warnings)
        if (w.stock == stock)
            text += (text.empty() ? "" : "; ") + w.message.substr(stock.size() + 2);
    return text;
}

std::string Padded(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

} // namespace

std::vector<RecipeRow> RecipeRows(const Recipe& recipe, const StockLibrary& library) {
    std::vector<RecipeRow> rows;
    for (const RecipeItem& item : recipe.items) {
        const std::string& name = library.stocks[item.stock].name;
        rows.push_back(
            {name, Plain(item.volumeUl, 3), Plain(item.umol, 3), WarningFor(recipe, name)});
    }
    const RecipeIonicStrength& io = recipe.ionicStrength;
    if (io.titrant) {
        const Stock& titrant = library.stocks[*io.titrant];
        rows.push_back({titrant.name, Plain(io.titrantUl, 3),
                        Plain(UmolIn(titrant, io.titrantUl), 3), WarningFor(recipe, titrant.name)});
    }
    if (io.salt) {
        const Stock& salt = library.stocks[*io.salt];
        const long double umol = UmolIn(salt, io.saltUl);
        rows.push_back(
            {salt.name, Plain(io.saltUl, 3), Plain(umol, 3), WarningFor(recipe, salt.name)});
    }
    rows.push_back({"water", Plain(recipe.waterUl, 3), "", ""});
    return rows;
}

std::vector<std::string> IonicStrengthText(const Recipe& recipe, const StockLibrary& library) {
    const RecipeIonicStrength& io = recipe.ionicStrength;
    std::vector<std::string> lines;
    if (io.titrant)
        lines.push_back(TitrantStep(recipe, library));
    lines.push_back("Ionic strength as mixed: " + FormatConcentrationUnpadded(io.beforeSaltM) +
                    " (every ion, counter-ions included)");
    if (io.salt)
        lines.push_back("Ionic strength with salt: " + FormatConcentrationUnpadded(io.afterSaltM) +
                        " (" + Plain(io.saltUl, 3) + " uL " + library.stocks[*io.salt].name +
                        ", to the " + Plain(io.targetM, 3) + " M of IO)");
    else
        lines.push_back("No ionic-strength salt is marked in the stocks.");
    return lines;
}

std::vector<std::string> InputLines(const Panel& panel) {
    std::vector<std::string> lines = {"Mode " + std::to_string(panel.mode) + ": " +
                                      std::string(kModeCaptions[panel.mode - 1])};
    for (const FieldInfo& info : kFields)
        if (IsInputIn(info.field, panel.mode)) {
            std::string line = std::string(info.name) + " = " + panel[info.field].text;
            if (!info.unit.empty()) {
                line += ' ';
                line += info.unit;
            }
            lines.push_back(line);
        }
    return lines;
}

std::vector<std::string> RecipeSheetLines(const std::string& title, const std::string& date,
                                          const std::vector<std::string>& inputs,
                                          const Recipe& recipe, const StockLibrary& library) {
    std::vector<std::string> lines = {title, date, ""};
    for (const std::string& input : inputs)
        lines.push_back("  " + input);
    lines.push_back("");
    for (const std::string& line : RecipeLines(recipe, library, true))
        lines.push_back(line);
    const std::vector<std::string> solids = SolidLines(library, 10);
    if (!solids.empty()) {
        lines.push_back("");
        lines.push_back("Solids, for 10 ml of each stock:");
        for (const std::string& line : solids)
            lines.push_back("  " + line);
    }
    return lines;
}

std::vector<LadderRow> SeriesRecipeRows(const std::vector<Recipe>& recipes,
                                        const StockLibrary& library) {
    std::vector<LadderRow> rows;
    for (std::size_t s = 0; s < library.stocks.size(); ++s) {
        LadderRow row{library.stocks[s].name, true, {}};
        bool used = false;
        for (const Recipe& r : recipes) {
            const long double v = StockVolumeUl(r, s);
            used = used || v > 0;
            row.cells.push_back(Plain(v, 3));
        }
        if (used)
            rows.push_back(std::move(row));
    }
    LadderRow water{"water", true, {}}, before{"I mixed", false, {}}, after{"I salt", false, {}};
    for (const Recipe& r : recipes) {
        water.cells.push_back(Plain(r.waterUl, 3));
        before.cells.push_back(FormatConcentrationUnpadded(r.ionicStrength.beforeSaltM));
        after.cells.push_back(FormatConcentrationUnpadded(r.ionicStrength.afterSaltM));
    }
    rows.push_back(std::move(water));
    rows.push_back(std::move(before));
    rows.push_back(std::move(after));
    return rows;
}

std::vector<std::string> SeriesRecipeSheetLines(const std::string& title, const std::string& date,
                                                const std::vector<std::string>& inputs,
                                                const std::vector<Recipe>& recipes,
                                                const std::vector<std::string>& headings,
                                                const StockLibrary& library) {
    std::vector<std::string> lines = {title, date, ""};
    for (const std::string& input : inputs)
        lines.push_back("  " + input);
    lines.push_back("");
    for (const std::string& line : RecipeColumnLines(recipes, headings, library, true))
        lines.push_back(line);
    return lines;
}

std::size_t LadderSheetWidth(const MixingLadder& ladder) {
    return kLabelWidth + kColumnWidth * ladder.points.size();
}

std::vector<LadderRow> LadderRows(const MixingLadder& ladder) {
    std::vector<LadderRow> rows = {{"pCa", false, {}},       {"A (uL)", true, {}},
                                   {"B (uL)", true, {}},     {"fraction B", false, {}},
                                   {"free Mg++", false, {}}, {"MgATP", false, {}},
                                   {"I", false, {}}};
    for (const MixingPoint& p : ladder.points) {
        rows[0].cells.push_back(Plain(p.targetPCa, 3));
        rows[1].cells.push_back(Plain(p.volumeAUl, 2));
        rows[2].cells.push_back(Plain(p.volumeBUl, 2));
        rows[3].cells.push_back(Plain(p.fractionB, 4));
        rows[4].cells.push_back(FormatConcentrationUnpadded(p.record.FreeMg));
        rows[5].cells.push_back(FormatConcentrationUnpadded(p.record.MgATP));
        rows[6].cells.push_back(FormatConcentrationUnpadded(p.ionicStrength));
    }
    return rows;
}

std::vector<std::string> LadderSheetLines(const std::string& title, const std::string& date,
                                          const std::vector<std::string>& inputsA,
                                          const std::string& fileB, const MixingLadder& ladder,
                                          std::size_t width) {
    std::vector<std::string> lines = {title, date, "", "A, the current solution:"};
    for (const std::string& input : inputsA)
        lines.push_back("  " + input);
    lines.push_back("B: " + fileB);
    lines.push_back("");
    lines.push_back("pCa ladder, " + Plain(ladder.volumeMl, 3) + " ml of each mixture");
    const std::vector<LadderRow> rows = LadderRows(ladder);
    const std::size_t count = ladder.points.size();
    // Too wide for the page: blocks of whole columns, each under the captions again.
    const std::size_t perBlock =
        width == 0 || LadderSheetWidth(ladder) <= width
            ? std::max<std::size_t>(count, 1)
            : std::max<std::size_t>(1, (width - std::min(width, kLabelWidth)) / kColumnWidth);
    for (std::size_t first = 0; first < std::max<std::size_t>(count, 1); first += perBlock) {
        const std::size_t last = std::min(count, first + perBlock);
        if (perBlock < count) {
            if (first > 0)
                lines.push_back("");
            lines.push_back("Mixtures " + std::to_string(first + 1) + " to " +
                            std::to_string(last) + " of " + std::to_string(count) + ":");
        }
        for (const LadderRow& row : rows) {
            std::string line = Padded((row.addition ? "[ ] " : "") + row.caption, kLabelWidth);
            for (std::size_t c = first; c < last; ++c)
                line += PadToWidth(row.cells[c], kColumnWidth);
            lines.push_back(line);
        }
    }
    lines.push_back("");
    lines.push_back("I: with A and B each made up to their IO with salt, the species of the "
                    "mixture recounted.");
    return lines;
}

} // namespace molvex
