// --calibrate and the indicator lines of a component block, with a fixture indicator whose
// Kd is 100 nM at I 0.1 M: the free Ca of each form, the Kd and its caveats, the JSON, and
// each refusal in one line naming the option.

#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace molvex {
namespace {

using test::RunIt;

// Its numbers are for the tests only. Each test writes its own file.
std::string Fixture() {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("molvex-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-indicator.json");
    std::ofstream(path) << R"({"format": "molvex-constants", "version": 2, "name": "fixture",
      "reference_ionic_strength_m": 0.1, "reference_temperature_c": 37, "constants": [],
      "components": [{"name": "Ind", "kind": "ligand", "charge": -4, "source": "t",
                      "indicator": true},
                     {"name": "Lig", "kind": "ligand", "charge": -4, "source": "t"}],
      "entries": [{"metal": "Ca", "ligand": "Ind", "protons": 0, "log_k": 7, "ph": 7.0,
                   "source": "t"},
                  {"metal": "Ca", "ligand": "Lig", "protons": 0, "log_k": 7, "source": "t"}]})";
    return path.string();
}

std::vector<std::string> With(std::vector<std::string> args, const std::string& file) {
    args.insert(args.end(), {"--components-file", file});
    return args;
}

const std::vector<std::string> kRatio = {"--calibrate", "Ind", "--ratio", "1.2", "--rmin", "0.3",
                                         "--rmax",      "6",   "--beta",  "5",   "IO=0.1", "PH=7"};

TEST(CalibrateCli, FreeCaFromEitherForm) {
    const std::string file = Fixture();
    // 100 nM x 5 x 0.9 / 4.8 = 93.75 nM; 100 nM x 250 / 700 = 35.714 nM.
    const auto ratio = RunIt(With(kRatio, file));
    ASSERT_EQ(ratio.code, 0) << ratio.err;
    EXPECT_EQ(ratio.out, "Ind (ratiometric): R 1.2, Rmin 0.3, Rmax 6, beta 5\n"
                         "free Ca++ =  93.750 nM (pCa = 7.028)\n"
                         "Kd        = 100.000 nM at I = 0.100 M, pH 7.00\n"
                         "measured  = 100.000 nM at I = 0.100 M, pH 7.00, 37.0 C (an apparent "
                         "Kd)\n");
    const auto one = RunIt(With({"--calibrate", "Ind", "--fluorescence", "300", "--fmin", "50",
                                 "--fmax", "1000", "IO=0.1", "PH=7"},
                                file));
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_NE(one.out.find("free Ca++ =  35.714 nM (pCa = 7.447)"), std::string::npos) << one.out;
}

TEST(CalibrateCli, TheKdFollowsTheIonicStrengthAndWarnsOfThePH) {
    const std::string file = Fixture();
    std::vector<std::string> args = kRatio;
    args[10] = "IO=0.2";
    args[11] = "PH=7.4";
    const auto run = RunIt(With(args, file));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find("Kd        = 100.000 nM"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("at I = 0.200 M, pH 7.40"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("molvex-cli: warning: the Kd of Ind for Ca is an apparent one, "
                           "measured at pH 7.00"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("no Mg constant of Ind"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("moved from I = 0.100 M to 0.200 M"), std::string::npos) << run.err;
}

TEST(CalibrateCli, Json) {
    const std::string file = Fixture();
    std::vector<std::string> args = With(kRatio, file);
    args.push_back("--json");
    const auto run = RunIt(args);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["indicator"], "Ind");
    EXPECT_EQ(doc["method"], "ratio");
    EXPECT_EQ(doc["measurement"]["beta"], 5.0);
    EXPECT_NEAR(doc["free_Ca_M"].get<double>(), 93.75e-9, 1e-20);
    EXPECT_NEAR(doc["pCa"].get<double>(), 7.02803, 1e-5);
    EXPECT_NEAR(doc["kd"]["M"].get<double>(), 1e-7, 1e-20);
    EXPECT_EQ(doc["kd"]["follows_pH"], false);
    EXPECT_EQ(doc["kd"]["measured"]["pH"], 7.0);
    EXPECT_EQ(doc["kd"]["measured"]["temperature_C"], 37.0);
    EXPECT_FALSE(doc["warnings"].empty());
}

TEST(CalibrateCli, RefusalsNameTheOption) {
    const std::string file = Fixture();
    auto ratio = [&](const char* r, const char* rmin, const char* rmax, const char* beta) {
        return std::vector<std::string>{"--calibrate", "Ind",    "--ratio", r,        "--rmin",
                                        rmin,          "--rmax", rmax,      "--beta", beta};
    };
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {ratio("0.3", "0.3", "6", "5"), "--ratio 0.3 is not above --rmin 0.3"},
        {ratio("0.1", "0.3", "6", "5"), "--ratio 0.1 is not above --rmin 0.3"},
        {ratio("6", "0.3", "6", "5"), "--ratio 6 is not below --rmax 6"},
        {ratio("1", "0.3", "6", "0"), "--beta 0 is not above 0"},
        {ratio("1", "0.3", "6", "-1"), "--beta -1 is not above 0"},
        {ratio("1", "6", "0.3", "5"), "--rmin 6 is not below --rmax 0.3"},
        {ratio("one", "0.3", "6", "5"), "--ratio one is not a number"},
        {{"--calibrate", "Ind", "--fluorescence", "1000", "--fmin", "50", "--fmax", "1000"},
         "--fluorescence 1000 is not below --fmax 1000"},
        {{"--calibrate", "Ind", "--ratio", "1", "--rmin", "0.3"},
         "--calibrate Ind also needs --rmax and --beta"},
        {{"--calibrate", "Ind", "--ratio", "1", "--fluorescence", "2"},
         "--calibrate takes one form of measurement"},
        {{"--calibrate", "Ind"}, "--calibrate Ind needs --ratio, --rmin, --rmax and --beta"},
        {{"--fluorescence", "2", "--fmin", "1", "--fmax", "3"},
         "--fluorescence, --fmin and --fmax go with --calibrate NAME"},
        {{"--calibrate", "Lig", "--ratio", "1", "--rmin", "0.3", "--rmax", "6", "--beta", "5"},
         "--calibrate Lig: the catalog does not mark it as an indicator"},
        {{"--calibrate", "EGTA", "--ratio", "1", "--rmin", "0.3", "--rmax", "6", "--beta", "5"},
         "--calibrate EGTA: a built-in component, not an indicator"},
        {{"--calibrate", "Nope", "--ratio", "1", "--rmin", "0.3", "--rmax", "6", "--beta", "5"},
         "--calibrate: \"Nope\" is no component of the catalog"},
        {{"--calibrate", "Ind", "--ratio", "1", "--rmin", "0.3", "--rmax", "6", "--beta", "5",
          "--add", "Ind=1"},
         "--calibrate goes with IO=, PH=, --json, --components-file, --constants-file, "
         "--temperature and --activity only, not with --add: it solves no solution, the "
         "indicator's Kd needs only the ionic strength, the pH and the temperature"},
        {{"--calibrate", "Ind", "--ratio", "1", "--rmin", "0.3", "--rmax", "6", "--beta", "5",
          "TC=1"},
         "--calibrate reads the solution's IO=TEXT and PH=TEXT only, got \"TC=1\""},
        {{"--calibrate", "Ind", "--ratio", "1", "--rmin", "0.3", "--rmax", "6", "--beta", "5",
          "PH=x"},
         "cannot read PH=\"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = RunIt(With(c.args, file));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("molvex-cli: " + c.message, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(CalibrateCli, AnIndicatorsBlockShowsWhatItHoldsAndItsKd) {
    const std::string file = Fixture();
    const auto run =
        RunIt(With({"TC=0.5", "EG=1", "IO=0.1", "--add", "Ind=0.01", "--add", "Lig=0.01"}, file));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Ind (added ligand, indicator)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Lig (added ligand)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  Ca-bound    "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  Kd Ca        100.000 nM at I = 0.100 M"), std::string::npos)
        << run.out;
    // Only the indicator has them.
    EXPECT_EQ(run.out.find("Ca-bound"), run.out.rfind("Ca-bound"));
    const auto list = RunIt(With({"--list-components"}, file));
    EXPECT_NE(list.out.find("Ind (ligand, charge -4, indicator) from"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("Lig (ligand, charge -4) from"), std::string::npos) << list.out;

    const auto json = RunIt(With(
        {"TC=0.5", "EG=1", "IO=0.1", "--add", "Ind=0.01", "--add", "Lig=0.01", "--json"}, file));
    ASSERT_EQ(json.code, 0) << json.err;
    const auto components = nlohmann::json::parse(json.out)["components"];
    const auto& ind = components[0];
    ASSERT_TRUE(ind.contains("indicator"));
    EXPECT_FALSE(components[1].contains("indicator"));
    const double caInd = ind["species"][0]["M"].get<double>();
    EXPECT_EQ(ind["indicator"]["bound"][0]["metal"], "Ca");
    EXPECT_DOUBLE_EQ(ind["indicator"]["bound"][0]["M"].get<double>(), caInd);
    EXPECT_NEAR(ind["indicator"]["bound"][0]["fraction"].get<double>(), caInd / 1e-5, 1e-12);
    EXPECT_NEAR(ind["indicator"]["kd_Ca"]["M"].get<double>(), 1e-7, 1e-20);
}

} // namespace
} // namespace molvex
