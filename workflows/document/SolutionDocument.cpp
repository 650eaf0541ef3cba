#include "document/SolutionDocument.h"

#include "format/JsonSyntax.h"
#include "format/Quoted.h"
#include "panel/ReadInputs.h"

#include "base/JsonText.h"
#include "base/QuotedText.h"
#include "constants/ConstantSetFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace molvex {

namespace {

using Json = nlohmann::ordered_json;
// The components part is read a second time with numbers as extended reals (strtold), so that
// an amount reads back to the bits it was written from.
using ExactJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, long double>;

struct Problem {
    std::string text;
};

const Json& Member(const Json& object, const char* name, const char* where) {
    const auto it = object.find(name);
    if (it == object.end())
        throw Problem{std::string(where) + "lacks \"" + name + "\""};
    return *it;
}

std::string StringOf(const Json& value, const std::string& what) {
    if (!value.is_string())
        throw Problem{what + " must be a text in quotes"};
    return value.get<std::string>();
}

bool BoolOf(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end())
        return false;
    if (!it->is_boolean())
        throw Problem{std::string("\"") + name + "\" of \"plot\" must be true or false"};
    return it->get<bool>();
}

std::vector<std::string> StringsOf(const Json& object, const char* name, const char* where) {
    std::vector<std::string> strings;
    const auto it = object.find(name);
    if (it == object.end())
        return strings;
    const std::string what = std::string("\"") + name + "\" of \"" + where + "\"";
    if (!it->is_array())
        throw Problem{what + " must be a list of texts"};
    for (const Json& item : *it)
        strings.push_back(StringOf(item, "each entry of " + what));
    return strings;
}

std::string OptionalString(const Json& object, const char* name, const std::string& what) {
    const auto it = object.find(name);
    return it == object.end() ? std::string() : StringOf(*it, what);
}

Mode ModeOf(const Json& value) {
    const auto mode =
        value.is_number_integer() ? Mode::FromNumber(value.get<long long>()) : std::nullopt;
    if (!mode)
        throw Problem{"\"mode\" must be a whole number from 1 to 7, not " + JsonExcerpt(value)};
    return *mode;
}

FieldTexts TextsOf(const Json& fields, Mode mode) {
    if (!fields.is_object())
        throw Problem{"\"fields\" must be an object of field codes and texts"};
    FieldTexts texts;
    for (const auto& [code, text] : fields.items()) {
        const auto field = FieldFromCode(code);
        if (!field)
            throw Problem{"\"fields\" has the unknown field code " + JsonExcerpt(Json(code)) +
                          " (codes: " + FieldCodeList() + ")"};
        texts[static_cast<std::size_t>(*field)] = StringOf(text, "the text of " + code);
    }
    for (const FieldInfo& info : kFields)
        if (IsInputIn(info.field, mode) && !fields.contains(std::string(info.code)))
            throw Problem{"\"fields\" lacks " + std::string(info.code) + ", an input in mode " +
                          std::to_string(mode)};
    return texts;
}

SavedSeries SeriesOf(const Json& series) {
    if (!series.is_object())
        throw Problem{"\"series\" must be an object"};
    SavedSeries saved;
    saved.vary = StringOf(Member(series, "vary", "\"series\" "), "\"vary\" of \"series\"");
    // ADD:NAME is checked against the components once they are read.
    if (!FieldFromCode(saved.vary) && saved.vary.rfind(kAddedPrefix, 0) != 0)
        throw Problem{"\"vary\" of \"series\" is not a field code: " +
                      JsonExcerpt(Json(saved.vary))};
    saved.range = StringOf(Member(series, "range", "\"series\" "), "\"range\" of \"series\"");
    saved.columns = StringsOf(series, "columns", "series");
    if (const auto plot = series.find("plot"); plot != series.end()) {
        if (!plot->is_object())
            throw Problem{"\"plot\" of \"series\" must be an object"};
        saved.plotX = OptionalString(*plot, "x", "\"x\" of \"plot\"");
        saved.plotY = StringsOf(*plot, "y", "plot");
        saved.logX = BoolOf(*plot, "logX");
        saved.logY = BoolOf(*plot, "logY");
        saved.stacked = BoolOf(*plot, "stacked");
    }
    return saved;
}

// The texts must be ones the panel of their mode accepts, as Calculate reads them.
void CheckTexts(const Solution& solution) {
    Session scratch;
    StartFrom(scratch, solution);
    if (auto error = ReadInputs(scratch.panel, scratch.record))
        throw Problem{error->Describe()};
}

SolutionDocument DocumentOf(const Json& root) {
    if (!root.is_object())
        throw Problem{"not a MOLVEX solution: the file holds no JSON object"};
    const Json& format = Member(root, "format", "not a MOLVEX solution: the file ");
    if (format != kDocumentFormat)
        throw Problem{"not a MOLVEX solution: its \"format\" is " + JsonExcerpt(format) +
                      ", not \"" + std::string(kDocumentFormat) + "\""};
    const Json& version = Member(root, "version", "the file ");
    if (!version.is_number_integer() || version.get<long long>() < 1)
        throw Problem{"\"version\" must be a whole number from 1, not " + JsonExcerpt(version)};
    if (root.contains("components") && version.get<long long>() < kComponentsDocumentVersion)
        throw Problem{"\"components\" needs version " + std::to_string(kComponentsDocumentVersion) +
                      " of the file, not " + JsonExcerpt(version)};
    if (version.get<long long>() > kDocumentVersion)
        throw Problem{"the file is of version " + JsonExcerpt(version) +
                      ", newer than this MOLVEX reads (up to version " +
                      std::to_string(kDocumentVersion) + ")"};

    SolutionDocument document;
    document.solution.mode = ModeOf(Member(root, "mode", "the file "));
    document.solution.texts = TextsOf(Member(root, "fields", "the file "), document.solution.mode);
    document.title = OptionalString(root, "title", "\"title\"");
    document.notes = OptionalString(root, "notes", "\"notes\"");
    if (const auto series = root.find("series"); series != root.end())
        document.series = SeriesOf(*series);
    if (const auto ionic = root.find("ionic_strength"); ionic != root.end()) {
        if (!ionic->is_object())
            throw Problem{"\"ionic_strength\" must be an object"};
        IonicStrengthChoice& choice = document.solution.ionicStrength;
        const std::string taken =
            OptionalString(*ionic, "taken", "\"taken\" of \"ionic_strength\"");
        if (taken != "typed" && taken != "computed")
            throw Problem{"\"taken\" of \"ionic_strength\" is \"" + taken +
                          "\", not \"typed\" or \"computed\""};
        choice.computed = taken == "computed";
        if (const std::string t =
                OptionalString(*ionic, "titrant", "\"titrant\" of \"ionic_strength\"");
            !t.empty())
            choice.titrant = t;
        choice.buffer = OptionalString(*ionic, "buffer", "\"buffer\" of \"ionic_strength\"");
        choice.counterIons =
            OptionalString(*ionic, "counter_ions", "\"counter_ions\" of \"ionic_strength\"");
    }
    const std::string activity = OptionalString(root, "activity", "\"activity\"");
    if (activity == "davies")
        document.solution.constants.activityModel = ActivityModel::Davies;
    else if (!activity.empty() && activity != "piecewise")
        throw Problem{"\"activity\" must be \"piecewise\" or \"davies\", not \"" + activity + "\""};
    CheckTexts(document.solution);
    return document;
}

bool InUse(const std::vector<ComponentAmount>& added, const std::string& name) {
    if (IsBuiltInLigandName(name) || IsBuiltInMetalName(name))
        return true;
    for (const ComponentAmount& a : added)
        if (a.name == name)
            return true;
    return false;
}

// The components added and every entry that joins two components in use (a built-in one is
// always in use), in the catalog's order: what the file needs to compute without it.
ComponentCatalog CatalogInUse(const SolutionComponents& components) {
    ComponentCatalog inUse;
    for (const AddedComponent& c : components.catalog.components)
        if (InUse(components.added, c.name)) {
            inUse.components.push_back(c);
            inUse.components.back().file.clear();
        }
    for (const ComponentEntry& e : components.catalog.entries)
        if (InUse(components.added, e.metal) && InUse(components.added, e.ligand))
            inUse.entries.push_back(e);
    return inUse;
}

bool HoldsComponents(const Solution& solution) {
    return !solution.components.added.empty() ||
           solution.components.solver != SolverChoice::Specified;
}

// The "components" part as a member of the file's top-level object, its first line left to the
// caller. Amounts and the catalog's numbers are written exactly.
std::string ComponentsText(const SolutionComponents& components) {
    std::ostringstream out;
    out << "{\n    \"solver\": "
        << (components.solver == SolverChoice::Newton ? "\"newton\"" : "\"bracketing\"");
    out << ",\n    \"added\": [";
    for (std::size_t n = 0; n < components.added.size(); ++n) {
        const ComponentAmount& a = components.added[n];
        out << (n ? ",\n      " : "\n      ") << "{\"name\": " << Quoted(a.name) << ", \""
            << (a.freeGiven ? "free_m" : "total_m") << "\": " << ExactNumberText(a.value) << "}";
    }
    out << (components.added.empty() ? "]" : "\n    ]");
    if (!components.added.empty()) {
        // A set of the components only: it gives no constant of the built-in grid.
        ConstantSet set = BuiltInConstantSet();
        set.name = "components in use";
        set.source.clear();
        for (auto& ligand : set.constants)
            for (auto& cation : ligand)
                for (SetConstant& c : cation)
                    c.fromBuiltIn = true;
        set.catalog = CatalogInUse(components);
        out << ",\n    \"catalog\": " << ConstantSetText(set, 4);
        std::string text = out.str();
        text.pop_back(); // the set's closing line end
        return text + "\n  }";
    }
    return out.str() + "\n  }";
}

long double AmountOf(const ExactJson& value, const std::string& at) {
    if (!value.is_number() || !std::isfinite(value.get<long double>()) ||
        value.get<long double>() < 0)
        throw Problem{at + " must be a number, 0 or more (mol/l), not " + JsonExcerpt(value)};
    return value.get<long double>();
}

// The amounts and the solver of a "components" part; the catalog is read apart, as a set.
void ReadComponentsPart(const ExactJson& part, const ComponentCatalog& catalog,
                        SolutionComponents& components) {
    const std::string where = "\"components\"";
    if (!part.is_object())
        throw Problem{where + " must be an object"};
    for (const auto& [key, value] : part.items())
        if (key != "solver" && key != "added" && key != "catalog")
            throw Problem{where + " has the unknown key " + JsonExcerpt(Json(key)) +
                          " (keys: solver, added, catalog)"};
    if (const auto solver = part.find("solver"); solver != part.end()) {
        if (*solver != "bracketing" && *solver != "newton")
            throw Problem{"components.solver must be \"bracketing\" or \"newton\", not " +
                          JsonExcerpt(*solver)};
        components.solver = *solver == "newton" ? SolverChoice::Newton : SolverChoice::Specified;
    }
    const auto added = part.find("added");
    if (added == part.end())
        return;
    if (!added->is_array())
        throw Problem{"components.added must be a list of {\"name\", \"total_m\" or \"free_m\"}"};
    for (std::size_t n = 0; n < added->size(); ++n) {
        const ExactJson& a = (*added)[n];
        std::string at = "components.added[" + std::to_string(n) + "]";
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string())
            throw Problem{at + " must be an object with a \"name\" in quotes"};
        ComponentAmount amount;
        amount.name = a["name"].get<std::string>();
        at += " (" + QuotedText(amount.name) + ")";
        for (const auto& [key, value] : a.items())
            if (key != "name" && key != "total_m" && key != "free_m")
                throw Problem{at + " has the unknown key " + JsonExcerpt(Json(key)) +
                              " (keys: name, total_m, free_m)"};
        const bool total = a.contains("total_m"), free = a.contains("free_m");
        if (total == free)
            throw Problem{at + " must give one of \"total_m\" and \"free_m\""};
        amount.freeGiven = free;
        amount.value =
            AmountOf(a[free ? "free_m" : "total_m"], at + (free ? " free_m" : " total_m"));
        for (const ComponentAmount& before : components.added)
            if (before.name == amount.name)
                throw Problem{at + " is added twice"};
        const AddedComponent* c = FindComponent(catalog, amount.name);
        if (!c)
            throw Problem{at + " names no component of components.catalog"};
        if (free && c->kind != ComponentKind::Metal)
            throw Problem{at + " gives free_m of a ligand: a free concentration is given for a "
                               "metal only"};
        components.added.push_back(amount);
    }
}

} // namespace

std::optional<std::string> NotUtf8Problem(const SolutionDocument& document) {
    const auto problem = [](const std::string& what, const std::string& text) {
        return std::optional<std::string>(what + " is not UTF-8: " + QuotedText(text));
    };
    for (const FieldInfo& info : kFields) {
        const std::string& text = document.solution.texts[static_cast<std::size_t>(info.field)];
        if (!IsValidUtf8(text))
            return problem("the text of " + std::string(info.code), text);
    }
    if (!IsValidUtf8(document.title))
        return problem("the title", document.title);
    if (!IsValidUtf8(document.notes))
        return problem("the notes", document.notes);
    if (const auto& s = document.series) {
        if (!IsValidUtf8(s->range))
            return problem("the range of the series", s->range);
        for (const std::string& text : s->columns)
            if (!IsValidUtf8(text))
                return problem("a column of the series", text);
    }
    return std::nullopt;
}

std::string WriteDocumentText(const SolutionDocument& document) {
    Json root;
    root["format"] = kDocumentFormat;
    const bool components = HoldsComponents(document.solution);
    root["version"] = components ? kComponentsDocumentVersion : 1;
    root["title"] = document.title;
    root["notes"] = document.notes;
    // The specified activity term is the default and writes nothing, so that files stay as
    // they were.
    if (document.solution.constants.activityModel == ActivityModel::Davies)
        root["activity"] = "davies";
    root["mode"] = document.solution.mode.number();
    Json fields = Json::object();
    for (const FieldInfo& info : kFields)
        fields[std::string(info.code)] =
            document.solution.texts[static_cast<std::size_t>(info.field)];
    root["fields"] = fields;
    if (const auto& s = document.series) {
        Json series;
        series["vary"] = s->vary;
        series["range"] = s->range;
        series["columns"] = s->columns;
        series["plot"] = {{"x", s->plotX},
                          {"y", s->plotY},
                          {"logX", s->logX},
                          {"logY", s->logY},
                          {"stacked", s->stacked}};
        root["series"] = series;
    }
    // Only a computed ionic strength is written: a file of the typed one stays as it was.
    if (const IonicStrengthChoice& c = document.solution.ionicStrength; c.computed)
        root["ionic_strength"] = {{"taken", "computed"},
                                  {"titrant", c.titrant},
                                  {"buffer", c.buffer},
                                  {"counter_ions", c.counterIons}};
    // Texts the user typed may hold any bytes: keep them, never throw on bad UTF-8.
    std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
    if (components) {
        // Exact amounts and constants, as the constants below: inserted as text.
        const std::size_t close = text.rfind("\n}");
        text = text.substr(0, close) +
               ",\n  \"components\": " + ComponentsText(document.solution.components) + "\n}\n";
    }
    if (!IsBuiltInSet(document.solution.constants)) {
        // The set goes in as its own exact text (double-precision JSON would lose digits),
        // as the last member: the dump ends "\n}\n".
        const std::size_t close = text.rfind("\n}");
        text = text.substr(0, close) +
               ",\n  \"constants\": " + ConstantSetText(document.solution.constants, 2) + "}\n";
    }
    return text;
}

SolutionDocument ReadDocumentText(std::string_view text, const std::string& fileName) {
    Json root;
    try {
        root = ParseJsonText<Json>(text);
    } catch (const JsonTextError& e) {
        throw DocumentError(fileName, e.problem);
    } catch (const Json::exception& e) {
        // A number beyond a double (1e400) is reported apart from the syntax errors.
        throw DocumentError(fileName, "a number the file holds cannot be read: " +
                                          WithoutParserPrefix(e.what()));
    }
    SolutionDocument document;
    try {
        document = DocumentOf(root);
    } catch (const Problem& p) {
        throw DocumentError(fileName, p.text);
    }
    if (const auto constants = ParseConstantSetMember(text, "constants", fileName)) {
        if (!constants->ok())
            throw DocumentError(fileName, constants->error->message);
        const ActivityModel model = document.solution.constants.activityModel;
        document.solution.constants = constants->set;
        document.solution.constants.activityModel = model;
    }
    if (root.contains("components")) {
        SolutionComponents& components = document.solution.components;
        if (const auto catalog = ParseConstantSetMember(text, "components.catalog", fileName)) {
            if (!catalog->ok())
                throw DocumentError(fileName, catalog->error->message);
            components.catalog = catalog->set.catalog;
            for (AddedComponent& c : components.catalog.components)
                c.file = fileName;
        }
        try {
            ReadComponentsPart(ParseJsonText<ExactJson>(text)["components"], components.catalog,
                               components);
        } catch (const Problem& p) {
            throw DocumentError(fileName, p.text);
        }
    }
    if (document.series && !FieldFromCode(document.series->vary)) {
        const std::string name = document.series->vary.substr(kAddedPrefix.size());
        bool added = false;
        for (const ComponentAmount& a : document.solution.components.added)
            added = added || a.name == name;
        if (!added)
            throw DocumentError(fileName, "\"vary\" of \"series\" is " +
                                              JsonExcerpt(Json(document.series->vary)) +
                                              ", which names no component the file adds");
    }
    return document;
}

} // namespace molvex
