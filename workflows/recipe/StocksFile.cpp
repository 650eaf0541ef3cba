#include "recipe/StocksFile.h"

#include "base/FileText.h"
#include "base/JsonText.h"
#include "format/JsonSyntax.h"
#include "format/Quoted.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace molvex {

namespace {

using Json = nlohmann::ordered_json;

struct Refusal {
    std::string problem;
};

const std::set<std::string> kStockKeys = {
    "name",     "contains", "purity", "contaminant_ca_mm",    "ionic_strength_salt",
    "solid",    "formula",  "notes",  "molar_mass_g_per_mol", "molar_mass_source",
    "final_mm", "titrant"};

long double NumberAt(const Json& value, const std::string& where, bool allowZero) {
    if (!value.is_number())
        throw Refusal{where + " must be a number"};
    const long double x = value.get<double>();
    if (!std::isfinite(x) || x < 0 || (!allowZero && x == 0))
        throw Refusal{where + " must be " + (allowZero ? "0 or more" : "greater than 0") +
                      ", got " + JsonExcerpt(value)};
    return x;
}

std::string TextAt(const Json& stock, const char* key, const std::string& where) {
    if (!stock.contains(key) || stock[key].is_null())
        return {};
    if (!stock[key].is_string())
        throw Refusal{where + " " + key + " must be a text"};
    return stock[key].get<std::string>();
}

std::vector<IonCharge> ReadIons(const Json& doc) {
    std::vector<IonCharge> ions;
    if (!doc.contains("ions"))
        return ions;
    if (!doc["ions"].is_object())
        throw Refusal{"\"ions\" must be an object of ion names and their charges"};
    for (const auto& [name, charge] : doc["ions"].items()) {
        if (ComponentFromName(name))
            throw Refusal{"ion " + Quoted(name) +
                          " is a component of the calculation; its charges come from its species"};
        for (const IonCharge& known : KnownIons())
            if (known.name == name)
                throw Refusal{"ion " + Quoted(name) + " is known already (charge " +
                              std::to_string(known.charge) + ")"};
        if (!charge.is_number_integer())
            throw Refusal{"the charge of ion " + Quoted(name) + " must be a whole number, got " +
                          JsonExcerpt(charge)};
        ions.push_back({name, charge.get<int>()});
    }
    return ions;
}

// The one ion a titrant stock brings beside its H+ or OH-: K of KOH, Cl of HCl.
void CheckTitrant(const Stock& stock, const StockLibrary& library, const std::string& where) {
    if (stock.ionicStrengthSalt || stock.finalMM)
        throw Refusal{where + " is the titrant and so takes neither ionic_strength_salt nor "
                              "final_mm: its volume comes from the charge balance at the pH"};
    if (stock.contaminantCaMM > 0)
        throw Refusal{where + " is the titrant but holds Ca as contamination"};
    int charged = 0;
    for (const auto& [entry, mm] : stock.contains) {
        const std::optional<int> z =
            ComponentFromName(entry) ? std::nullopt : ChargeOf(library, entry);
        if (!z)
            throw Refusal{where + " is the titrant but holds " + Quoted(entry) +
                          "; a titrant holds one charged ion (K of KOH, Na of NaOH, Cl of HCl) "
                          "and H"};
        if (*z != 0 && mm > 0)
            ++charged;
    }
    if (charged != 1)
        throw Refusal{where +
                      " is the titrant and must hold exactly one charged ion above 0 mM "
                      "(K of KOH, Na of NaOH, Cl of HCl), holds " +
                      std::to_string(charged)};
}

Stock ReadStock(const Json& s, std::size_t index, const StockLibrary& library,
                const ComponentCatalog* catalog) {
    std::string where = "stock " + std::to_string(index + 1);
    if (!s.is_object())
        throw Refusal{where + " must be an object"};
    for (const auto& [key, value] : s.items())
        if (!kStockKeys.count(key))
            throw Refusal{where + " has an unknown key " + Quoted(key)};
    Stock stock;
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
        throw Refusal{where + " needs a \"name\" (a text)"};
    stock.name = s["name"].get<std::string>();
    where = "stock " + Quoted(stock.name);

    if (!s.contains("contains") || !s["contains"].is_object() || s["contains"].empty())
        throw Refusal{where + " needs \"contains\": an object of what it holds in mM"};
    for (const auto& [entry, mm] : s["contains"].items()) {
        const bool added = catalog && FindComponent(*catalog, entry);
        if (!ComponentFromName(entry) && !ChargeOf(library, entry) && !added)
            throw Refusal{where + " contains " + Quoted(entry) +
                          ", neither a component (Mg Ca ATP EGTA EDTA ADP PO4" +
                          (catalog ? ", or one of the catalog: --list-components lists them" : "") +
                          ") nor an ion with a known charge (K Na Cl H, or one named in "
                          "\"ions\")"};
        stock.contains.emplace_back(entry, NumberAt(mm, where + " " + entry, true));
    }
    if (s.contains("purity") && !s["purity"].is_null()) {
        stock.purity = NumberAt(s["purity"], where + " purity", false);
        if (stock.purity > 1)
            throw Refusal{where + " purity must be at most 1, got " + JsonExcerpt(s["purity"])};
    }
    if (s.contains("contaminant_ca_mm") && !s["contaminant_ca_mm"].is_null())
        stock.contaminantCaMM =
            NumberAt(s["contaminant_ca_mm"], where + " contaminant_ca_mm", true);
    if (s.contains("ionic_strength_salt")) {
        if (!s["ionic_strength_salt"].is_boolean())
            throw Refusal{where + " ionic_strength_salt must be true or false"};
        stock.ionicStrengthSalt = s["ionic_strength_salt"].get<bool>();
    }
    if (s.contains("final_mm") && !s["final_mm"].is_null())
        stock.finalMM = NumberAt(s["final_mm"], where + " final_mm", false);
    if (s.contains("titrant")) {
        if (!s["titrant"].is_boolean())
            throw Refusal{where + " titrant must be true or false"};
        stock.titrant = s["titrant"].get<bool>();
    }
    if (s.contains("molar_mass_g_per_mol") && !s["molar_mass_g_per_mol"].is_null())
        stock.molarMassGPerMol =
            NumberAt(s["molar_mass_g_per_mol"], where + " molar_mass_g_per_mol", false);
    stock.solid = TextAt(s, "solid", where);
    stock.formula = TextAt(s, "formula", where);
    stock.molarMassSource = TextAt(s, "molar_mass_source", where);
    stock.notes = TextAt(s, "notes", where);

    // An added component is a component here, unless it is also an ion of known charge (K,
    // Na): a salt of those stays a salt when they are not added to the solution.
    auto component = [&](const std::string& entry) {
        return ComponentFromName(entry) ||
               (catalog && FindComponent(*catalog, entry) && !ChargeOf(library, entry));
    };
    if (stock.ionicStrengthSalt) {
        for (const auto& [entry, mm] : stock.contains)
            if (component(entry) && mm > 0)
                throw Refusal{where + " is the ionic-strength salt but holds " + entry +
                              "; the salt may hold only ions that are not components"};
        if (stock.contaminantCaMM > 0)
            throw Refusal{where + " is the ionic-strength salt but holds Ca as contamination"};
    }
    if (stock.titrant)
        CheckTitrant(stock, library, where);
    if (stock.finalMM) {
        if (stock.ionicStrengthSalt)
            throw Refusal{where + " is the ionic-strength salt and has final_mm; the salt's "
                                  "volume comes from IO"};
        for (const auto& [entry, mm] : stock.contains)
            if (component(entry) && mm > 0)
                throw Refusal{where + " has final_mm but holds " + entry +
                              "; a stock with a component gets its volume from the totals"};
        if (stock.contaminantCaMM > 0)
            throw Refusal{where + " has final_mm but holds Ca as contamination, which the "
                                  "totals would not count"};
        if (stock.contains.front().second == 0)
            throw Refusal{where + " has final_mm, but its first entry " +
                          Quoted(stock.contains.front().first) +
                          ", whose final concentration it is, is 0 mM"};
    }
    return stock;
}

StockLibrary ReadLibrary(const Json& doc, const ComponentCatalog* catalog) {
    if (!doc.is_object())
        throw Refusal{"the file must hold a JSON object"};
    if (!doc.contains("format") || doc["format"] != kStocksFormat)
        throw Refusal{std::string("\"format\" must be \"") + kStocksFormat + "\""};
    if (!doc.contains("version") || !doc["version"].is_number_integer())
        throw Refusal{"\"version\" must be a whole number"};
    if (doc["version"].get<long long>() != kStocksVersion)
        throw Refusal{"version " + JsonExcerpt(doc["version"]) +
                      " is not known (this program reads " + std::to_string(kStocksVersion) + ")"};
    if (!doc.contains("stocks") || !doc["stocks"].is_array())
        throw Refusal{"\"stocks\" must be an array of stocks"};

    StockLibrary library;
    library.ions = ReadIons(doc);
    std::set<std::string> names;
    for (std::size_t i = 0; i < doc["stocks"].size(); ++i) {
        Stock stock = ReadStock(doc["stocks"][i], i, library, catalog);
        if (!names.insert(stock.name).second)
            throw Refusal{"two stocks are named " + Quoted(stock.name)};
        library.stocks.push_back(std::move(stock));
    }
    int salts = 0, titrants = 0;
    for (const Stock& s : library.stocks) {
        salts += s.ionicStrengthSalt;
        titrants += s.titrant;
    }
    if (salts > 1)
        throw Refusal{"more than one stock is marked \"ionic_strength_salt\"; mark one"};
    if (titrants > 1)
        throw Refusal{"more than one stock is marked \"titrant\"; mark one"};
    return library;
}

Json StockJson(const Stock& s) {
    Json j;
    j["name"] = s.name;
    Json contains = Json::object();
    for (const auto& [entry, mm] : s.contains)
        contains[entry] = static_cast<double>(mm);
    j["contains"] = contains;
    if (s.purity != 1)
        j["purity"] = static_cast<double>(s.purity);
    if (s.contaminantCaMM != 0)
        j["contaminant_ca_mm"] = static_cast<double>(s.contaminantCaMM);
    if (s.ionicStrengthSalt)
        j["ionic_strength_salt"] = true;
    if (s.finalMM)
        j["final_mm"] = static_cast<double>(*s.finalMM);
    if (s.titrant)
        j["titrant"] = true;
    if (!s.solid.empty())
        j["solid"] = s.solid;
    if (!s.formula.empty())
        j["formula"] = s.formula;
    if (s.molarMassGPerMol)
        j["molar_mass_g_per_mol"] = static_cast<double>(*s.molarMassGPerMol);
    if (!s.molarMassSource.empty())
        j["molar_mass_source"] = s.molarMassSource;
    if (!s.notes.empty())
        j["notes"] = s.notes;
    return j;
}

} // namespace

std::optional<StocksFileError> ParseStocks(const std::string& text, const std::string& file,
                                           StockLibrary& library, const ComponentCatalog* catalog) {
    Json doc;
    try {
        doc = ParseJsonText<Json>(text);
    } catch (const JsonTextError& e) {
        return StocksFileError{file, e.problem};
    } catch (const Json::exception& e) {
        // A number beyond a double ("1e400"), which the parser reports as out of range.
        return StocksFileError{file, "a number the file holds cannot be read: " +
                                         WithoutParserPrefix(e.what())};
    }
    try {
        library = ReadLibrary(doc, catalog);
    } catch (const Refusal& r) {
        return StocksFileError{file, r.problem};
    } catch (const Json::exception& e) {
        return StocksFileError{file, JsonLibraryMessage(e.what())};
    }
    return std::nullopt;
}

std::optional<StocksFileError> ReadStocksFile(const std::string& path, StockLibrary& library,
                                              const ComponentCatalog* catalog) {
    const FileText file = ReadFileText(path);
    if (!file.ok())
        return StocksFileError{path, file.problem};
    return ParseStocks(file.text, path, library, catalog);
}

std::string StocksText(const StockLibrary& library) {
    Json doc;
    doc["format"] = kStocksFormat;
    doc["version"] = kStocksVersion;
    if (!library.ions.empty()) {
        Json ions = Json::object();
        for (const IonCharge& ion : library.ions)
            ions[ion.name] = ion.charge;
        doc["ions"] = ions;
    }
    doc["stocks"] = Json::array();
    for (const Stock& s : library.stocks)
        doc["stocks"].push_back(StockJson(s));
    return doc.dump(2) + "\n";
}

std::optional<WriteFailure> WriteStocksFile(const std::string& path, const StockLibrary& library) {
    return WriteFileAtomically(path, StocksText(library));
}

StockLibrary DefaultStocks() {
    StockLibrary library;
    // The shipped file is checked by the tests; a refusal here would be a build fault.
    if (auto error = ParseStocks(DefaultStocksText(), "default-stocks.json", library))
        throw std::logic_error(error->Describe());
    return library;
}

} // namespace molvex
