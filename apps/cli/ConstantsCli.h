#pragma once
// The command line's constant sets: --constants-file, --export-constants, --temperature,
// --activity,
// --compare and the uncertainty of a calculation (--uncertainty, --logk-sd, --draws, --seed,
// --uncertainty-method).

#include "base/SolutionRecord.h"
#include "constants/Uncertainty.h"
#include "panel/Session.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace molvex {

struct ConstantsCliOptions {
    std::string constantsFile;
    std::string exportFile;
    std::string temperature;
    std::string activity; // "piecewise" or "davies"; empty: piecewise
    std::vector<std::string> compare;
    bool uncertainty = false;
    std::string logKSd;
    int draws = 1000;
    std::uint64_t seed = 1;
    std::string method; // "mc" or "linear"; empty: Monte Carlo
};

// A user's error in these options or in a set file: exit 2 with this message.
struct ConstantsCliError {
    std::string message;
};

void AddConstantsOptions(CLI::App& app, ConstantsCliOptions& options);

// Refuses the options that go with a single calculation only, for a series or a batch; and
// --compare and the uncertainty for a recipe or a ladder, which print neither.
void CheckConstantsOptions(const ConstantsCliOptions& options, bool seriesOrBatch,
                           bool recipeOrMix = false);

// The set --constants-file names, moved to --temperature, with a warning on err for each
// constant without an enthalpy, with the activity term of --activity; nullopt for the
// built-in constants with the specified term and with --compare (whose sets are its own).
std::optional<ConstantSet> RequestedConstantSet(const ConstantsCliOptions& options,
                                                std::ostream& err);

// With --temperature, moves the entries of the added components (the session's catalog and
// the requested set's) to it by van 't Hoff, with a warning on err naming each entry of the
// solution's components that has no enthalpy and keeps its value.
void MoveAddedComponents(const ConstantsCliOptions& options, Session& session,
                         std::optional<ConstantSet>& requested, std::ostream& err);

// Puts the requested set into the session; then runs --export-constants or --compare when
// given and returns the exit code, or nullopt when the command goes on. `args` are the
// arguments as given, for the two runs of a comparison.
std::optional<int> RunConstantsOptions(const ConstantsCliOptions& options,
                                       const std::optional<ConstantSet>& requested,
                                       Session& session, const std::vector<std::string>& args,
                                       bool json, std::ostream& out, std::ostream& err);

// The inputs of the calculation the panel holds, for the draws; nullopt without
// --uncertainty or --logk-sd, or when the panel's fields are rejected (Calculate says why).
std::optional<SolutionRecord> UncertaintyInputs(const ConstantsCliOptions& options,
                                                const Session& session);

// The draws over the constants of a completed calculation.
std::optional<Uncertainty> ComputeUncertainty(const ConstantsCliOptions& options,
                                              const Session& session, const SolutionRecord& inputs);

// "uncertainty": for each record field {mean, sd, p2_5, p97_5}; and how it was drawn. With
// added components (`names`, in the order of their amounts), "uncertainty_components": the
// band of each one's free concentration and how many of their constants had an sd.
void AddUncertaintyJson(nlohmann::ordered_json& doc, const ConstantsCliOptions& options,
                        const Uncertainty& uncertainty, const std::vector<std::string>& names = {});

// The section after the report: every value the mode finds, with its 95 % band.
void PrintUncertainty(std::ostream& out, const ConstantsCliOptions& options, const Session& session,
                      const Uncertainty& uncertainty);

} // namespace molvex
