#include "recipe/StockCells.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

namespace molvex {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTable = "the stocks table";

struct Refusal {
    std::string problem;
};

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The shortest text that reads back as the same double, as the file writes it.
std::string NumberText(long double x) {
    const double d = static_cast<double>(x);
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return std::to_string(static_cast<long long>(d));
    return Json(d).dump();
}

Json NumberCell(const std::string& text, const std::string& where) {
    const std::string t = Trimmed(text);
    char* end = nullptr;
    const double x = std::strtod(t.c_str(), &end);
    if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(x))
        throw Refusal{where + " \"" + text + "\" is not a number"};
    return x;
}

Json ContainsCell(const std::string& text, const std::string& where) {
    Json contains = Json::object();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string entry = Trimmed(text.substr(start, comma - start));
        start = comma + 1;
        if (entry.empty())
            continue;
        const std::size_t blank = entry.find_last_of(" \t");
        if (blank == std::string::npos)
            throw Refusal{where + " contains \"" + entry + "\": give a name and mM, as \"K 200\""};
        contains[Trimmed(entry.substr(0, blank))] =
            NumberCell(entry.substr(blank + 1), where + " " + entry.substr(0, blank));
    }
    return contains;
}

} // namespace

StockCells CellsOf(const Stock& s) {
    StockCells c;
    c.name = s.name;
    for (const auto& [entry, mm] : s.contains)
        c.contains += (c.contains.empty() ? "" : ", ") + entry + " " + NumberText(mm);
    if (s.purity != 1)
        c.purity = NumberText(s.purity);
    if (s.contaminantCaMM != 0)
        c.contaminantCaMM = NumberText(s.contaminantCaMM);
    c.ionicStrengthSalt = s.ionicStrengthSalt;
    c.titrant = s.titrant;
    if (s.molarMassGPerMol)
        c.molarMass = NumberText(*s.molarMassGPerMol);
    c.solid = s.solid;
    c.formula = s.formula;
    c.molarMassSource = s.molarMassSource;
    c.notes = s.notes;
    if (s.finalMM)
        c.finalMM = NumberText(*s.finalMM);
    return c;
}

std::optional<StocksFileError> LibraryFromCells(const std::vector<StockCells>& rows,
                                                const std::vector<IonCharge>& ions,
                                                StockLibrary& library,
                                                const ComponentCatalog* catalog) {
    Json doc;
    doc["format"] = kStocksFormat;
    doc["version"] = kStocksVersion;
    Json ionsJson = Json::object();
    for (const IonCharge& ion : ions)
        ionsJson[ion.name] = ion.charge;
    doc["ions"] = ionsJson;
    doc["stocks"] = Json::array();
    try {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const StockCells& c = rows[i];
            const std::string where = "row " + std::to_string(i + 1);
            Json s;
            s["name"] = Trimmed(c.name);
            s["contains"] = ContainsCell(c.contains, where);
            if (!Trimmed(c.purity).empty())
                s["purity"] = NumberCell(c.purity, where + " purity");
            if (!Trimmed(c.contaminantCaMM).empty())
                s["contaminant_ca_mm"] = NumberCell(c.contaminantCaMM, where + " Ca contamination");
            if (c.ionicStrengthSalt)
                s["ionic_strength_salt"] = true;
            if (c.titrant)
                s["titrant"] = true;
            if (!Trimmed(c.finalMM).empty())
                s["final_mm"] = NumberCell(c.finalMM, where + " final");
            if (!Trimmed(c.molarMass).empty())
                s["molar_mass_g_per_mol"] = NumberCell(c.molarMass, where + " molar mass");
            for (const auto& [key, text] :
                 {std::pair<const char*, const std::string&>{"solid", c.solid},
                  {"formula", c.formula},
                  {"molar_mass_source", c.molarMassSource},
                  {"notes", c.notes}})
                if (!Trimmed(text).empty())
                    s[key] = text;
            doc["stocks"].push_back(s);
        }
    } catch (const Refusal& r) {
        return StocksFileError{kTable, r.problem};
    }
    return ParseStocks(doc.dump(), kTable, library, catalog);
}

StockCell CellOf(const StockCells& row, const StockColumn& column) {
    if (column.reading == CellReading::Check)
        return {std::string(), row.*column.check};
    return {row.*column.text, false};
}

void SetCell(StockCells& row, const StockColumn& column, const StockCell& cell) {
    if (column.reading == CellReading::Check)
        row.*column.check = cell.checked;
    else
        row.*column.text = cell.text;
}

} // namespace molvex
