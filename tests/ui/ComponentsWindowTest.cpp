// The Other components window and the main window's solution as made: what a user sets there
// gives the display molvex-cli's output for the same options, texts refused are named and
// hold Calculate back, and the choices go with the solution through Freshen, its undo, New
// and a file. The Recipe, Series and binding-constants windows take the components added
// there as molvex-cli's --recipe, --vary ADD:NAME and --export-constants do.

#include "UiFixture.h"

#include "cli/CliRun.h"
#include "constants/ConstantSetFile.h"
#include "document/Solution.h"
#include "recipe/RecipeText.h"
#include "series/ReadableTable.h"
#include "series/ResultTable.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <sstream>

namespace molvex::test {
namespace {

// One ligand and one metal; the numbers are for the tests only.
constexpr const char* kFixtureCatalog =
    R"({"format": "molvex-constants", "version": 2, "name": "fixture",
  "reference_ionic_strength_m": 0.1, "constants": [],
  "components": [{"name": "Bap", "kind": "ligand", "charge": -4, "source": "fixture ligand"},
                 {"name": "Xm", "kind": "metal", "charge": 2, "source": "fixture metal"}],
  "entries": [{"metal": "H", "ligand": "Bap", "protons": 0, "log_k": 6.36, "source": "t"},
              {"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 6.97, "source": "t"},
              {"metal": "Xm", "ligand": "EGTA", "protons": 0, "log_k": 8.5, "source": "t",
               "temperature_c": 25, "delta_h_kj_per_mol": -20},
              {"metal": "Xm", "ligand": "Bap", "protons": 0, "log_k": 4, "source": "t"}]})";

struct Added {
    const char* name;
    const char* text;
    bool free = false;
};

class ComponentsWindowTest : public ProgramFixture {
  protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        catalog = dir.filePath(QStringLiteral("fixture.json")).toStdString();
        std::ofstream(catalog) << kFixtureCatalog;
        components().ShowAndRaise();
        ASSERT_TRUE(components().LoadCatalog(QString::fromStdString(catalog)));
    }

    ComponentsWindow& components() { return *w.Components; }

    // Chooses the component in the catalog and clicks Add, then types its amount.
    void Add(const Added& a) {
        QTableWidget* table = components().CatalogTable;
        const auto found = table->findItems(QString::fromLatin1(a.name), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << a.name;
        table->selectRow(found.first()->row());
        QTest::mouseClick(components().AddButton, Qt::LeftButton);
        const int row = components().AddedTable->rowCount() - 1;
        if (a.free)
            components().GivenBox(row)->setCurrentIndex(1);
        Type(components().AmountEdit(row), QString::fromLatin1(a.text));
    }

    // What the display holds, as molvex-cli prints it: one line each.
    std::string DisplayAsPrinted() const {
        std::string text;
        for (const std::string& line : DisplayLines(session.display))
            text += line + '\n';
        return text;
    }

    static std::string CliOutput(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCli(args, out, err), 0) << err.str();
        return out.str();
    }

    QTemporaryDir dir;
    std::string catalog;
};

struct SameAsCli {
    const char* name;
    int mode;
    std::vector<std::pair<const char*, const char*>> fields;
    std::vector<Added> added;
    bool newton;
    std::vector<std::string> options; // molvex-cli's, beside --components-file and the fields
    const char* counterIons;          // the ionic strength computed with these, or nullptr
};

TEST_F(ComponentsWindowTest, TheDisplayIsWhatMolvexCliPrintsForTheSameChoices) {
    const SameAsCli cases[] = {
        {"a ligand and a metal at totals",
         1,
         {{"EG", "2"}},
         {{"Bap", "1"}, {"Xm", "0.5"}},
         false,
         {"--add", "Bap=1", "--add", "Xm=0.5"},
         nullptr},
        // The count takes the added components' species with their charges.
        {"a ligand and a metal with the ionic strength computed",
         1,
         {{"EG", "2"}},
         {{"Bap", "1"}, {"Xm", "0.5"}},
         false,
         {"--add", "Bap=1", "--add", "Xm=0.5", "--ionic-strength", "computed", "--counter-ions",
          "K=100,Cl=100"},
         "K=100,Cl=100"},
        {"a metal's free concentration as a p text, mode 3",
         3,
         {{"PC", "6.5"}},
         {{"Xm", "p6", true}},
         false,
         {"--add-free", "Xm=p6"},
         nullptr},
        {"the general solver alone", 1, {}, {}, true, {"--solver", "newton"}, nullptr},
        // Its block ends with the share each metal holds and its Kd.
        {"the bundled catalog's indicator",
         1,
         {},
         {{"Fura-2", "0.1"}},
         false,
         {"--add", "Fura-2=0.1"},
         nullptr},
    };
    for (const SameAsCli& c : cases) {
        SCOPED_TRACE(c.name);
        w.Form1->Freshen1Click();
        components().ShowAndRaise();
        ASSERT_TRUE(components().LoadCatalog(QString::fromStdString(catalog)));
        ClickMode(*Mode::FromNumber(c.mode));
        std::vector<std::string> args = {"--mode", std::to_string(c.mode), "--components-file",
                                         catalog};
        for (const auto& [code, text] : c.fields) {
            Type(code, QString::fromLatin1(text));
            args.push_back(std::string(code) + "=" + text);
        }
        for (const Added& a : c.added)
            Add(a);
        components().SolverBox->setCurrentIndex(c.newton ? 1 : 0);
        if (c.counterIons) {
            QTest::mouseClick(w.Form1->ComputedBox, Qt::LeftButton);
            Type(w.Form1->CounterIonsEdit, QString::fromLatin1(c.counterIons));
        }
        args.insert(args.end(), c.options.begin(), c.options.end());
        PressF9();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        const std::string expected = CliOutput(args);
        EXPECT_EQ(DisplayAsPrinted(), expected);
        // Each block is shown beside the report too, the solver's line with them.
        const QString blocks = components().ResultsView->toPlainText();
        EXPECT_EQ(blocks.isEmpty(), false);
        EXPECT_TRUE(QString::fromStdString(expected).contains(blocks)) << blocks.toStdString();
        EXPECT_EQ(blocks.contains("Solver: general"), !c.added.empty() || c.newton);
        // Results shows the whole once more.
        PressF5();
        EXPECT_EQ(DisplayAsPrinted(), expected + expected);
    }
}

TEST_F(ComponentsWindowTest, TheTemperatureMovesTheAddedEntriesAsOnTheCommandLine) {
    // A set at 25 C that gives no constant of its own: the built-in ones, at a temperature.
    const std::string warm = dir.filePath(QStringLiteral("warm.json")).toStdString();
    std::ofstream(warm) << R"({"format": "molvex-constants", "version": 1, "name": "warm",
      "reference_ionic_strength_m": 0.1, "reference_temperature_c": 25, "constants": []})";
    Type("EG", "2");
    Add({"Bap", "1"});
    Add({"Xm", "0.5"});
    w.Form1->BindingConst1Click(w.Form1->BindingConst1);
    w.Form3->OpenSetFrom(QString::fromStdString(warm));
    w.Form3->TemperatureEdit->setText(QStringLiteral("37"));
    w.Form3->NewBtnClick();
    PressF9();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(DisplayAsPrinted(),
              CliOutput({"EG=2", "--constants-file", warm, "--temperature", "37",
                         "--components-file", catalog, "--add", "Bap=1", "--add", "Xm=0.5"}));
    // The entry without an enthalpy is named with the built-in ones that keep their values.
    EXPECT_TRUE(w.Form3->StatusLabel->text().contains("Xm-Bap ML"))
        << w.Form3->StatusLabel->text().toStdString();
}

struct MadeAsCli {
    const char* name;
    bool computed;
    const char* titrant;
    const char* buffer;
    const char* counterIons;
    bool davies;
    std::vector<std::string> options;
};

TEST_F(ComponentsWindowTest, TheSolutionAsMadeGivesMolvexCliLines) {
    const MadeAsCli cases[] = {
        {"computed with KOH", true, "KOH", "", "", false, {"--ionic-strength", "computed"}},
        {"computed with NaOH, HEPES and counter-ions",
         true,
         "NaOH",
         "HEPES=20",
         "K=140,Cl=140",
         false,
         {"--ionic-strength", "computed", "--titrant", "NaOH", "--buffer", "HEPES=20",
          "--counter-ions", "K=140,Cl=140"}},
        {"Davies' activity term", false, "KOH", "", "", true, {"--activity", "davies"}},
        {"both",
         true,
         "HCl",
         "",
         "K=100",
         true,
         {"--activity", "davies", "--ionic-strength", "computed", "--titrant", "HCl",
          "--counter-ions", "K=100"}},
    };
    for (const MadeAsCli& c : cases) {
        SCOPED_TRACE(c.name);
        w.Form1->Freshen1Click();
        Type("EG", "2");
        Type("TM", "1");
        if (c.computed)
            QTest::mouseClick(w.Form1->ComputedBox, Qt::LeftButton);
        w.Form1->TitrantBox->setCurrentText(QString::fromLatin1(c.titrant));
        Type(w.Form1->BufferEdit, QString::fromLatin1(c.buffer));
        Type(w.Form1->CounterIonsEdit, QString::fromLatin1(c.counterIons));
        w.Form1->ActivityBox->setCurrentIndex(c.davies ? 1 : 0);
        PressF9();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        std::vector<std::string> args = {"EG=2", "TM=1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const std::string expected = CliOutput(args);
        EXPECT_EQ(DisplayAsPrinted(), expected);
        EXPECT_EQ(expected.find("Ionic strength computed from every ion") != std::string::npos,
                  c.computed);
        PressF5();
        EXPECT_EQ(DisplayAsPrinted(), expected + expected);
    }
}

TEST_F(ComponentsWindowTest, ARefusedAmountIsNamedAndHoldsCalculateBackUntilMended) {
    Add({"Bap", "1"});
    Add({"Xm", "abc"});
    const std::string refusal = "--add Xm=\"abc\" is not a concentration (a number in mM, 0 or "
                                "more, or p and an exponent: p6 is 1 uM)";
    EXPECT_EQ(components().StatusLabel->text().toStdString(), "Refused: " + refusal);
    PressF9();
    EXPECT_EQ(ReportsShown(), 0);
    EXPECT_EQ(w.Form1->StatusText().toStdString(), "Not calculated: Other components: " + refusal);
    // A ligand's free concentration cannot be held; a metal's can.
    EXPECT_FALSE(components().GivenBox(0)->isEnabled());
    EXPECT_TRUE(components().GivenBox(1)->isEnabled());
    // Added twice is refused; the row stays one.
    components().AddComponent(QStringLiteral("Bap"));
    EXPECT_EQ(components().StatusLabel->text(), "Bap is in the solution already.");
    EXPECT_EQ(components().AddedTable->rowCount(), 2);

    Type(components().AmountEdit(1), QStringLiteral("0.5"));
    EXPECT_FALSE(components().RefusedAmount());
    PressF9();
    EXPECT_EQ(ReportsShown(), 1);
    ASSERT_EQ(session.componentResults.size(), 2u);
    EXPECT_EQ(session.componentResults[1].total, 0.5L / 1000);

    // Taken out, it is neither computed nor shown.
    components().AddedTable->selectRow(1);
    QTest::mouseClick(components().RemoveButton, Qt::LeftButton);
    PressF9();
    ASSERT_EQ(session.componentResults.size(), 1u);
    EXPECT_EQ(session.componentResults[0].name, "Bap");
}

TEST_F(ComponentsWindowTest, ABadCatalogFileIsNamedAndChangesNothing) {
    const ComponentCatalog before = session.catalog;
    const std::string bad = dir.filePath(QStringLiteral("bad.json")).toStdString();
    std::ofstream(bad) << R"({"format": "molvex-constants", "version": 2, "name": "bad",
      "constants": [], "components": [{"name": "Q", "kind": "ligand", "source": "s"}]})";
    EXPECT_FALSE(components().LoadCatalog(QString::fromStdString(bad)));
    const QString status = components().StatusLabel->text();
    EXPECT_TRUE(status.startsWith("The catalog was not loaded: " + QString::fromStdString(bad)))
        << status.toStdString();
    EXPECT_EQ(session.catalog, before);
    // The fixture's components are listed with their sources, after the bundled ones.
    QTableWidget* table = components().CatalogTable;
    const auto found = table->findItems(QStringLiteral("Xm"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    table->selectRow(found.first()->row());
    EXPECT_EQ(components().SourceLabel->text(), "Xm: fixture metal");
    EXPECT_EQ(table->item(found.first()->row(), 3)->text(), "fixture.json");
}

TEST_F(ComponentsWindowTest, TheCountRefusesWhatItCannotCountOrWouldCountTwiceAndChangesNothing) {
    // The count's texts are for a computed ionic strength only.
    EXPECT_FALSE(w.Form1->CounterIonsEdit->isEnabled());
    QTest::mouseClick(w.Form1->ComputedBox, Qt::LeftButton);
    EXPECT_TRUE(w.Form1->CounterIonsEdit->isEnabled());
    Type(w.Form1->CounterIonsEdit, QStringLiteral("Mg=1"));
    EXPECT_EQ(w.Form1->StatusText(), "Computed ionic strength: --counter-ions: \"Mg=1\" is not "
                                     "ION=mM with ION one of K, Na, Cl");
    PressF9();
    EXPECT_EQ(ReportsShown(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("the computed ionic strength: --counter-ions:"))
        << messages[0].toStdString();

    Type(w.Form1->CounterIonsEdit, QStringLiteral("K=1"));
    EXPECT_EQ(w.Form1->StatusText(), "");
    // K added is the counter-ion K+ itself: another amount among the counter-ions is refused.
    Add({"K", "5"});
    const std::string io = session.panel[Field::IO].text;
    PressF9();
    EXPECT_EQ(ReportsShown(), 0);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains("K is both an added component (5.000 mM) and a counter-ion "
                                     "(1.000 mM)"))
        << messages[1].toStdString();
    EXPECT_EQ(session.panel[Field::IO].text, io);
}

TEST_F(ComponentsWindowTest, TheChoicesGoWithTheSolutionThroughFreshenUndoNewAndAFile) {
    Add({"Xm", "p6", true});
    components().SolverBox->setCurrentIndex(1);
    QTest::mouseClick(w.Form1->ComputedBox, Qt::LeftButton);
    w.Form1->TitrantBox->setCurrentText(QStringLiteral("NaOH"));
    Type(w.Form1->BufferEdit, QStringLiteral("HEPES=10"));
    w.Form1->ActivityBox->setCurrentIndex(1);

    const Solution made = SolutionOf(session);
    ASSERT_EQ(made.components.added.size(), 1u);
    EXPECT_TRUE(made.components.added[0].freeGiven);
    EXPECT_EQ(made.components.solver, SolverChoice::Newton);
    const IonicStrengthChoice chosen{true, "NaOH", "HEPES=10", ""};
    EXPECT_EQ(made.ionicStrength, chosen);
    EXPECT_EQ(made.constants.activityModel, ActivityModel::Davies);

    // Freshen takes it all away, and its undo brings it back to every widget.
    w.Form1->Freshen1Click();
    EXPECT_EQ(SolutionOf(session).ionicStrength, IonicStrengthChoice{});
    EXPECT_TRUE(session.added.empty());
    EXPECT_EQ(components().AddedTable->rowCount(), 0);
    EXPECT_FALSE(w.Form1->ComputedBox->isChecked());
    EXPECT_EQ(w.Form1->ActivityBox->currentIndex(), 0);
    w.Form1->Undo1Click();
    EXPECT_EQ(SolutionOf(session).components, made.components);
    EXPECT_EQ(components().AddedTable->rowCount(), 1);
    EXPECT_EQ(components().SolverBox->currentIndex(), 1);
    EXPECT_TRUE(w.Form1->ComputedBox->isChecked());
    EXPECT_EQ(w.Form1->TitrantBox->currentText(), "NaOH");
    EXPECT_EQ(w.Form1->BufferEdit->text(), "HEPES=10");
    EXPECT_EQ(w.Form1->ActivityBox->currentIndex(), 1);

    // The components through a file: New takes them away, Open brings them back to the
    // window with the same report; the catalog they came from need not be loaded again.
    QTest::mouseClick(w.Form1->ComputedBox, Qt::LeftButton);
    PressF9();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const std::string report = DisplayAsPrinted();
    const QString withComponents = dir.filePath(QStringLiteral("components.molvex"));
    ASSERT_TRUE(w.Documents->SaveAs(withComponents));
    w.Documents->New();
    EXPECT_EQ(components().AddedTable->rowCount(), 0);
    EXPECT_FALSE(FindComponent(session.catalog, "Xm"));
    ASSERT_TRUE(w.Documents->Open(withComponents)) << messages.join("\n").toStdString();
    EXPECT_EQ(DisplayAsPrinted(), report);
    EXPECT_EQ(session.added, made.components.added);
    ASSERT_EQ(components().AddedTable->rowCount(), 1);
    EXPECT_EQ(components().GivenBox(0)->currentIndex(), 1);
    EXPECT_EQ(components().SolverBox->currentIndex(), 1);
    const auto listed =
        components().CatalogTable->findItems(QStringLiteral("Xm"), Qt::MatchExactly);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(components().CatalogTable->item(listed.first()->row(), 3)->text(),
              "components.molvex");
    EXPECT_FALSE(w.Documents->IsModified());

    // The ionic-strength choice and the activity term through a file (without the component,
    // which the count refuses). A file of the typed ionic strength kept no titrant or buffer.
    QTest::mouseClick(w.Form1->ComputedBox, Qt::LeftButton);
    w.Form1->TitrantBox->setCurrentText(QStringLiteral("NaOH"));
    Type(w.Form1->BufferEdit, QStringLiteral("HEPES=10"));
    components().AddedTable->selectRow(0);
    QTest::mouseClick(components().RemoveButton, Qt::LeftButton);
    const QString file = dir.filePath(QStringLiteral("made.molvex"));
    ASSERT_TRUE(w.Documents->SaveAs(file));
    w.Documents->New();
    EXPECT_EQ(SolutionOf(session).ionicStrength, IonicStrengthChoice{});
    EXPECT_EQ(session.constants.activityModel, ActivityModel::Piecewise);
    EXPECT_FALSE(w.Form1->ComputedBox->isChecked());
    ASSERT_TRUE(w.Documents->Open(file)) << messages.join("\n").toStdString();
    EXPECT_EQ(session.ionicStrength, chosen);
    EXPECT_EQ(session.constants.activityModel, ActivityModel::Davies);
    EXPECT_TRUE(w.Form1->ComputedBox->isChecked());
    EXPECT_EQ(w.Form1->ActivityBox->currentIndex(), 1);
    EXPECT_TRUE(DisplayedText().contains("Ionic strength computed from every ion"));
    EXPECT_FALSE(w.Documents->IsModified()) << "the count typed into IO is no change of the user's";
}

TEST_F(ComponentsWindowTest, TheMenuItemAndTheButtonOpenTheWindow) {
    components().close();
    QTest::keyClick(w.Form1.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return components().isVisible(); }, 2000));
    components().close();
    QTest::mouseClick(w.Form1->ComponentsButton, Qt::LeftButton);
    EXPECT_TRUE(components().isVisible());
    // Every menu item in sight: the window is as wide as its menu bar.
    EXPECT_GE(w.Form1->width(), w.Form1->menuBar()->sizeHint().width());
}

// Stocks of the added ligand, EGTA, the ionic-strength salt and a titrant; a stock of the
// added ligand reads only with the catalog.
constexpr const char* kFixtureStocks =
    R"({"format": "molvex-stocks", "version": 1, "stocks": [
  {"name": "K4Bap 100 mM", "contains": {"Bap": 100, "K": 400}},
  {"name": "K2EGTA 100 mM", "contains": {"EGTA": 100, "K": 200}},
  {"name": "KCl 3 M", "contains": {"K": 3000, "Cl": 3000}, "ionic_strength_salt": true},
  {"name": "NaOH 1 M", "contains": {"Na": 1000}, "titrant": true}]})";

constexpr std::pair<const char*, const char*> kOnlyEgta[] = {
    {"TM", "0"}, {"TC", "0"}, {"TT", "0"}, {"EG", "2"}, {"ED", "0"}, {"TD", "0"}, {"TP", "0"}};

struct RecipeAsCli {
    const char* name;
    std::vector<Added> added;
    std::vector<std::string> options;
    bool computed = false; // the ionic strength computed from every ion
};

TEST_F(ComponentsWindowTest, TheRecipeWindowMakesMolvexCliRecipe) {
    const std::string stocks = dir.filePath(QStringLiteral("stocks.json")).toStdString();
    std::ofstream(stocks) << kFixtureStocks;
    const RecipeAsCli cases[] = {
        // The ligand's stock is pipetted for its total, its ions counted in the titrant's
        // charge balance and the ionic strength.
        {"one added ligand", {{"Bap", "1"}}, {"--add", "Bap=1"}},
        {"no added component", {}, {}},
        // The solution is solved again at the ionic strength its recipe's ions give until
        // the two agree, as on the command line; one recipe at IO would differ.
        {"the ionic strength computed",
         {{"Bap", "1"}},
         {"--add", "Bap=1", "--ionic-strength", "computed"},
         true},
    };
    for (const RecipeAsCli& c : cases) {
        SCOPED_TRACE(c.name);
        w.Form1->Freshen1Click();
        components().ShowAndRaise();
        ASSERT_TRUE(components().LoadCatalog(QString::fromStdString(catalog)));
        // EGTA and the added ligand alone, so that the stocks hold every total.
        for (const auto& [code, text] : kOnlyEgta)
            Type(code, QString::fromLatin1(text));
        for (const Added& a : c.added)
            Add(a);
        Activate(w.Form1.get()); // the Recipe window of the case before may be the active one
        if (w.Form1->ComputedBox->isChecked() != c.computed)
            QTest::mouseClick(w.Form1->ComputedBox, Qt::LeftButton);
        PressF9();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        RecipeWindow& r = *w.Recipe;
        r.show();
        ASSERT_TRUE(r.LoadStocks(QString::fromStdString(stocks)))
            << r.MessageLabel->text().toStdString();
        r.VolumeEdit->setText(QStringLiteral("10"));
        QTest::mouseClick(r.MakeButton, Qt::LeftButton);
        ASSERT_TRUE(r.CurrentRecipe()) << r.MessageLabel->text().toStdString();
        std::string made;
        for (const std::string& line : RecipeLines(*r.CurrentRecipe(), r.Library()))
            made += line + '\n';
        // The line molvex-cli prints after the recipe closes the window's ionic strengths.
        const QString ionic = r.IonicLabel->text();
        const QString settled = ionic.section(QLatin1Char('\n'), -1);
        if (c.computed) {
            made += settled.toStdString() + '\n';
            // The salt is left out by choice, not for want of one in the stocks.
            EXPECT_FALSE(ionic.contains(QStringLiteral("No ionic-strength salt")))
                << ionic.toStdString();
        } else
            EXPECT_FALSE(ionic.contains(QStringLiteral("computed from the recipe's ions")));
        std::vector<std::string> args = {"--components-file", catalog, "--recipe", stocks,
                                         "--volume",          "10"};
        for (const auto& [code, text] : kOnlyEgta)
            args.push_back(std::string(code) + "=" + text);
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(made, CliOutput(args));
        // The titrant's step is shown as the sheet has it.
        const std::string step = TitrantStep(*r.CurrentRecipe(), r.Library());
        ASSERT_FALSE(step.empty());
        EXPECT_TRUE(r.IonicLabel->text().contains(QString::fromStdString(step)))
            << r.IonicLabel->text().toStdString();
        // The titrant's mark stays through the stocks table it was read back from.
        ASSERT_TRUE(r.CurrentRecipe()->ionicStrength.titrant);
        EXPECT_EQ(r.Library().stocks[*r.CurrentRecipe()->ionicStrength.titrant].name, "NaOH 1 M");
    }
}

// The window's ladder mixes the added components of A and B by volume, as molvex-cli --mix
// does: the added ligand binds Ca in every mixture, so the fractions that reach each pCa
// move.
TEST_F(ComponentsWindowTest, TheRecipeWindowLadderIsMolvexCliMix) {
    const QString a = dir.filePath(QStringLiteral("relaxing.molvex"));
    const QString b = dir.filePath(QStringLiteral("activating.molvex"));
    for (const auto& [code, text] : kOnlyEgta)
        Type(code, QString::fromLatin1(text));
    Add({"Bap", "1"});
    PressF9();
    ASSERT_TRUE(w.Documents->SaveAs(a));
    Type("TC", "1.8");
    PressF9();
    ASSERT_TRUE(w.Documents->SaveAs(b));
    ASSERT_TRUE(w.Documents->Open(a));
    PressF9();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    RecipeWindow& r = *w.Recipe;
    r.show();
    r.LadderFileEdit->setText(b);
    r.TargetsEdit->setText(QStringLiteral("9:8:0.5"));
    r.VolumeEdit->setText(QStringLiteral("1"));
    r.MakeLadderClick();
    ASSERT_TRUE(r.CurrentLadder()) << r.MessageLabel->text().toStdString();
    for (const MixingPoint& p : r.CurrentLadder()->points) {
        ASSERT_EQ(p.components.size(), 1u);
        EXPECT_EQ(p.components[0].name, "Bap");
        EXPECT_NEAR(static_cast<double>(p.components[0].total), 1e-3, 1e-15);
    }
    std::string made;
    for (const std::string& line : LadderLines(*r.CurrentLadder()))
        made += line + '\n';
    EXPECT_EQ(made, CliOutput({"--mix", a.toStdString(), b.toStdString(), "--target", "PC=9:8:0.5",
                               "--volume", "1"}));
}

// The recipes of a series over an added component's total: each point's recipe pipettes that
// point's total, as the single recipe at that total does on the command line.
TEST_F(ComponentsWindowTest, TheSeriesRecipesCarryEachPointsAddedTotals) {
    const std::string stocks = dir.filePath(QStringLiteral("stocks.json")).toStdString();
    std::ofstream(stocks) << kFixtureStocks;
    components().ShowAndRaise();
    ASSERT_TRUE(components().LoadCatalog(QString::fromStdString(catalog)));
    for (const auto& [code, text] : kOnlyEgta)
        Type(code, QString::fromLatin1(text));
    Add({"Bap", "1"});
    PressF9();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    SeriesWindow& s = *w.Series;
    s.ShowAndRaise();
    ASSERT_TRUE(s.SelectVaried("ADD:Bap"));
    s.RangeEdit->setText(QStringLiteral("0.5,2"));
    ASSERT_TRUE(s.Run());
    ASSERT_TRUE(QTest::qWaitFor([&s] { return !s.IsRunning(); }, 20000));
    s.RecipeButton->click();
    RecipeWindow& r = *w.Recipe;
    ASSERT_TRUE(r.LoadStocks(QString::fromStdString(stocks)))
        << r.MessageLabel->text().toStdString();
    r.VolumeEdit->setText(QStringLiteral("10"));
    r.MakeRecipeClick();
    ASSERT_EQ(r.SeriesRecipes().size(), 2u) << r.MessageLabel->text().toStdString();
    const char* totals[] = {"0.5", "2"};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(totals[i]);
        std::string made;
        for (const std::string& line : RecipeLines(r.SeriesRecipes()[i], r.Library()))
            made += line + '\n';
        std::vector<std::string> args = {
            "--components-file", catalog, "--recipe", stocks,
            "--volume",          "10",    "--add",    std::string("Bap=") + totals[i]};
        for (const auto& [code, text] : kOnlyEgta)
            args.push_back(std::string(code) + "=" + text);
        EXPECT_EQ(made, CliOutput(args));
    }
}

struct SeriesAsCli {
    const char* name;
    std::vector<Added> added;
    std::vector<std::string> options;
    const char* vary; // CODE=RANGE
};

TEST_F(ComponentsWindowTest, TheSeriesWindowTableIsMolvexCliSeries) {
    const SeriesAsCli cases[] = {
        {"a ligand's total",
         {{"Bap", "1"}, {"Xm", "0.5"}},
         {"--add", "Bap=1", "--add", "Xm=0.5"},
         "ADD:Bap=0.5,p2.5,2"},
        {"a metal's free concentration",
         {{"Bap", "1"}, {"Xm", "p6", true}},
         {"--add", "Bap=1", "--add-free", "Xm=p6"},
         "ADD:Xm=p7,p6.5"},
        // A field's series keeps the component's columns.
        {"EGTA beside an added ligand", {{"Bap", "1"}}, {"--add", "Bap=1"}, "EG=1,3"},
    };
    SeriesWindow& s = *w.Series;
    for (const SeriesAsCli& c : cases) {
        SCOPED_TRACE(c.name);
        w.Form1->Freshen1Click();
        components().ShowAndRaise();
        ASSERT_TRUE(components().LoadCatalog(QString::fromStdString(catalog)));
        Type("EG", "2");
        for (const Added& a : c.added)
            Add(a);
        const std::string vary = c.vary;
        const std::string code = vary.substr(0, vary.find('='));
        s.ShowAndRaise();
        ASSERT_TRUE(s.SelectVaried(code)) << code;
        s.RangeEdit->setText(QString::fromStdString(vary.substr(vary.find('=') + 1)));
        ASSERT_TRUE(s.Run());
        ASSERT_TRUE(QTest::qWaitFor([&s] { return !s.IsRunning(); }, 20000));
        std::vector<std::string> args = {"--components-file", catalog, "EG=2", "--vary", vary};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(s.Model->TableText(TableFormat::Csv), CliOutput(args));
        // The list says what the range gives: the total, or the free concentration.
        for (const Added& a : c.added)
            if (code == std::string("ADD:") + a.name) {
                EXPECT_TRUE(s.FieldBox->currentText().startsWith(QString::fromLatin1(a.name) +
                                                                 (a.free ? " free" : " total")))
                    << s.FieldBox->currentText().toStdString();
            }
        // The table's own header names each component's columns as the exports do.
        const int last = s.Model->columnCount() - 1;
        EXPECT_EQ(s.Model->headerData(last, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromLatin1(c.added.back().name) +
                      QStringLiteral("_free_M")); // The plot offers each component's total and free
                                                  // concentration and draws them with
        // the table's values, in the plot's unit.
        for (const Added& a : c.added)
            for (bool free : {false, true}) {
                const QString caption =
                    QString::fromLatin1(a.name) + (free ? QStringLiteral(" free") : " total");
                const auto items = s.YList->findItems(caption, Qt::MatchExactly);
                ASSERT_EQ(items.size(), 1) << caption.toStdString();
                for (int i = 0; i < s.YList->count(); ++i)
                    s.YList->item(i)->setCheckState(
                        s.YList->item(i) == items.first() ? Qt::Checked : Qt::Unchecked);
                s.PlotImage();
                const auto curves = s.PlotView->chart()->series();
                ASSERT_EQ(curves.size(), 1);
                const auto* line = qobject_cast<const QLineSeries*>(curves.first());
                ASSERT_TRUE(line);
                EXPECT_EQ(line->name(), caption);
                const QString unit = s.PlotView->chart()->axes(Qt::Vertical).first()->titleText();
                EXPECT_TRUE(unit.startsWith(caption + " (")) << unit.toStdString();
                const int column = s.Model->columnCount() - 2 * static_cast<int>(c.added.size()) +
                                   2 * static_cast<int>(&a - c.added.data()) + (free ? 1 : 0);
                ASSERT_EQ(line->count(), s.Model->rowCount());
                for (int row = 0; row < s.Model->rowCount(); ++row) {
                    const double cell = s.Model->index(row, column).data().toString().toDouble();
                    double factor = 0;
                    for (ScaleUnit u : kScaleUnits)
                        if (unit.endsWith(QStringLiteral("(%1)").arg(
                                QString::fromUtf8(std::string(ScaleUnitName(u)).c_str()))))
                            factor = static_cast<double>(ScaleFactor(u));
                    EXPECT_NEAR(line->at(row).y(), cell * factor, 1e-9 * std::fabs(cell * factor))
                        << caption.toStdString() << " row " << row;
                }
            }
    }
    // A saved series over an added component opens in the window as it was saved.
    SavedSeries saved;
    saved.vary = "ADD:Bap";
    saved.range = "1,2";
    s.SetDefinition(saved);
    EXPECT_EQ(s.Definition().vary, "ADD:Bap");
    EXPECT_EQ(s.Definition().range, "1,2");
    EXPECT_TRUE(s.FieldBox->currentText().contains("Bap total"))
        << s.FieldBox->currentText().toStdString();
    // Its plot of a component's column waits for the run whose table has the column, and is
    // saved while it waits.
    saved.plotY = {"Bap_free_M"};
    s.SetDefinition(saved);
    EXPECT_EQ(s.Definition().plotY, saved.plotY);
    ASSERT_TRUE(s.Run());
    ASSERT_TRUE(QTest::qWaitFor([&s] { return !s.IsRunning(); }, 20000));
    s.PlotImage();
    const auto curves = s.PlotView->chart()->series();
    ASSERT_EQ(curves.size(), 1);
    EXPECT_EQ(curves.first()->name(), QStringLiteral("Bap free"));
    EXPECT_EQ(s.Definition().plotY, saved.plotY);
    // And through a solution file, whose components come back before its series.
    const QString file = dir.filePath(QStringLiteral("series.molvex"));
    ASSERT_TRUE(w.Documents->SaveAs(file));
    w.Form1->Freshen1Click();
    ASSERT_TRUE(w.Documents->Open(file));
    EXPECT_EQ(s.Definition().vary, "ADD:Bap");
}

TEST_F(ComponentsWindowTest, SaveSetWritesTheComponentsInUseAsExportConstants) {
    Type("EG", "2");
    Add({"Bap", "1"});
    Add({"Xm", "0.5"});
    const QString path = dir.filePath(QStringLiteral("saved-set.json"));
    w.Form1->BindingConst1Click(w.Form1->BindingConst1);
    w.Form3->SaveSetTo(path);
    const ConstantSetOrError read = ReadConstantSetFile(path.toStdString());
    ASSERT_TRUE(read.ok()) << read.error->Describe();
    std::vector<std::string> names;
    for (const AddedComponent& a : read.set.catalog.components)
        names.push_back(a.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bap", "Xm"}));
    // The same bytes as molvex-cli writes for the same components.
    const std::string exported = dir.filePath(QStringLiteral("exported.json")).toStdString();
    CliOutput({"--components-file", catalog, "--add", "Bap=1", "--add", "Xm=0.5",
               "--export-constants", exported});
    std::ifstream a(path.toStdString()), b(exported);
    std::stringstream sa, sb;
    sa << a.rdbuf();
    sb << b.rdbuf();
    EXPECT_EQ(sa.str(), sb.str());
}

} // namespace
} // namespace molvex::test
