#include "panel/EditConstants.h"

#include "constants/Temperature.h"
#include "format/Format.h"
#include "format/Quoted.h"
#include "panel/AddedComponents.h"
#include "panel/NumberText.h"

namespace molvex {

namespace {

constexpr const char* kEditedSuffix = ", edited";
constexpr const char* kTypedSource = "typed in the binding-constants window";

} // namespace

std::string ConstantEntryError::Describe() const {
    return std::string(kConstantRowCaptions[kCations * ligand + cation]) +
           ", k = " + std::to_string(k) + ": " + message;
}

std::optional<ConstantEntryError> SetValues(Session& s, const BindingConstantsView& shown,
                                            const ConstantTexts& typed) {
    // The typed values, as a table at the ionic strength of the view they were typed in.
    ConstantTable entered = s.table;
    entered.reference.ionicStrength =
        shown.reference ? s.table.reference.ionicStrength : shown.ionicStrength;
    bool changed[kLigands][kCations][kSteps] = {};
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 0; k < kSteps; ++k) {
                const std::string& text = typed[i][j][k];
                if (text == shown.texts[i][j][k])
                    continue;
                const ParsedNumber n = ParseNumber(text);
                if (!n.ok())
                    return ConstantEntryError{i, j, k + 1,
                                              (text.empty() ? std::string("the entry is empty")
                                                            : Quoted(text) + " is not a number") +
                                                  "; give a log10 value such as 6.5 or -1.2E-1"};
                if (!s.table.Present[i][j][k])
                    return ConstantEntryError{
                        i, j, k + 1,
                        "the set in use has no such constant; a constant set file can add it"};
                entered.RefLogK[i][j][k] = n.value;
                changed[i][j][k] = true;
            }

    bool any = false;
    for (const auto& ligand : changed)
        for (const auto& cation : ligand)
            for (bool c : cation)
                any = any || c;
    if (!any)
        return std::nullopt;

    CorrectForIonicStrength(entered, s.table.reference.ionicStrength);
    std::string ionic = FormatReal(shown.ionicStrength, 5, 3);
    ionic.erase(0, ionic.find_first_not_of(' '));
    ConstantSet edited = SetOfTable(s.table, s.constants);
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 0; k < kSteps; ++k) {
                if (!changed[i][j][k])
                    continue;
                SetConstant& c = edited.constants[i][j][k];
                c.logK = shown.reference ? entered.RefLogK[i][j][k] : entered.LogK[i][j][k];
                c.source = kTypedSource;
                c.conversion =
                    shown.reference ? "" : "typed at I = " + ionic + " M, moved to the reference";
                c.sd.reset();
                c.deltaH.reset();
                c.fromBuiltIn = false;
            }
    if (!edited.name.ends_with(kEditedSuffix))
        edited.name += kEditedSuffix;
    UseConstantSet(s, edited);
    return std::nullopt;
}

void LoadDefault(Session& s) {
    ConstantSet builtIn = BuiltInConstantSet();
    builtIn.activityModel = s.constants.activityModel;
    UseConstantSet(s, builtIn);
}

void UseActivityModel(Session& s, ActivityModel model) {
    if (s.constants.activityModel == model)
        return;
    ConstantSet set = s.constants;
    set.activityModel = model;
    UseConstantSet(s, set);
}

TemperatureOutcome MoveConstantsToTemperature(Session& s, const std::string& text) {
    TemperatureOutcome outcome;
    if (text.find_first_not_of(' ') == std::string::npos)
        return outcome;
    const ParsedNumber n = ParseNumber(text);
    if (!n.ok()) {
        outcome.error = "Temperature: \"" + text + "\" is not a number of degrees Celsius";
        return outcome;
    }
    TemperatureMove move = MoveToTemperature(SetOfTable(s.table, s.constants), n.value);
    if (move.error) {
        outcome.error = "Temperature: " + *move.error;
        return outcome;
    }
    outcome.notMoved = std::move(move.notMoved);
    UseConstantSet(s, move.set);
    // The added components' entries go with the constants, as molvex-cli's --temperature
    // moves them; only those of the solution's components are worth naming.
    ComponentCatalog used = CatalogInUse(s.catalog, s.added);
    for (std::string& name : MoveCatalogToTemperature(used, n.value, std::nullopt))
        outcome.notMoved.push_back(std::move(name));
    MoveCatalogToTemperature(s.catalog, n.value, std::nullopt);
    return outcome;
}

WindowApplyOutcome SetValuesAndTemperature(Session& s, const BindingConstantsView& shown,
                                           const ConstantTexts& typed,
                                           const std::string& temperature) {
    WindowApplyOutcome outcome;
    const ConstantSet setBefore = s.constants;
    const ConstantTable tableBefore = s.table;
    const bool calculatedBefore = s.panel.calculated;
    if ((outcome.entry = SetValues(s, shown, typed)))
        return outcome;
    TemperatureOutcome moved = MoveConstantsToTemperature(s, temperature);
    if (moved.error) {
        s.constants = setBefore;
        s.table = tableBefore;
        s.panel.calculated = calculatedBefore;
        outcome.temperatureError = moved.error;
        return outcome;
    }
    outcome.notMoved = std::move(moved.notMoved);
    return outcome;
}

std::optional<ConstantSet> ConstantsToSave(const Session& s) {
    if (HoldsBuiltInConstants(s.table))
        return std::nullopt;
    return SetOfTable(s.table, s.constants);
}

std::optional<WriteFailure> SaveConstants(const Session& s, const std::string& path) {
    ConstantSet set = SetOfTable(s.table, s.constants);
    // As molvex-cli's --export-constants with --add: the components in use go with the
    // constants, so that the file computes the solution again.
    if (!s.added.empty())
        set.catalog = CatalogInUse(s.catalog, s.added);
    return SaveConstantSetFile(path, set);
}

std::optional<ConstantSetError> OpenConstants(Session& s, const std::string& path) {
    const ConstantSetOrError read = ReadConstantSetFile(path);
    if (!read.ok())
        return read.error;
    ConstantSet set = read.set;
    set.activityModel = s.constants.activityModel;
    UseConstantSet(s, set);
    return std::nullopt;
}

} // namespace molvex
