#include "constants/ConstantSetFile.h"

#include "base/FileText.h"
#include "base/JsonText.h"
#include "chem/ComponentName.h"
#include "chem/SpeciesTable.h"
#include "format/JsonSyntax.h"
#include "format/Quoted.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <locale>
#include <set>
#include <sstream>

namespace molvex {

namespace {

// Numbers are read into extended reals by strtold, so no digit is lost on the way.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, long double>;

struct Bad {
    std::string message;
};

std::string Excerpt(const Json& value) {
    return JsonExcerpt(value);
}

int IndexOf(const std::string& name, std::string_view (*nameOf)(int), int count) {
    for (int i = 0; i < count; ++i)
        if (nameOf(i) == name)
            return i;
    return -1;
}

std::string NameList(std::string_view (*nameOf)(int), int count) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? ", " : "") + std::string(nameOf(i));
    return list;
}

long double FiniteNumber(const Json& value, const std::string& where) {
    if (!value.is_number())
        throw Bad{where + " is " + Excerpt(value) + ", not a number"};
    const long double x = value.get<long double>();
    if (!std::isfinite(x))
        throw Bad{where + " is not a finite number"};
    return x;
}

std::optional<long double> OptionalNumber(const Json& object, const char* key,
                                          const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return FiniteNumber(*it, where + " " + key);
}

std::string Text(const Json& object, const char* key, const std::string& where, bool required) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required)
            throw Bad{where + "has no \"" + key + "\" (a text)"};
        return "";
    }
    if (!it->is_string())
        throw Bad{where + "\"" + key + "\" is " + Excerpt(*it) + ", not a text"};
    return it->get<std::string>();
}

void OnlyKeys(const Json& object, std::initializer_list<const char*> keys,
              const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* k : keys)
            known = known || key == k;
        if (!known)
            throw Bad{where + "has an unknown field " + QuotedText(key)};
    }
}

void ReadEntry(const Json& entry, std::size_t index, ConstantSet& set, std::set<int>& seen) {
    const std::string at = "constants[" + std::to_string(index) + "]";
    if (!entry.is_object())
        throw Bad{at + " is not an object"};
    OnlyKeys(
        entry,
        {"ligand", "cation", "step", "log_k", "sd", "delta_h_kj_per_mol", "source", "conversion"},
        at + " ");
    const std::string ligandName = Text(entry, "ligand", at + " ", true);
    const int ligand = IndexOf(ligandName, LigandName, kLigands);
    if (ligand < 0)
        throw Bad{at + " names an unknown ligand " + QuotedText(ligandName) + " (give one of " +
                  NameList(LigandName, kLigands) + ")"};
    const std::string cationName = Text(entry, "cation", at + " ", true);
    const int cation = IndexOf(cationName, CationName, kCations);
    if (cation < 0)
        throw Bad{at + " names an unknown cation " + QuotedText(cationName) + " (give one of " +
                  NameList(CationName, kCations) + ")"};
    const auto step = entry.find("step");
    if (step == entry.end() || !step->is_number_integer() || step->get<std::int64_t>() < 1 ||
        step->get<std::int64_t>() > kSteps)
        throw Bad{at + " (" + ligandName + "-" + cationName + ") has step " +
                  (step == entry.end() ? std::string("missing") : Excerpt(*step)) +
                  ", not one of 1 to 4"};
    const int k = static_cast<int>(step->get<std::int64_t>());
    const std::string name = at + " (" + EntryName(ligand, cation, k) + ")";
    if (!seen.insert((ligand * kCations + cation) * kSteps + k).second)
        throw Bad{name + " is given twice"};

    SetConstant c;
    const auto logK = entry.find("log_k");
    if (logK == entry.end())
        throw Bad{name + " has no \"log_k\" (a number, or null for a constant that does not "
                         "exist)"};
    c.present = !logK->is_null();
    // A constant no species holds would change nothing the program computes or shows.
    if (c.present && !FormsASpecies(ligand, cation, k))
        throw Bad{name + " forms no species: a metal binds the ligand with at most two protons "
                         "(steps 1 to 3); give null for step 4"};
    if (c.present)
        c.logK = FiniteNumber(*logK, name + " log_k");
    c.sd = OptionalNumber(entry, "sd", name);
    if (c.sd && *c.sd < 0)
        throw Bad{name + " sd is negative; give 0 or more (log units), or null"};
    c.deltaH = OptionalNumber(entry, "delta_h_kj_per_mol", name);
    c.source = Text(entry, "source", name + " ", false);
    c.conversion = Text(entry, "conversion", name + " ", false);
    set.at(ligand, cation, k) = c;
}

int Integer(const Json& object, const char* key, const std::string& where, int lo, int hi,
            const char* what) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw Bad{where + " has no \"" + key + "\" (" + what + ")"};
    if (!it->is_number_integer() || it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi)
        throw Bad{where + " has \"" + key + "\" " + Excerpt(*it) + ", not " + what};
    return static_cast<int>(it->get<std::int64_t>());
}

void ReadComponent(const Json& c, std::size_t index, ComponentCatalog& catalog) {
    std::string at = "components[" + std::to_string(index) + "]";
    if (!c.is_object())
        throw Bad{at + " is not an object"};
    OnlyKeys(c,
             {"name", "kind", "charge", "molar_mass_g_per_mol", "molar_mass_source", "source",
              "indicator"},
             at + " ");
    AddedComponent out;
    out.name = Text(c, "name", at + " ", true);
    if (out.name.empty())
        throw Bad{at + " has an empty \"name\""};
    // The name is printed as it is in the report's blocks and in --calibrate: it must not
    // be able to begin a line of its own.
    if (const auto problem = ComponentNameProblem(out.name))
        throw Bad{at + " has the \"name\" " + QuotedComponentName(out.name) + ", which " +
                  *problem + ": give 1 to " + std::to_string(kComponentNameCharacters) +
                  " printable characters (no control characters, line ends or direction marks)"};
    at += " (" + out.name + ")";
    if (IsBuiltInLigandName(out.name) || IsBuiltInMetalName(out.name) ||
        FindComponent(catalog, out.name))
        throw Bad{at + ": two components of one name (" + Quoted(out.name) +
                  " is built in or listed before)"};
    const std::string kind = Text(c, "kind", at + " ", true);
    if (kind != "ligand" && kind != "metal")
        throw Bad{at + " has \"kind\" " + Quoted(kind) + ", not \"ligand\" or \"metal\""};
    out.kind = kind == "metal" ? ComponentKind::Metal : ComponentKind::Ligand;
    out.charge = out.kind == ComponentKind::Metal
                     ? Integer(c, "charge", at, 1, 3, "a whole number from 1 to 3")
                     : Integer(c, "charge", at, -6, 0, "a whole number from -6 to 0");
    out.molarMass = OptionalNumber(c, "molar_mass_g_per_mol", at);
    if (out.molarMass && !(*out.molarMass > 0))
        throw Bad{at + " molar_mass_g_per_mol is not above 0"};
    out.molarMassSource = Text(c, "molar_mass_source", at + " ", false);
    out.source = Text(c, "source", at + " ", false);
    const auto indicator = c.find("indicator");
    if (indicator != c.end() && !indicator->is_null()) {
        if (!indicator->is_boolean())
            throw Bad{at + " has \"indicator\" " + Excerpt(*indicator) + ", not true or false"};
        out.indicator = indicator->get<bool>();
        if (out.indicator && out.kind != ComponentKind::Ligand)
            throw Bad{at + " is an indicator but not a ligand: an indicator is a ligand that binds "
                           "the metal it shows"};
    }
    catalog.components.push_back(std::move(out));
}

void ReadComponentEntry(const Json& e, std::size_t index, const ConstantSet& set,
                        ComponentCatalog& catalog) {
    std::string at = "entries[" + std::to_string(index) + "]";
    if (!e.is_object())
        throw Bad{at + " is not an object"};
    OnlyKeys(e,
             {"metal", "ligand", "protons", "log_k", "ionic_strength_m", "temperature_c", "sd",
              "delta_h_kj_per_mol", "source", "conversion", "ph"},
             at + " ");
    ComponentEntry out;
    out.metal = Text(e, "metal", at + " ", true);
    out.ligand = Text(e, "ligand", at + " ", true);
    at += " (" + out.metal + "-" + out.ligand + ")";
    const AddedComponent* metal = FindComponent(catalog, out.metal);
    const AddedComponent* ligand = FindComponent(catalog, out.ligand);
    if (!IsBuiltInMetalName(out.metal) && !(metal && metal->kind == ComponentKind::Metal))
        throw Bad{at + " names an unknown metal " + Quoted(out.metal) +
                  " (give H, Mg, Ca or a metal of \"components\")"};
    if (!IsBuiltInLigandName(out.ligand) && !(ligand && ligand->kind == ComponentKind::Ligand))
        throw Bad{at + " names an unknown ligand " + Quoted(out.ligand) +
                  " (give ATP, EGTA, EDTA, ADP, PO4 or a ligand of \"components\")"};
    if (!metal && !ligand)
        throw Bad{at + " joins two built-in components: give it in \"constants\""};
    const bool proton = out.metal == "H";
    out.protons = Integer(e, "protons", at, 0, 3, "a whole number from 0 to 3");
    if (!proton && out.protons > 2)
        throw Bad{at + " has \"protons\" " + std::to_string(out.protons) +
                  ": the model has no species for it (a metal joins H(p)L with p 0, 1 or 2)"};
    at += " protons " + std::to_string(out.protons);
    for (const ComponentEntry& before : catalog.entries)
        if (before.metal == out.metal && before.ligand == out.ligand &&
            before.protons == out.protons)
            throw Bad{at + " is given twice"};
    const auto logK = e.find("log_k");
    if (logK == e.end() || logK->is_null())
        throw Bad{at + " has no \"log_k\" (a number; leave out a value no source gives)"};
    out.logK = FiniteNumber(*logK, at + " log_k");
    const auto ionic = OptionalNumber(e, "ionic_strength_m", at);
    out.ionicStrength = ionic ? *ionic : set.referenceIonicStrength;
    if (out.ionicStrength < 0)
        throw Bad{at + " ionic_strength_m is negative; give 0 or more (mol/l)"};
    out.temperatureC = OptionalNumber(e, "temperature_c", at);
    if (!out.temperatureC)
        out.temperatureC = set.referenceTemperatureC;
    out.sd = OptionalNumber(e, "sd", at);
    if (out.sd && *out.sd < 0)
        throw Bad{at + " sd is negative; give 0 or more (log units), or null"};
    out.deltaH = OptionalNumber(e, "delta_h_kj_per_mol", at);
    out.source = Text(e, "source", at + " ", true);
    if (out.source.empty())
        throw Bad{at + " has an empty \"source\""};
    out.conversion = Text(e, "conversion", at + " ", false);
    out.pH = OptionalNumber(e, "ph", at);
    if (out.pH && (*out.pH < 0 || *out.pH > 14))
        throw Bad{at + " ph is outside 0 to 14 (the pH an apparent constant was measured at)"};
    if (out.pH && (proton || out.protons != 0))
        throw Bad{at + " has a \"ph\": only a metal's ML entry (protons 0) may be an apparent "
                       "constant measured at one pH"};
    catalog.entries.push_back(std::move(out));
}

ConstantSet ReadDocument(const Json& doc) {
    if (!doc.is_object())
        throw Bad{"is not a constant set (a JSON object with \"format\": \"molvex-constants\")"};
    const auto format = doc.find("format");
    if (format == doc.end() || *format != std::string(kConstantSetFormat))
        throw Bad{"is not a constant set: \"format\" must be \"molvex-constants\""};
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        (version->get<std::int64_t>() != kConstantSetVersion &&
         version->get<std::int64_t>() != kComponentsVersion))
        throw Bad{"has \"version\" " +
                  (version == doc.end() ? std::string("missing") : Excerpt(*version)) +
                  "; this program reads versions 1 and 2"};
    const bool withComponents = version->get<std::int64_t>() == kComponentsVersion;
    if (withComponents)
        OnlyKeys(doc,
                 {"format", "version", "name", "source", "reference_ionic_strength_m",
                  "reference_temperature_c", "constants", "components", "entries"},
                 "");
    else
        OnlyKeys(doc,
                 {"format", "version", "name", "source", "reference_ionic_strength_m",
                  "reference_temperature_c", "constants"},
                 "");

    ConstantSet set = BuiltInConstantSet();
    set.name = Text(doc, "name", "", true);
    set.source = Text(doc, "source", "", false);
    const auto ionic = doc.find("reference_ionic_strength_m");
    if (ionic == doc.end())
        throw Bad{"has no \"reference_ionic_strength_m\" (mol/l, 0 or more)"};
    set.referenceIonicStrength = FiniteNumber(*ionic, "reference_ionic_strength_m");
    if (set.referenceIonicStrength < 0)
        throw Bad{"reference_ionic_strength_m is negative; give 0 or more (mol/l)"};
    set.referenceTemperatureC = OptionalNumber(doc, "reference_temperature_c", "");
    if (set.referenceTemperatureC && *set.referenceTemperatureC <= -273.15L)
        throw Bad{"reference_temperature_c is at or below absolute zero (-273.15)"};

    for (auto& ligand : set.constants)
        for (auto& cation : ligand)
            for (auto& c : cation) {
                c.fromBuiltIn = true;
                c.conversion.clear();
                if (c.present)
                    c.source = "not given by this set: the built-in value";
            }
    const auto constants = doc.find("constants");
    if (constants == doc.end() || !constants->is_array())
        throw Bad{"has no \"constants\" list"};
    std::set<int> seen;
    for (std::size_t n = 0; n < constants->size(); ++n)
        ReadEntry((*constants)[n], n, set, seen);
    if (!withComponents)
        return set;
    const auto components = doc.find("components");
    if (components != doc.end()) {
        if (!components->is_array())
            throw Bad{"\"components\" is not a list"};
        for (std::size_t n = 0; n < components->size(); ++n)
            ReadComponent((*components)[n], n, set.catalog);
    }
    const auto entries = doc.find("entries");
    if (entries != doc.end()) {
        if (!entries->is_array())
            throw Bad{"\"entries\" is not a list"};
        for (std::size_t n = 0; n < entries->size(); ++n)
            ReadComponentEntry((*entries)[n], n, set, set.catalog);
    }
    return set;
}

} // namespace

std::string ExactNumberText(long double x) {
    // JSON reads "-0" as the integer 0: a negative zero needs its point to stay a real.
    if (x == 0 && std::signbit(x))
        return "-0.0";
    // The fewest significant digits that read back to x; the classic locale keeps the
    // point a point whatever the user's settings.
    std::string text;
    for (int digits = 1; digits <= std::numeric_limits<long double>::max_digits10; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << std::setprecision(digits) << x;
        text = out.str();
        // Read back as the reader does: strtold, with the point the C locale expects.
        std::string local = text;
        std::replace(local.begin(), local.end(), '.', *std::localeconv()->decimal_point);
        if (std::strtold(local.c_str(), nullptr) == x)
            break;
    }
    return text;
}

ConstantSetOrError ParseConstantSet(std::string_view text, const std::string& file) {
    ConstantSetOrError out;
    try {
        const Json doc = ParseJsonText<Json>(text);
        out.set = ReadDocument(doc);
    } catch (const JsonTextError& e) {
        out.error = ConstantSetError{file, e.problem};
    } catch (const Json::out_of_range& e) {
        out.error = ConstantSetError{file, "holds a number beyond the extended reals: " +
                                               WithoutParserPrefix(e.what())};
    } catch (const Bad& e) {
        out.error = ConstantSetError{file, e.message};
    }
    return out;
}

std::optional<ConstantSetOrError>
ParseConstantSetMember(std::string_view text, const std::string& member, const std::string& file) {
    ConstantSetOrError out;
    try {
        const Json doc = ParseJsonText<Json>(text);
        // "a.b" is the member b of the object a: a solution file keeps its components' set
        // inside its "components" part.
        const Json* at = &doc;
        for (std::size_t start = 0; start <= member.size();) {
            const std::size_t dot = std::min(member.find('.', start), member.size());
            const auto it =
                at->is_object() ? at->find(member.substr(start, dot - start)) : at->end();
            if (it == at->end())
                return std::nullopt;
            at = &*it;
            start = dot + 1;
        }
        out.set = ReadDocument(*at);
    } catch (const JsonTextError& e) {
        out.error = ConstantSetError{file, e.problem};
    } catch (const Json::exception& e) {
        std::string what = e.what();
        if (const auto close = what.find("] "); close != std::string::npos)
            what.erase(0, close + 2);
        out.error = ConstantSetError{file, member + ": " + what};
    } catch (const Bad& e) {
        out.error = ConstantSetError{file, member + ": " + e.message};
    }
    return out;
}

ConstantSetOrError ReadConstantSetFile(const std::string& path) {
    const FileText file = ReadFileText(path);
    if (!file.ok()) {
        ConstantSetOrError out;
        out.error = ConstantSetError{path, file.problem};
        return out;
    }
    return ParseConstantSet(file.text, path);
}

std::optional<std::string> MergeCatalog(ComponentCatalog& catalog, const ComponentCatalog& more) {
    // A component of `more` replaces one of the same name with every entry naming it: the
    // files that give the same component (two sources that disagree) are sets of their own.
    for (const AddedComponent& c : more.components) {
        std::erase_if(catalog.components,
                      [&](const AddedComponent& x) { return x.name == c.name; });
        std::erase_if(catalog.entries, [&](const ComponentEntry& e) {
            return e.metal == c.name || e.ligand == c.name;
        });
    }
    catalog.components.insert(catalog.components.end(), more.components.begin(),
                              more.components.end());
    catalog.entries.insert(catalog.entries.end(), more.entries.begin(), more.entries.end());
    return std::nullopt;
}

std::string BundledCatalogFolder() {
    if (const char* dir = std::getenv("MOLVEX_COMPONENTS_DIR"); dir && *dir)
        return dir;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "molvex" / "components";
        if (std::filesystem::is_directory(installed, ec))
            return installed.string();
    }
    return MOLVEX_SOURCE_COMPONENTS_DIR;
}

bool MergeCatalogText(ConstantSetOrError& out, const std::string& path, const std::string& name,
                      std::string_view text) {
    ConstantSetOrError one = ParseConstantSet(text, path);
    if (!one.ok()) {
        out.error = one.error;
        return false;
    }
    for (AddedComponent& c : one.set.catalog.components)
        c.file = name;
    if (auto clash = MergeCatalog(out.set.catalog, one.set.catalog)) {
        out.error = ConstantSetError{path, *clash};
        return false;
    }
    return true;
}

ConstantSetOrError ReadBundledCatalog() {
    ConstantSetOrError out;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(BundledCatalogFolder(), ec))
        if (f.path().extension() == ".json")
            files.push_back(f.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const FileText read = ReadFileText(file);
        if (!read.ok()) {
            out.error = ConstantSetError{file, read.problem};
            return out;
        }
        if (!MergeCatalogText(out, file, std::filesystem::path(file).filename().string(),
                              read.text))
            return out;
    }
    return out;
}

std::string ConstantSetText(const ConstantSet& set, int indent) {
    auto number = [](const std::optional<long double>& x) {
        return x ? ExactNumberText(*x) : std::string("null");
    };
    auto text = [](const std::string& s) { return s.empty() ? std::string("null") : Quoted(s); };
    std::ostringstream out;
    out << "{\n";
    out << "  \"format\": " << Quoted(std::string(kConstantSetFormat)) << ",\n";
    const bool withComponents = !set.catalog.components.empty();
    out << "  \"version\": " << (withComponents ? kComponentsVersion : kConstantSetVersion)
        << ",\n";
    out << "  \"name\": " << Quoted(set.name) << ",\n";
    out << "  \"source\": " << text(set.source) << ",\n";
    out << "  \"reference_ionic_strength_m\": " << ExactNumberText(set.referenceIonicStrength)
        << ",\n";
    out << "  \"reference_temperature_c\": " << number(set.referenceTemperatureC) << ",\n";
    out << "  \"constants\": [";
    bool first = true;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k) {
                const SetConstant& c = set.at(i, j, k);
                if (c.fromBuiltIn)
                    continue;
                out << (first ? "\n" : ",\n");
                first = false;
                out << "    {\"ligand\": " << Quoted(std::string(LigandName(i)))
                    << ", \"cation\": " << Quoted(std::string(CationName(j))) << ", \"step\": " << k
                    << ", \"log_k\": "
                    << (c.present ? ExactNumberText(c.logK) : std::string("null"))
                    << ", \"sd\": " << number(c.sd)
                    << ", \"delta_h_kj_per_mol\": " << number(c.deltaH)
                    << ", \"source\": " << text(c.source);
                if (!c.conversion.empty())
                    out << ", \"conversion\": " << Quoted(c.conversion);
                out << "}";
            }
    out << (first ? "]" : "\n  ]");
    if (withComponents) {
        out << ",\n  \"components\": [";
        for (std::size_t n = 0; n < set.catalog.components.size(); ++n) {
            const AddedComponent& c = set.catalog.components[n];
            out << (n ? ",\n" : "\n") << "    {\"name\": " << Quoted(c.name)
                << ", \"kind\": " << (c.kind == ComponentKind::Metal ? "\"metal\"" : "\"ligand\"")
                << ", \"charge\": " << c.charge;
            if (c.molarMass)
                out << ", \"molar_mass_g_per_mol\": " << ExactNumberText(*c.molarMass)
                    << ", \"molar_mass_source\": " << text(c.molarMassSource);
            out << ", \"source\": " << text(c.source);
            if (c.indicator)
                out << ", \"indicator\": true";
            out << "}";
        }
        out << "\n  ],\n  \"entries\": [";
        for (std::size_t n = 0; n < set.catalog.entries.size(); ++n) {
            const ComponentEntry& e = set.catalog.entries[n];
            out << (n ? ",\n" : "\n") << "    {\"metal\": " << Quoted(e.metal)
                << ", \"ligand\": " << Quoted(e.ligand) << ", \"protons\": " << e.protons
                << ", \"log_k\": " << ExactNumberText(e.logK)
                << ", \"ionic_strength_m\": " << ExactNumberText(e.ionicStrength)
                << ", \"temperature_c\": " << number(e.temperatureC) << ", \"sd\": " << number(e.sd)
                << ", \"delta_h_kj_per_mol\": " << number(e.deltaH)
                << ", \"source\": " << text(e.source);
            if (!e.conversion.empty())
                out << ", \"conversion\": " << Quoted(e.conversion);
            if (e.pH)
                out << ", \"ph\": " << ExactNumberText(*e.pH);
            out << "}";
        }
        out << (set.catalog.entries.empty() ? "]" : "\n  ]");
    }
    out << "\n}\n";
    if (indent == 0)
        return out.str();
    std::string indented = out.str();
    const std::string blanks(static_cast<std::size_t>(indent), ' ');
    for (std::size_t at = indented.find('\n'); at + 1 < indented.size();
         at = indented.find('\n', at + 1))
        indented.insert(at + 1, blanks);
    return indented;
}

std::optional<WriteFailure> SaveConstantSetFile(const std::string& path, const ConstantSet& set) {
    return WriteFileAtomically(path, ConstantSetText(set));
}

} // namespace molvex
