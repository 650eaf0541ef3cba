#include "cli/CliRun.h"

#include "cli/BatchCommand.h"
#include "cli/CalibrateCommand.h"
#include "cli/DocumentOption.h"
#include "cli/RecipeCommand.h"
#include "cli/RecordJson.h"
#include "cli/SeriesCommand.h"
#include "format/Quoted.h"

#include "base/Mode.h"
#include "checks/CalculateWithWarnings.h"
#include "checks/ComputedIonicStrength.h"
#include "cli/CliWarnings.h"
#include "cli/ComponentsCli.h"
#include "cli/ConstantsCli.h"
#include "cli/ErrorLine.h"
#include "cli/IonicStrengthOption.h"
#include "cli/ModeArgument.h"
#include "cli/OptionChecks.h"
#include "cli/OutputCheck.h"
#include "cli/SaveFailed.h"
#include "constants/ConstantSetFile.h"
#include "faces/FieldTexts.h"
#include "format/Format.h"
#include "panel/BindingConstantsView.h"
#include "panel/Session.h"
#include "provenance/Chemistry.h"
#include "version/Version.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

namespace molvex {

namespace {

constexpr const char* kProgram = "molvex-cli";

struct BadInput {
    std::string message;
};

// Types each CODE=TEXT into its field, as a person would, with the checks the other faces
// share.
void TypeAssignments(Session& session, const std::vector<std::string>& assignments) {
    for (const std::string& a : assignments) {
        const std::size_t eq = a.find('=');
        if (eq == std::string::npos)
            throw BadInput{"expected CODE=TEXT, got \"" + a + "\" (codes: " + FieldCodeList() +
                           ")"};
        // One at a time: the first assignment at fault is the one named.
        if (auto fault = TypeFieldTexts(session, {{a.substr(0, eq), a.substr(eq + 1)}}))
            throw BadInput{fault->message};
    }
}

void PrintConstants(std::ostream& out, const BindingConstantsView& view) {
    out << view.title << '\n';
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j) {
            std::string caption = kConstantRowCaptions[3 * i + j];
            caption.resize(8, ' ');
            out << caption;
            // A value as wide as its column or wider keeps a blank before it.
            for (int k = 0; k < kSteps; ++k) {
                const std::string& text = view.texts[i][j][k];
                out << (text.empty() || text.front() == ' ' ? "" : " ") << text;
            }
            out << '\n';
        }
}

// The count of a computed ionic strength that the report adds to its lines.
struct ComputedLine {
    IonCount count;
    Titrant titrant = Titrant::KOH;
    std::vector<std::string> warnings;
};

int RunCalculation(Session& session, bool json, std::ostream& out, std::ostream& err,
                   const ConstantsCliOptions& constantsOptions,
                   const std::optional<ComputedLine>& computed = std::nullopt) {
    const std::optional<SolutionRecord> drawInputs = UncertaintyInputs(constantsOptions, session);
    const CalculationOutcome outcome = CalculateWithWarnings(session);
    if (outcome.status == OutcomeStatus::Rejected) {
        WriteErrorLine(err, outcome.message);
        return kExitBadInput;
    }
    if (outcome.status == OutcomeStatus::Faulted) {
        WriteErrorLine(err, "the calculation failed: " + outcome.message);
        return kExitFault;
    }
    const std::vector<std::string> lines = DisplayLines(session.display);
    std::vector<std::string> warnings = outcome.warnings;
    if (computed)
        warnings.insert(warnings.end(), computed->warnings.begin(), computed->warnings.end());
    std::optional<Uncertainty> uncertainty;
    if (drawInputs && !(uncertainty = ComputeUncertainty(constantsOptions, session, *drawInputs))) {
        err << kProgram << ": the uncertainty failed: every draw of the constants faulted\n";
        return kExitFault;
    }
    if (json) {
        if (const RecordField* f = BeyondJsonRange(session.record)) {
            WriteErrorLine(err, BeyondJsonRangeMessage(session.record, *f));
            return kExitFault;
        }
        nlohmann::ordered_json doc;
        doc["mode"] = session.panel.mode.number();
        doc["record"] = RecordJson(session.record);
        doc["passes"] = outcome.passes;
        doc["report"] = lines;
        doc["warnings"] = warnings;
        if (computed)
            doc["ionic_strength"] = ComputedIonicStrengthJson(computed->count, computed->titrant);
        if (uncertainty) {
            std::vector<std::string> names;
            for (const ComponentAmount& a : session.added)
                names.push_back(a.name);
            AddUncertaintyJson(doc, constantsOptions, *uncertainty, names);
        }
        doc["chemistry"] = ChemistryJson(ChemistryOf(SolutionOf(session)));
        if (!session.added.empty() || session.solver != SolverChoice::Specified)
            doc["components"] = ComponentsJson(session);
        if (session.generalSolverUsed)
            doc["solver"] = "newton";
        out << doc.dump(2) << '\n';
    } else {
        for (const std::string& line : lines)
            out << line << '\n';
        if (computed)
            out << ComputedIonicStrengthLine(computed->count, computed->titrant) << '\n';
        PrintComponentBlocks(out, session);
        if (uncertainty)
            PrintUncertainty(out, constantsOptions, session, *uncertainty);
    }
    PrintWarnings(err, warnings);
    return kExitOk;
}

struct CliArguments {
    std::string modeText = "1";
    bool json = false;
    bool constants = false;
    bool reference = false;
    std::vector<std::string> assignments;
    DocumentOptions documents;
    SeriesOptions series;
    BatchOptions batch;
    RecipeCliOptions recipe;
    ConstantsCliOptions constantsOptions;
    ComponentsCliOptions components;
    IonicStrengthCliOptions ionicOptions;
    CalibrateOptions calibrate;
};

void AddArguments(CLI::App& app, CliArguments& a) {
    app.add_option("--mode", a.modeText, "calculation mode, 1 to 7")
        ->default_val("1")
        ->type_name("INT");
    app.add_flag("--json", a.json,
                 "print the mode, the record, the passes, the report and the chemistry as JSON");
    app.add_flag("--constants", a.constants, "print the binding constants (IO=TEXT sets I)");
    app.add_flag("--reference", a.reference, "with --constants: the reference values at 0.1 M");
    app.add_option("fields", a.assignments, "CODE=TEXT, CODE one of " + FieldCodeList());
    AddDocumentOptions(app, a.documents);
    AddSeriesOptions(app, a.series);
    AddBatchOptions(app, a.batch);
    AddRecipeOptions(app, a.recipe);
    AddConstantsOptions(app, a.constantsOptions);
    AddComponentsOptions(app, a.components);
    AddIonicStrengthOptions(app, a.ionicOptions);
    AddCalibrateOptions(app, a.calibrate);
    app.set_version_flag("--version", std::string(kProgram) + " " + kVersion);
}

// The options that cannot go together, refused before anything is read.
Mode CheckCombinations(const CLI::App& app, const CliArguments& a) {
    const std::optional<Mode> chosen = ModeFromText(a.modeText);
    if (!chosen)
        throw BadInput{NotAModeText(a.modeText)};
    if (const auto unpaired = UnpairedOption(app))
        throw BadInput{*unpaired};
    if (a.reference && !a.constants)
        throw BadInput{"--reference needs --constants"};
    const bool solutionOptions =
        !a.documents.open.empty() || !a.documents.save.empty() || !a.series.vary.empty();
    if ((a.constants ? 1 : 0) + (a.batch.file.empty() ? 0 : 1) + (solutionOptions ? 1 : 0) > 1)
        throw BadInput{"--constants, --batch and the solution options (--open, --save, "
                       "--vary) go one at a time"};
    if (WantsComputedIonicStrength(a.ionicOptions) &&
        (a.constants || !a.batch.file.empty() || !a.series.vary.empty() || WantsMix(a.recipe)))
        throw BadInput{"--ionic-strength computed works on one calculation or its --recipe; "
                       "--constants, --batch, --vary and --mix do not take it yet"};
    // A recipe's stocks name the titrant, the buffer and the counter-ions themselves.
    if (WantsComputedIonicStrength(a.ionicOptions) && WantsRecipe(a.recipe) &&
        !(a.ionicOptions.titrant.empty() && a.ionicOptions.buffer.empty() &&
          a.ionicOptions.counterIons.empty()))
        throw BadInput{"--ionic-strength computed with --recipe counts the ions of the stocks: "
                       "give the titrant, the buffer and the counter-ions as stocks, not "
                       "--titrant, --buffer or --counter-ions"};
    CheckConstantsOptions(a.constantsOptions, !a.batch.file.empty() || !a.series.vary.empty(),
                          WantsRecipe(a.recipe) || WantsMix(a.recipe));
    // Each side of a comparison is a run of its own: with --save both would write the file,
    // the second set's solution replacing the first's.
    if (!a.constantsOptions.compare.empty() && !a.documents.save.empty())
        throw BadInput{"--compare computes the solution under two sets, and --save would keep "
                       "only the second: save with --constants-file SET instead"};
    if (!a.batch.file.empty() && !a.assignments.empty())
        throw BadInput{"--batch takes its texts from the file, not CODE=TEXT"};
    if (!a.documents.open.empty() && app.count("--mode") > 0)
        throw BadInput{"--open takes the mode from the file; give either --open or --mode"};
    if (WantsMix(a.recipe)) {
        if (!a.assignments.empty() || WantsRecipe(a.recipe) || !a.documents.open.empty())
            throw BadInput{"--mix takes its two solutions from the files: give no CODE=TEXT, "
                           "--open or --recipe with it"};
        if (!a.constantsOptions.constantsFile.empty() || !a.constantsOptions.temperature.empty())
            throw BadInput{"--mix takes the constants and the temperature saved in its two "
                           "files: give no --constants-file or --temperature with it"};
    }
    return *chosen;
}

int PrintConstantsCommand(Session& session, const CliArguments& a, Mode chosen, std::ostream& out) {
    if (a.json || chosen != 1)
        throw BadInput{"--constants takes neither --mode nor --json"};
    for (const std::string& text : a.assignments)
        if (text.rfind("IO=", 0) != 0)
            throw BadInput{"--constants takes only IO=TEXT, got " + Quoted(text)};
    TypeAssignments(session, a.assignments);
    const auto view = ShowBindingConstants(session, a.reference);
    if (!view) {
        long double ignored = 0;
        throw BadInput{ReadIonicStrengthValue(session.panel, ignored)->Describe()};
    }
    PrintConstants(out, *view);
    return kExitOk;
}

void JoinComponents(Session& session, const SolutionComponents& given) {
    ComponentCatalog catalog = given.catalog;
    MergeCatalog(catalog, session.catalog);
    session.catalog = std::move(catalog);
    for (const ComponentAmount& a : given.added) {
        const auto same = std::find_if(session.added.begin(), session.added.end(),
                                       [&](const ComponentAmount& b) { return b.name == a.name; });
        if (same != session.added.end())
            *same = a;
        else
            session.added.push_back(a);
    }
    if (given.solver != SolverChoice::Specified)
        session.solver = given.solver;
}

// A solution typed or opened (its constants with it), then calculated once, as a series,
// or as a recipe.
int RunSolutionCommand(Session& session, CliArguments& a,
                       const std::optional<ConstantSet>& requested, Mode chosen, std::ostream& out,
                       std::ostream& err) {
    // The command line's components join an opened file's: its amounts replace the file's of
    // the same component, its catalog gives what the file's does not.
    const SolutionComponents given{session.catalog, session.added, session.solver};
    StartDocument(a.documents, session, chosen);
    if (requested) // a solution file starts a session of its own
        UseConstantSet(session, *requested);
    if (a.documents.opened && WantsComponents(a.components))
        JoinComponents(session, given);
    TypeAssignments(session, a.assignments);
    if (WantsRecipe(a.recipe))
        return a.series.vary.empty() ? RunRecipe(session, a.recipe, a.json, out, err,
                                                 WantsComputedIonicStrength(a.ionicOptions))
                                     : RunRecipeSeries(a.recipe, a.series.vary, SolutionOf(session),
                                                       a.json, out, err);
    // What is printed waits for --save: a file that cannot be written leaves only its
    // one line. Without --save a series goes straight out, point by point.
    std::ostringstream printed;
    if (!a.series.vary.empty()) {
        const int code = RunSeriesCommand(a.series, SolutionOf(session), a.json,
                                          a.documents.save.empty() ? out : printed, err);
        SavedSeries saved;
        if (code == kExitOk && !SavedSeriesOf(a.series, saved))
            SaveDocument(a.documents, session, saved);
        out << printed.str();
        return code;
    }
    // A saved solution's choice holds unless the command line makes one.
    if (a.documents.opened)
        a.ionicOptions =
            WithSavedChoice(a.ionicOptions, a.documents.opened->solution.ionicStrength);
    std::optional<ComputedLine> computed;
    const std::optional<IonCountInputs> ions = IonCountInputsOf(a.ionicOptions);
    a.documents.ionicStrength = IonicStrengthChoiceOf(a.ionicOptions);
    if (ions) {
        if (auto twice = GivenTwiceRefusal(session.added, *ions, IonicStrengthOptionNames{}))
            throw BadInput{*twice};
        auto found = FindComputedIonicStrength(session, *ions);
        if (const std::string* message = std::get_if<std::string>(&found)) {
            WriteErrorLine(err, *message);
            return kExitFault;
        }
        const ComputedIonicStrength& result = std::get<ComputedIonicStrength>(found);
        computed = ComputedLine{result.count, ions->titrant, result.warnings};
    }
    const int code = RunCalculation(session, a.json, printed, err, a.constantsOptions, computed);
    if (code == kExitOk)
        SaveDocument(a.documents, session);
    out << printed.str();
    return code;
}

// Free Ca from a measurement of an indicator: no solve, the solution's IO and PH only.
int RunCalibrateCommand(const CLI::App& app, const CliArguments& a, std::ostream& out,
                        std::ostream& err) {
    CheckCalibrateOptions(app, a.calibrate, a.assignments);
    const std::optional<ConstantSet> requested = RequestedConstantSet(a.constantsOptions, err);
    Session session;
    StartSession(session);
    if (requested)
        UseConstantSet(session, *requested);
    TypeAssignments(session, a.assignments);
    return RunCalibrate(a.calibrate, session, ReadCatalog(a.components, requested), a.json, out,
                        err);
}

int RunChosen(const CLI::App& app, CliArguments& a, const std::vector<std::string>& args,
              std::ostream& out, std::ostream& err) {
    if (WantsCalibration(a.calibrate))
        return RunCalibrateCommand(app, a, out, err);
    const Mode chosen = CheckCombinations(app, a);
    std::optional<ConstantSet> requested = RequestedConstantSet(a.constantsOptions, err);
    if (WantsComponents(a.components) && (WantsMix(a.recipe) || a.constants))
        throw BadInput{"--add, --add-free, --components-file and --solver go with one solution, "
                       "its --recipe, a series (and its recipes) or a batch, not with --mix "
                       "(its two files hold their components) or --constants (a table of the "
                       "built-in constants only)"};
    if (WantsMix(a.recipe))
        return RunMix(a.recipe, a.json, out, err);
    // Whether the constants are the command line's own or only the carrier of the
    // components in use (for --export-constants): only its own replace an opened file's.
    const bool ownConstants = requested.has_value();
    Session session;
    StartSession(session);
    if (const auto code = ApplyComponentsOptions(a.components, requested, session, out))
        return *code;
    // A batch's columns ADD:NAME may add components no --add names: with --temperature the
    // whole catalog is moved, as a single calculation's is.
    if (!a.batch.file.empty() && !a.constantsOptions.temperature.empty() &&
        session.catalog.components.empty()) {
        const ConstantSetOrError bundled = ReadBundledCatalog();
        if (!bundled.ok())
            throw BadInput{bundled.error->Describe()};
        session.catalog = bundled.set.catalog;
    }
    MoveAddedComponents(a.constantsOptions, session, requested, err);
    if (!a.batch.file.empty())
        return RunBatchCommand(a.batch, chosen, a.series.columns, a.json, out, err,
                               ownConstants ? *requested : BuiltInConstantSet(),
                               {session.catalog, session.added, session.solver});
    if (const auto code =
            RunConstantsOptions(a.constantsOptions, requested, session, args, a.json, out, err))
        return *code;
    if (a.constants)
        return PrintConstantsCommand(session, a, chosen, out);
    return RunSolutionCommand(session, a, ownConstants ? requested : std::nullopt, chosen, out,
                              err);
}

int RunUnchecked(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"MOLVEX: free and bound Mg++, Ca++ and ligands in solutions of ATP, EGTA, EDTA, "
                 "ADP and phosphate.\nTypes each TEXT into the panel field CODE in the chosen "
                 "mode, presses Calculate and prints the report.",
                 kProgram};
    CliArguments arguments;
    AddArguments(app, arguments);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForVersion&) {
        out << kProgram << ' ' << kVersion << '\n';
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        WriteErrorLine(err, e.what());
        return kExitBadInput;
    }
    try {
        return RunChosen(app, arguments, args, out, err);
    } catch (const DocumentError& e) {
        WriteErrorLine(err, e.what());
        return kExitBadInput;
    } catch (const BadInput& e) {
        WriteErrorLine(err, e.message);
        return kExitBadInput;
    } catch (const ComponentsCliError& e) {
        WriteErrorLine(err, e.message);
        return kExitBadInput;
    } catch (const CalibrateError& e) {
        WriteErrorLine(err, e.message);
        return kExitBadInput;
    } catch (const IonicStrengthOptionError& e) {
        WriteErrorLine(err, e.message);
        return kExitBadInput;
    } catch (const ConstantsCliError& e) {
        WriteErrorLine(err, e.message);
        return kExitBadInput;
    } catch (const SaveFailed& e) {
        WriteErrorLine(err, e.failure.Describe());
        return ExitCodeOf(e.failure);
    }
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return CheckOutputWritten(out, err, RunUnchecked(args, out, err));
}

} // namespace molvex
