#include "cli/ConstantsCli.h"

#include "cli/ErrorLine.h"

#include "cli/OptionChecks.h"
#include "cli/SaveFailed.h"

#include "cli/CliRun.h"
#include "constants/Comparison.h"
#include "constants/ConstantSetFile.h"
#include "constants/Temperature.h"
#include "format/Format.h"
#include "panel/AddedComponents.h"
#include "panel/ConstantsText.h"
#include "panel/NumberText.h"
#include "panel/ReadInputs.h"

#include <iostream>
#include <sstream>
#include <utility>

namespace molvex {

namespace {

constexpr const char* kProgram = "molvex-cli";

long double NumberOption(const std::string& option, const std::string& text, const char* accepted) {
    const ParsedNumber n = ParseNumber(text);
    if (!n.ok())
        throw ConstantsCliError{option + " " + text + " is not a number (give " + accepted + ")"};
    return n.value;
}

bool Wanted(const ConstantsCliOptions& options) {
    return options.uncertainty || !options.logKSd.empty() || !options.method.empty();
}

bool Linear(const ConstantsCliOptions& options) {
    return options.method == "linear";
}

ConstantSet LoadSet(const std::string& argument) {
    if (argument == kBuiltInSetKeyword)
        return BuiltInConstantSet();
    const ConstantSetOrError read = ReadConstantSetFile(argument);
    if (!read.ok())
        throw ConstantsCliError{read.error->Describe()};
    return read.set;
}

void WarnNotMoved(const std::string& temperature, const std::vector<std::string>& notMoved,
                  std::ostream& err) {
    if (notMoved.empty())
        return;
    err << kProgram << ": warning: at " << TerminalSafe(temperature)
        << " C these constants keep their values at the set's reference temperature, "
           "having no enthalpy:";
    for (std::size_t n = 0; n < notMoved.size(); ++n)
        err << (n ? ", " : " ") << TerminalSafe(notMoved[n]);
    err << '\n';
}

// The set at the temperature asked for, with a warning for each constant it cannot move.
ConstantSet AtTemperature(const ConstantSet& set, const std::string& temperature,
                          std::ostream& err) {
    if (temperature.empty())
        return set;
    const long double celsius =
        NumberOption("--temperature", temperature, "degrees Celsius from 0 to 60");
    TemperatureMove move = MoveToTemperature(set, celsius);
    if (move.error)
        throw ConstantsCliError{"--temperature " + temperature + ": " + *move.error};
    WarnNotMoved(temperature, move.notMoved, err);
    return move.set;
}

void ExportSet(const ConstantSet& set, const std::string& file, std::ostream& out) {
    if (file == "-") {
        out << ConstantSetText(set);
        return;
    }
    if (auto failure = SaveConstantSetFile(file, set))
        throw SaveFailed{std::move(*failure)};
}

// The arguments of one side of a comparison: those given, without --compare and its sets,
// with that side's set and --json.
std::vector<std::string> SideArguments(const std::vector<std::string>& args,
                                       const std::string& set) {
    std::vector<std::string> side;
    for (std::size_t n = 0; n < args.size(); ++n) {
        if (args[n] == "--compare") {
            n += 2;
            continue;
        }
        if (args[n] != "--json")
            side.push_back(args[n]);
    }
    if (set != kBuiltInSetKeyword) {
        side.push_back("--constants-file");
        side.push_back(set);
    }
    side.push_back("--json");
    return side;
}

// The set as one side of a comparison runs it: with the activity term of --activity and at
// the temperature of --temperature (a side whose set cannot be moved there fails on its own).
ConstantSet AsSideRunsIt(ConstantSet set, const ConstantsCliOptions& options) {
    set.activityModel =
        options.activity == "davies" ? ActivityModel::Davies : ActivityModel::Piecewise;
    if (!options.temperature.empty() && set.referenceTemperatureC)
        set.referenceTemperatureC =
            NumberOption("--temperature", options.temperature, "degrees Celsius from 0 to 60");
    return set;
}

nlohmann::ordered_json ActivityJson(const ConstantSet& set) {
    const bool davies = set.activityModel == ActivityModel::Davies;
    nlohmann::ordered_json j;
    j["model"] = davies ? "davies" : "piecewise";
    j["A"] = static_cast<double>(ReferenceConditionsOf(set).activityCoefficient);
    if (davies)
        j["water_c"] = static_cast<double>(DaviesTemperatureC(set));
    return j;
}

SolutionRecord RecordFromJson(const nlohmann::ordered_json& fields) {
    SolutionRecord record;
    for (const auto& f : kRecordFields)
        record.*f.member = fields.at(std::string(f.name)).get<long double>();
    return record;
}

int Compare(const ConstantsCliOptions& options, const std::vector<std::string>& args, bool json,
            std::ostream& out, std::ostream& err) {
    if (!options.constantsFile.empty())
        throw ConstantsCliError{"--compare takes its two sets in place of --constants-file"};
    if (Wanted(options))
        throw ConstantsCliError{"--compare takes neither --uncertainty nor --logk-sd"};
    if (!options.exportFile.empty())
        throw ConstantsCliError{"--compare takes no --export-constants"};
    const ConstantSet sets[2] = {AsSideRunsIt(LoadSet(options.compare[0]), options),
                                 AsSideRunsIt(LoadSet(options.compare[1]), options)};

    nlohmann::ordered_json docs[2];
    for (int side = 0; side < 2; ++side) {
        std::ostringstream sideOut, sideErr;
        const int code = RunCli(SideArguments(args, options.compare[side]), sideOut, sideErr);
        std::string message = sideErr.str();
        const std::string prefix = std::string(kProgram) + ": ";
        if (code != kExitOk) {
            if (message.rfind(prefix, 0) == 0)
                message.erase(0, prefix.size());
            err << kProgram << ": with the set " << TerminalSafe(options.compare[side]) << ": "
                << message;
            return code;
        }
        err << message; // warnings of that side
        docs[side] = nlohmann::ordered_json::parse(sideOut.str());
    }

    if (json) {
        nlohmann::ordered_json doc;
        doc["sets"] = nlohmann::ordered_json::array();
        for (int side = 0; side < 2; ++side)
            doc["sets"].push_back({{"argument", options.compare[side]},
                                   {"name", sets[side].name},
                                   {"activity", ActivityJson(sets[side])}});
        doc["records"] = {docs[0], docs[1]};
        out << doc.dump(2) << '\n';
        return kExitOk;
    }
    const auto lines =
        ComparisonLines(sets[0].name + " (" + options.compare[0] + "), " + MovedByText(sets[0]),
                        sets[1].name + " (" + options.compare[1] + "), " + MovedByText(sets[1]),
                        RecordFromJson(docs[0]["record"]), RecordFromJson(docs[1]["record"]));
    for (const std::string& line : lines)
        out << line << '\n';
    // The added components are solved under both sets: their totals and free concentrations
    // follow the record's rows, as the JSON's two records hold them.
    if (docs[0].contains("components") && docs[1].contains("components"))
        for (const auto& a : docs[0]["components"])
            for (const auto& b : docs[1]["components"])
                if (b["name"] == a["name"]) {
                    const std::string name = TerminalSafe(a["name"].get<std::string>());
                    for (const char* which : {"total", "free"}) {
                        const std::string key = std::string(which) + "_M";
                        out << ComparedConcentrationLine(name + " " + which,
                                                         a[key].get<long double>(),
                                                         b[key].get<long double>())
                            << '\n';
                    }
                }
    return kExitOk;
}

long double FallbackSd(const ConstantsCliOptions& options) {
    if (options.logKSd.empty())
        return 0;
    const long double sd = NumberOption("--logk-sd", options.logKSd, "0 or more, in log units");
    if (sd < 0)
        throw ConstantsCliError{"--logk-sd " + options.logKSd +
                                " is negative (give 0 or more, in log units)"};
    return sd;
}

} // namespace

void AddConstantsOptions(CLI::App& app, ConstantsCliOptions& o) {
    app.add_option("--constants-file", o.constantsFile,
                   "run the command with the constant set of FILE (molvex-constants JSON)")
        ->type_name("FILE");
    app.add_option("--export-constants", o.exportFile,
                   "write the constant set in use (the built-in one unless --constants-file) "
                   "to FILE, - for the standard output, and stop")
        ->type_name("FILE");
    app.add_option("--temperature", o.temperature,
                   "degrees Celsius: move the constants from their set's reference temperature "
                   "by van 't Hoff")
        ->type_name("C");
    app.add_option("--activity", o.activity,
                   "the activity term that moves the constants between ionic strengths: "
                   "piecewise (the default) or davies (Davies' equation with A of water at the "
                   "constants' temperature)")
        ->check(CLI::IsMember({"piecewise", "davies"}).description(""))
        ->type_name("piecewise|davies");
    app.add_option("--compare", o.compare,
                   "SET_A SET_B (a file or builtin): the same solution under both sets")
        ->expected(2)
        ->allow_extra_args(false)
        ->type_name("SET");
    app.add_flag("--uncertainty", o.uncertainty,
                 "after the report, the 95 % band of each value found, by Monte Carlo over the "
                 "constants' sd");
    app.add_option("--logk-sd", o.logKSd,
                   "S log units: the sd of every constant whose set gives none (implies "
                   "--uncertainty); an added component's constant without an sd stays fixed")
        ->type_name("S");
    app.add_option("--draws", o.draws, "Monte Carlo draws of --uncertainty, 2 to 1000000")
        ->default_val(1000)
        ->check(CLI::Range(2, 1000000).description(""))
        ->type_name("N");
    app.add_option("--seed", o.seed, "seed of the Monte Carlo draws, a whole number 0 or more")
        ->default_val(1)
        ->type_name("N")
        ->check(NumberText("a whole number 0 or more"));
    app.add_option("--uncertainty-method", o.method,
                   "mc (Monte Carlo, the default) or linear (first-order propagation, "
                   "--draws and --seed unused); implies --uncertainty")
        ->check(CLI::IsMember({"mc", "linear"}).description(""))
        ->type_name("mc|linear");
}

void CheckConstantsOptions(const ConstantsCliOptions& options, bool seriesOrBatch,
                           bool recipeOrMix) {
    // A recipe or a ladder prints volumes, not the record that --compare sets side by side
    // nor the values the uncertainty bands: either would be left out without a word.
    if (recipeOrMix && !options.compare.empty())
        throw ConstantsCliError{"--compare sets the records of one calculation side by side; a "
                                "--recipe or --mix prints volumes: give --compare without them"};
    if (recipeOrMix && Wanted(options))
        throw ConstantsCliError{"--uncertainty and --logk-sd band the values of one calculation; "
                                "a --recipe or --mix prints volumes: give them without it"};
    if (!seriesOrBatch)
        return;
    if (!options.compare.empty())
        throw ConstantsCliError{"--compare goes with a single calculation, not --vary or --batch"};
    if (Wanted(options))
        throw ConstantsCliError{
            "--uncertainty and --logk-sd go with a single calculation, not --vary or --batch"};
    if (!options.exportFile.empty())
        throw ConstantsCliError{"--export-constants goes alone, not with --vary or --batch"};
}

std::optional<ConstantSet> RequestedConstantSet(const ConstantsCliOptions& options,
                                                std::ostream& err) {
    const bool davies = options.activity == "davies";
    if (!options.compare.empty() ||
        (options.constantsFile.empty() && options.temperature.empty() && !davies))
        return std::nullopt;
    ConstantSet base = LoadSet(options.constantsFile.empty() ? std::string(kBuiltInSetKeyword)
                                                             : options.constantsFile);
    base.activityModel = davies ? ActivityModel::Davies : ActivityModel::Piecewise;
    return AtTemperature(base, options.temperature, err);
}

void MoveAddedComponents(const ConstantsCliOptions& options, Session& session,
                         std::optional<ConstantSet>& requested, std::ostream& err) {
    // Without an --add the catalog still moves: a batch's columns ADD:NAME add from it.
    if (options.temperature.empty() || session.catalog.entries.empty())
        return;
    const long double celsius =
        NumberOption("--temperature", options.temperature, "degrees Celsius from 0 to 60");
    // The whole catalog moves, so that every entry the solve may read is at the solution's
    // temperature; only those joining the solution's components are worth a warning.
    ComponentCatalog used = CatalogInUse(session.catalog, session.added);
    WarnNotMoved(options.temperature, MoveCatalogToTemperature(used, celsius, std::nullopt), err);
    MoveCatalogToTemperature(session.catalog, celsius, std::nullopt);
    if (requested)
        MoveCatalogToTemperature(requested->catalog, celsius, std::nullopt);
}

std::optional<int> RunConstantsOptions(const ConstantsCliOptions& options,
                                       const std::optional<ConstantSet>& requested,
                                       Session& session, const std::vector<std::string>& args,
                                       bool json, std::ostream& out, std::ostream& err) {
    if (!options.compare.empty())
        return Compare(options, args, json, out, err);
    if (requested)
        UseConstantSet(session, *requested);
    if (!options.exportFile.empty()) {
        ExportSet(session.constants, options.exportFile, out);
        return kExitOk;
    }
    return std::nullopt;
}

std::optional<SolutionRecord> UncertaintyInputs(const ConstantsCliOptions& options,
                                                const Session& session) {
    if (!Wanted(options))
        return std::nullopt;
    FallbackSd(options); // a bad --logk-sd is an error before anything is computed
    Panel panel = session.panel;
    SolutionRecord inputs = session.record;
    if (ReadInputs(panel, inputs))
        return std::nullopt;
    return inputs;
}

std::optional<Uncertainty> ComputeUncertainty(const ConstantsCliOptions& options,
                                              const Session& session,
                                              const SolutionRecord& inputs) {
    const ConstantSds sds = SdsOf(session.constants, FallbackSd(options));
    // The draws compute what the report computed: with the added components and the solver.
    std::optional<AddedComponentsDraw> added;
    if (!session.added.empty() || session.solver != SolverChoice::Specified)
        added = AddedComponentsDraw{session.catalog, session.added, session.solver};
    const AddedComponentsDraw* withAdded = added ? &*added : nullptr;
    if (Linear(options))
        return LinearUncertainty(inputs, session.table, sds, session.panel.mode,
                                 session.convergence, withAdded);
    UncertaintyOptions drawing;
    drawing.draws = options.draws;
    drawing.seed = options.seed;
    return MonteCarloUncertainty(inputs, session.table, sds, session.panel.mode,
                                 session.convergence, drawing, withAdded);
}

void AddUncertaintyJson(nlohmann::ordered_json& doc, const ConstantsCliOptions& options,
                        const Uncertainty& u, const std::vector<std::string>& names) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (std::size_t f = 0; f < kRecordFields.size(); ++f) {
        const Band& b = u.bands[f];
        fields[std::string(kRecordFields[f].name)] = {{"mean", static_cast<double>(b.mean)},
                                                      {"sd", static_cast<double>(b.sd)},
                                                      {"p2_5", static_cast<double>(b.p2_5)},
                                                      {"p97_5", static_cast<double>(b.p97_5)}};
    }
    doc["uncertainty"] = fields;
    if (!u.addedFree.empty() || u.addedWithSd + u.addedWithoutSd > 0) {
        nlohmann::ordered_json added = nlohmann::ordered_json::array();
        for (std::size_t a = 0; a < u.addedFree.size() && a < names.size(); ++a) {
            const Band& b = u.addedFree[a];
            added.push_back({{"name", names[a]},
                             {"free_M",
                              {{"mean", static_cast<double>(b.mean)},
                               {"sd", static_cast<double>(b.sd)},
                               {"p2_5", static_cast<double>(b.p2_5)},
                               {"p97_5", static_cast<double>(b.p97_5)}}}});
        }
        doc["uncertainty_components"] = {{"constants_with_sd", u.addedWithSd},
                                         {"constants_without_sd", u.addedWithoutSd},
                                         {"free", added}};
    }
    if (u.method == UncertaintyMethod::Linear) {
        doc["uncertainty_method"] = {{"method", "linear"},
                                     {"constants", u.draws},
                                     {"faulted", u.faulted},
                                     {"fallback_sd", static_cast<double>(FallbackSd(options))}};
        return;
    }
    doc["uncertainty_draws"] = {{"draws", u.draws},
                                {"faulted", u.faulted},
                                {"seed", options.seed},
                                {"fallback_sd", static_cast<double>(FallbackSd(options))}};
}

void PrintUncertainty(std::ostream& out, const ConstantsCliOptions& options, const Session& session,
                      const Uncertainty& u) {
    for (const std::string& line :
         UncertaintyLines(u, session.record, session.panel.mode, session.constants,
                          FallbackSd(options), options.seed, "give --logk-sd S"))
        out << line << '\n';
    if (u.addedWithSd + u.addedWithoutSd == 0 && u.addedFree.empty())
        return;
    out << "Added components: " << u.addedWithSd << " of their " << u.addedWithSd + u.addedWithoutSd
        << " constants drawn with their sd, " << u.addedWithoutSd << " without an sd held fixed\n";
    for (std::size_t a = 0; a < u.addedFree.size() && a < session.added.size(); ++a) {
        const Band& b = u.addedFree[a];
        std::string label = "free " + session.added[a].name;
        if (label.size() < 16)
            label.resize(16, ' ');
        out << label << " = " << FormatConcentrationUnpadded(b.mean) << ", 95 % between "
            << FormatConcentrationUnpadded(b.p2_5) << " and "
            << FormatConcentrationUnpadded(b.p97_5) << '\n';
    }
}

} // namespace molvex
