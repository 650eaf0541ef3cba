// The web page's session: the main window's model (panel/Session.h) bound to JavaScript
// with embind. The page draws what this returns and calls back on every edit and click.

#include "base/Mode.h"
#include "checks/CalculateWithWarnings.h"
#include "checks/ComputedIonicStrength.h"
#include "checks/IonicStrengthTexts.h"
#include "checks/PlausibilityWarnings.h"
#include "constants/ConstantSetFile.h"
#include "document/Solution.h"
#include "document/SolutionDocument.h"
#include "faces/ConstantsGrid.h"
#include "faces/FieldTexts.h"
#include "format/Quoted.h"
#include "panel/AddedComponents.h"
#include "panel/BindingConstantsView.h"
#include "panel/ComponentChoice.h"
#include "panel/ModeCaptions.h"
#include "panel/Session.h"
#include "series/RecordColumns.h"
#include "series/ResultTable.h"
#include "series/Series.h"
#include "series/SeriesXValue.h"
#include "version/Version.h"
#include "web/CatalogTexts.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using emscripten::val;

namespace molvex {

namespace {

val Lines(const std::vector<std::string>& lines) {
    val array = val::array();
    for (const std::string& line : lines)
        array.call<void>("push", line);
    return array;
}

val FieldsOf(const Panel& panel) {
    val fields = val::array();
    for (const FieldInfo& info : kFields) {
        const FieldState& state = panel[info.field];
        val f = val::object();
        f.set("code", std::string(info.code));
        f.set("name", std::string(info.name));
        f.set("unit", std::string(info.unit));
        f.set("row", info.row);
        f.set("column", info.column);
        f.set("text", state.text);
        f.set("enabled", state.enabled);
        f.set("readOnly", state.readOnly);
        f.set("buttonFace", state.colour == FieldColour::ButtonFace);
        fields.call<void>("push", f);
    }
    return fields;
}

// The bundled catalog, read from the texts the page holds as molvex-cli reads the files.
const ConstantSetOrError& BundledCatalog() {
    static const ConstantSetOrError catalog = [] {
        ConstantSetOrError out;
        for (const CatalogText& t : BundledCatalogTexts())
            if (!MergeCatalogText(out, std::string(t.name), std::string(t.name), t.text))
                break;
        return out;
    }();
    return catalog;
}

// The page's controls as its messages name them.
const ComponentOptionNames& PageComponentNames() {
    static const ComponentOptionNames names{"added component", "added free metal", "Solver",
                                            "the list of Other components"};
    return names;
}
const IonicStrengthOptionNames& PageIonicStrengthNames() {
    static const IonicStrengthOptionNames names{"Ionic strength",  "Titrant",
                                                "Buffer",          "Counter-ions",
                                                "added component", "added free metal"};
    return names;
}

std::string Text(const val& object, const char* key) {
    const val v = object[key];
    return v.isString() ? v.as<std::string>() : std::string();
}

// [[NAME, TEXT], ...] of the page's list.
std::vector<std::pair<std::string, std::string>> Pairs(const val& list) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!list.isArray())
        return pairs;
    const auto n = list["length"].as<unsigned>();
    for (unsigned i = 0; i < n; ++i)
        pairs.emplace_back(list[i][0].as<std::string>(), list[i][1].as<std::string>());
    return pairs;
}

// What the page chooses beyond the fields, as the command line's options give it.
struct PageChoices {
    std::vector<std::pair<std::string, std::string>> add, addFree;
    std::string solver = "bracketing";
    std::string activity = "piecewise";
    IonicStrengthTexts ionic;
};

} // namespace

class WebSession {
  public:
    WebSession() { StartSession(session_); }

    int mode() const { return session_.panel.mode.number(); }
    val fields() const { return FieldsOf(session_.panel); }
    // The field that should have the keyboard focus, or "".
    std::string focus() const {
        return session_.panel.focus ? std::string(InfoOf(*session_.panel.focus).code) : "";
    }
    std::string inputCodes() const { return InputCodeList(session_.panel.mode); }

    void selectMode(int mode) {
        if (const auto m = Mode::FromNumber(mode))
            SelectMode(session_, *m);
    }

    // Typing into a field; false for a code that names no field.
    bool setField(const std::string& code, const std::string& text) {
        const auto field = FieldFromCode(code);
        if (!field)
            return false;
        SetFieldText(session_.panel, *field, text);
        return true;
    }

    // The catalog of "Other components": [{name, kind, charge, source, file}], or
    // {error} when a bundled file cannot be read.
    val catalog() const {
        const ConstantSetOrError& read = BundledCatalog();
        if (!read.ok()) {
            val result = val::object();
            result.set("error", read.error->Describe());
            return result;
        }
        val list = val::array();
        for (const AddedComponent& c : read.set.catalog.components) {
            val one = val::object();
            one.set("name", c.name);
            one.set("kind", std::string(c.kind == ComponentKind::Metal ? "metal" : "ligand"));
            one.set("charge", c.charge);
            one.set("indicator", c.indicator);
            one.set("source", c.source);
            one.set("file", c.file);
            list.call<void>("push", one);
        }
        return list;
    }

    // The choices beyond the fields, read at the next Calculate: {add: [[NAME, TEXT]],
    // addFree: [[NAME, TEXT]], solver, activity, ionicStrength, titrant, buffer,
    // counterIons}, each text as molvex-cli's option takes it.
    void setChoices(const val& c) {
        choices_.add = Pairs(c["add"]);
        choices_.addFree = Pairs(c["addFree"]);
        choices_.solver = Text(c, "solver");
        choices_.activity = Text(c, "activity");
        choices_.ionic = {Text(c, "ionicStrength"), Text(c, "titrant"), Text(c, "buffer"),
                          Text(c, "counterIons")};
    }

    // Calculate: {status, message, field, name, passes, report, warnings}, the report being
    // the lines this calculation added to the display, then those molvex-cli prints after
    // it (the computed ionic strength, the added components' blocks). A choice that cannot
    // be read is {status: "rejected", message} without a field.
    val calculate() {
        std::optional<IonCountInputs> ions;
        if (auto refusal = ApplyChoices(ions)) {
            val result = val::object();
            result.set("status", std::string("rejected"));
            result.set("field", std::string());
            result.set("message", *refusal);
            return result;
        }
        const std::size_t before = session_.display.text.size();
        std::vector<std::string> after;
        // The count types the ionic strength it finds into IO; the field keeps what was
        // typed, so that the next Calculate starts from the same texts.
        const std::string typedIO = session_.panel[Field::IO].text;
        if (ions) {
            auto found = FindComputedIonicStrength(session_, *ions);
            if (const std::string* message = std::get_if<std::string>(&found)) {
                val result = val::object();
                result.set("status", std::string("faulted"));
                result.set("message", *message);
                return result;
            }
            after.push_back(ComputedIonicStrengthLine(std::get<ComputedIonicStrength>(found).count,
                                                      ions->titrant));
        }
        const CalculationOutcome outcome = CalculateWithWarnings(session_);
        if (ions)
            SetFieldText(session_.panel, Field::IO, typedIO);
        val result = val::object();
        result.set("passes", outcome.passes);
        switch (outcome.status) {
        case OutcomeStatus::Ok: {
            result.set("status", std::string("completed"));
            for (std::string& line : ComponentBlockLines(session_))
                after.push_back(std::move(line));
            lastAfter_ = after;
            std::vector<std::string> lines =
                DisplayLines(DisplayText{session_.display.text.substr(before)});
            lines.insert(lines.end(), after.begin(), after.end());
            result.set("report", Lines(lines));
            result.set("warnings", Lines(outcome.warnings));
            break;
        }
        case OutcomeStatus::Rejected: {
            const FieldInfo& info = InfoOf(*FieldFromCode(outcome.field));
            result.set("status", std::string("rejected"));
            result.set("field", std::string(info.code));
            result.set("name", std::string(info.name));
            result.set("message", outcome.message);
            break;
        }
        case OutcomeStatus::Faulted:
            result.set("status", std::string("faulted"));
            result.set("message", outcome.message);
            break;
        }
        return result;
    }

    // The warning of a pCa carried into the mode just chosen, or "".
    std::string carriedPCaWarning() const {
        return CarriedPCaWarning(session_.record, session_.panel, false).value_or("");
    }

    // Results: the lines it added to the display, or null when there is no result.
    val results() {
        const std::size_t before = session_.display.text.size();
        if (!Results(session_))
            return val::null();
        std::vector<std::string> lines =
            DisplayLines(DisplayText{session_.display.text.substr(before)});
        lines.insert(lines.end(), lastAfter_.begin(), lastAfter_.end());
        return Lines(lines);
    }
    void freshen() {
        Freshen(session_);
        lastAfter_.clear();
    }
    val display() const { return Lines(DisplayLines(session_.display)); }

    // The binding-constants window: {title, rows: [{caption, texts}]}, or {message} when
    // the IO field holds no valid ionic strength.
    val constants(bool reference) {
        val result = val::object();
        const auto view = ShowBindingConstants(session_, reference);
        if (!view) {
            long double ignored = 0;
            result.set("message", ReadIonicStrengthValue(session_.panel, ignored)->Describe());
            return result;
        }
        result.set("title", view->title);
        val rows = val::array();
        for (int i = 0; i < kLigands; ++i)
            for (int j = 0; j < kCations; ++j) {
                val row = val::object();
                row.set("caption", std::string(kConstantRowCaptions[3 * i + j]));
                val texts = val::array();
                for (int k = 0; k < kSteps; ++k)
                    texts.call<void>("push", view->texts[i][j][k]);
                row.set("texts", texts);
                rows.call<void>("push", row);
            }
        result.set("rows", rows);
        return result;
    }

    // A series of the field `code` over `range` from the fields as they stand, as the
    // Series window plans it: {field, unit, columns, units, count, csv (its header line)}
    // or {error}. The points are then run in pieces by seriesPoints, so that a worker can
    // report its progress and be stopped between them. The session's results do not change.
    val planSeries(const std::string& code, const std::string& range) {
        val result = val::object();
        plan_.reset();
        const bool component = code.rfind(kAddedPrefix, 0) == 0;
        const auto field = FieldFromCode(code);
        if (!field && !component) {
            result.set("error", "unknown field code " + Quoted(code));
            return result;
        }
        // The series takes the activity term and the added components, as molvex-cli
        // --vary does; a computed ionic strength is the single calculation's.
        std::optional<IonCountInputs> ions;
        if (auto refusal = ApplyChoices(ions)) {
            result.set("error", *refusal);
            return result;
        }
        if (ions) {
            result.set("error", std::string("the computed ionic strength works on one "
                                            "calculation: a series does not take it yet"));
            return result;
        }
        SeriesPlan plan;
        const Solution solution = SolutionOf(session_);
        const std::string name = component ? code.substr(kAddedPrefix.size()) : std::string();
        if (auto error = component ? PlanComponentSeries(solution, name, range, plan)
                                   : PlanSeries(solution, {*field, range}, plan)) {
            result.set("error", *error);
            return result;
        }
        columns_ = DefaultColumns(solution.mode);
        componentNames_.clear();
        for (const ComponentAmount& a : solution.components.added)
            componentNames_.push_back(a.name);
        val names = val::array();
        val units = val::array();
        for (const RecordColumn& c : columns_) {
            names.call<void>("push", c.name);
            units.call<void>("push", std::string(ColumnUnit(c)));
        }
        std::vector<std::string> header = SeriesHeader(code, columns_);
        std::vector<std::string> componentColumns;
        AppendComponentHeader(componentNames_, componentColumns);
        for (const std::string& c : componentColumns) {
            names.call<void>("push", c);
            units.call<void>("push", std::string("M"));
            header.push_back(c);
        }
        result.set("field", code);
        result.set("name", component ? name : std::string(InfoOf(*field).name));
        // The x axis as the Series window draws it: the exponent when every text is a p text.
        xLogarithmic_ = EveryTextLogarithmic(plan.texts);
        result.set("unit", xLogarithmic_ ? std::string("-log10 M")
                           : component   ? std::string("(mM)")
                                         : std::string(InfoOf(*field).unit));
        result.set("columns", names);
        result.set("units", units);
        result.set("count", static_cast<double>(plan.texts.size()));
        result.set("csv", TableLine(header, TableFormat::Csv));
        plan_ = std::move(plan);
        reuse_ = CalculationContext{}; // its start was the plan before
        return result;
    }

    // Points `from` to `to` (not included) of the planned series: {points: [{text,
    // status, message, x, values}], csv (their lines)}.
    val seriesPoints(int from, int to) {
        val result = val::object();
        val points = val::array();
        std::string csv;
        if (plan_) {
            const auto end = std::min<std::size_t>(static_cast<std::size_t>(std::max(to, 0)),
                                                   plan_->texts.size());
            for (auto i = static_cast<std::size_t>(std::max(from, 0)); i < end; ++i) {
                const SeriesPoint point = RunSeriesPoint(*plan_, i, &reuse_);
                std::vector<std::string> cells = SeriesRowCells(point, columns_);
                AppendComponentCells(point.result, point.components, componentNames_, cells);
                csv += TableLine(cells, TableFormat::Csv);
                const bool ok = point.result.status == OutcomeStatus::Ok;
                val p = val::object();
                p.set("text", point.text);
                p.set("status", std::string(StatusName(point.result.status)));
                p.set("message", OutcomeText(point.result));
                const auto x = SeriesXValue(point.text, xLogarithmic_);
                p.set("x", ok && x ? val(static_cast<double>(*x)) : val::null());
                val values = val::array();
                for (const RecordColumn& c : columns_)
                    values.call<void>(
                        "push", ok ? val(static_cast<double>(ColumnValue(point.result.record, c)))
                                   : val::null());
                for (const std::string& name : componentNames_) {
                    const auto c =
                        std::find_if(point.components.begin(), point.components.end(),
                                     [&](const ComponentResult& r) { return r.name == name; });
                    const bool shown = ok && c != point.components.end();
                    values.call<void>("push",
                                      shown ? val(static_cast<double>(c->total)) : val::null());
                    values.call<void>("push",
                                      shown ? val(static_cast<double>(c->free)) : val::null());
                }
                p.set("values", values);
                points.call<void>("push", p);
            }
        }
        result.set("points", points);
        result.set("csv", csv);
        return result;
    }

  private:
    // The choices put into the session as molvex-cli puts its options: the constants with
    // the activity term and the components in use, the catalog, the amounts and the solver;
    // the message of the first that cannot be read.
    std::optional<std::string> ApplyChoices(std::optional<IonCountInputs>& ions) {
        const bool adding = !choices_.add.empty() || !choices_.addFree.empty();
        const auto solver = SolverOf(choices_.solver, PageComponentNames());
        if (const std::string* message = std::get_if<std::string>(&solver))
            return *message;
        auto read = IonCountInputsOf(choices_.ionic, PageIonicStrengthNames());
        if (const std::string* message = std::get_if<std::string>(&read))
            return *message;
        const ConstantSetOrError& bundled = BundledCatalog();
        if (!bundled.ok())
            return bundled.error->Describe();
        std::vector<ComponentAmount> added;
        for (bool freeGiven : {false, true})
            for (const auto& [name, text] : freeGiven ? choices_.addFree : choices_.add) {
                auto amount = ComponentAmountOf(name, text, freeGiven, bundled.set.catalog,
                                                PageComponentNames());
                if (const std::string* message = std::get_if<std::string>(&amount))
                    return *message;
                if (auto twice = AddAmount(added, std::get<ComponentAmount>(amount)))
                    return twice;
            }
        if (const auto& counted = std::get<std::optional<IonCountInputs>>(read))
            if (auto twice = GivenTwiceRefusal(added, *counted, PageIonicStrengthNames()))
                return twice;
        ConstantSet set = BuiltInConstantSet();
        set.activityModel =
            choices_.activity == "davies" ? ActivityModel::Davies : ActivityModel::Piecewise;
        if (!added.empty())
            set.catalog = CatalogInUse(bundled.set.catalog, added);
        // As molvex-cli, which gives the built-in constants anew only when asked to.
        if (!(set == session_.constants))
            UseConstantSet(session_, set);
        const bool anyComponents =
            adding || std::get<SolverChoice>(solver) != SolverChoice::Specified;
        session_.catalog = anyComponents ? bundled.set.catalog : ComponentCatalog{};
        session_.added = std::move(added);
        session_.solver = std::get<SolverChoice>(solver);
        ions = std::get<std::optional<IonCountInputs>>(read);
        return std::nullopt;
    }

    Session session_;
    PageChoices choices_;
    std::vector<std::string> lastAfter_; // the lines after the last report
    std::optional<SeriesPlan> plan_;
    std::vector<RecordColumn> columns_;
    std::vector<std::string> componentNames_; // of the planned series' added components
    CalculationContext reuse_;
    bool xLogarithmic_ = false; // every text of the planned series is a p text
};

val ModeCaptions() {
    val captions = val::array();
    for (std::string_view caption : kModeCaptions)
        captions.call<void>("push", std::string(caption));
    return captions;
}

std::string Version() {
    return kVersion;
}

EMSCRIPTEN_BINDINGS(molvex) {
    emscripten::class_<WebSession>("Session")
        .constructor<>()
        .function("mode", &WebSession::mode)
        .function("fields", &WebSession::fields)
        .function("focus", &WebSession::focus)
        .function("inputCodes", &WebSession::inputCodes)
        .function("selectMode", &WebSession::selectMode)
        .function("setField", &WebSession::setField)
        .function("catalog", &WebSession::catalog)
        .function("setChoices", &WebSession::setChoices)
        .function("calculate", &WebSession::calculate)
        .function("carriedPCaWarning", &WebSession::carriedPCaWarning)
        .function("results", &WebSession::results)
        .function("freshen", &WebSession::freshen)
        .function("display", &WebSession::display)
        .function("constants", &WebSession::constants)
        .function("planSeries", &WebSession::planSeries)
        .function("seriesPoints", &WebSession::seriesPoints);
    emscripten::function("modeCaptions", &ModeCaptions);
    emscripten::function("version", &Version);
}

} // namespace molvex
