// The Recipe window: opened from the main window, the recipe of the calculated solution
// with its warnings beside their rows, stocks edited, loaded and saved, a ladder, and the
// printed sheets read back from PDF with pdftotext.

#include "UiFixture.h"

#include "recipe/StocksFile.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <tuple>

namespace molvex::test {
namespace {

class RecipeWindowTest : public ProgramFixture {
  protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        w.Recipe->SetNotifier([this](QWidget*, const QString& text) { messages << text; });
        w.Recipe->SetSheetDate(QStringLiteral("2026-12-22"));
    }

    RecipeWindow& R() { return *w.Recipe; }

    void OpenFromMainWindow() {
        for (QAction* action : w.Form1->menuBar()->actions())
            if (action->text() == QStringLiteral("Reci&pe"))
                action->trigger();
        ASSERT_TRUE(R().isVisible());
    }

    QString Cell(QTableWidget* table, int row, int column) const {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }

    int RowOf(QTableWidget* table, const QString& name) const {
        for (int r = 0; r < table->rowCount(); ++r)
            if (Cell(table, r, 0) == name)
                return r;
        return -1;
    }

    // The printed text as pdftotext reads it, runs of blanks squeezed to one.
    QString Printed(const std::function<bool(QPrinter&)>& print) {
        const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (!print(printer))
            return QStringLiteral("printing failed");
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
        if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
            return QStringLiteral("pdftotext failed");
        return QString::fromUtf8(pdftotext.readAllStandardOutput())
            .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    static bool HavePdfToText() {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

    QString WriteFile(const QString& name, const std::string& text) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(RecipeWindowTest, MakesTheRecipeOfTheCalculatedSolutionWithWarningsBesideTheirRows) {
    OpenFromMainWindow();
    R().MakeRecipeClick();
    EXPECT_EQ(R().RecipeTable->rowCount(), 0);
    EXPECT_EQ(R().MessageLabel->text(), "Calculate the solution in the main window first.");

    PressF9();
    R().VolumeEdit->setText(QStringLiteral("0.1"));
    R().MakeRecipeClick();
    ASSERT_TRUE(R().CurrentRecipe());
    // 2 mM EGTA of a 100 mM stock in 0.1 ml; 2.2 mM Mg of 1 M is 0.22 uL, below 0.5 uL.
    const int egta = RowOf(R().RecipeTable, QStringLiteral("K2EGTA 100 mM"));
    const int mg = RowOf(R().RecipeTable, QStringLiteral("MgCl2 1 M"));
    ASSERT_GE(egta, 0);
    ASSERT_GE(mg, 0);
    EXPECT_EQ(Cell(R().RecipeTable, egta, 1), "2.000");
    EXPECT_EQ(Cell(R().RecipeTable, egta, 3), "");
    EXPECT_EQ(Cell(R().RecipeTable, mg, 1), "0.220");
    EXPECT_TRUE(Cell(R().RecipeTable, mg, 3).startsWith("0.220 uL is below what a pipette"))
        << Cell(R().RecipeTable, mg, 3).toStdString();
    EXPECT_EQ(Cell(R().RecipeTable, R().RecipeTable->rowCount() - 1, 0), "water");
    EXPECT_TRUE(R().IonicLabel->text().contains("Ionic strength with salt: 200.000 mM"));
}

TEST_F(RecipeWindowTest, AnEditedStockIsUsedAndABadCellIsRefusedNamingItsRow) {
    PressF9();
    OpenFromMainWindow();
    const int egta = RowOf(R().StocksTable, QStringLiteral("K2EGTA 100 mM"));
    R().StocksTable->item(egta, 2)->setText(QStringLiteral("0.5")); // purity
    R().MakeRecipeClick();
    ASSERT_TRUE(R().CurrentRecipe());
    const int row = RowOf(R().RecipeTable, QStringLiteral("K2EGTA 100 mM"));
    EXPECT_EQ(Cell(R().RecipeTable, row, 1), "400.000"); // 2 mM of 50 mM in 10 ml

    R().StocksTable->item(egta, 2)->setText(QStringLiteral("half"));
    R().MakeRecipeClick();
    EXPECT_FALSE(R().CurrentRecipe());
    EXPECT_EQ(
        R().MessageLabel->text(),
        QStringLiteral("the stocks table: row %1 purity \"half\" is not a number").arg(egta + 1));
}

TEST_F(RecipeWindowTest, AnAddedStockHasACellInEveryColumn) {
    OpenFromMainWindow();
    R().AddStockClick();
    const int row = R().StocksTable->rowCount() - 1;
    for (int col = 0; col < R().StocksTable->columnCount(); ++col)
        EXPECT_NE(R().StocksTable->item(row, col), nullptr) << "column " << col;
}

TEST_F(RecipeWindowTest, AnInfiniteVolumeIsRefused) {
    PressF9();
    OpenFromMainWindow();
    R().VolumeEdit->setText(QStringLiteral("inf"));
    R().MakeRecipeClick();
    EXPECT_FALSE(R().CurrentRecipe());
    EXPECT_EQ(R().MessageLabel->text(),
              QStringLiteral("Final volume \"inf\": give ml, greater than 0"));
}

TEST_F(RecipeWindowTest, StocksSaveAndLoadBackAndABadFileChangesNothing) {
    const QString saved = folder.filePath(QStringLiteral("lab.json"));
    R().StocksTable->item(0, 0)->setText(QStringLiteral("CaCl2 0.1 M, titrated"));
    ASSERT_TRUE(R().SaveStocks(saved));
    R().DefaultStocksClick();
    ASSERT_TRUE(R().LoadStocks(saved));
    EXPECT_EQ(Cell(R().StocksTable, 0, 0), "CaCl2 0.1 M, titrated");

    const QString bad = WriteFile(QStringLiteral("bad.json"), R"({"format": "molvex-stocks"})");
    EXPECT_FALSE(R().LoadStocks(bad));
    EXPECT_EQ(R().MessageLabel->text(), bad + ": \"version\" must be a whole number");
    EXPECT_EQ(Cell(R().StocksTable, 0, 0), "CaCl2 0.1 M, titrated");
}

TEST_F(RecipeWindowTest, AStocksFinalConcentrationIsShownUsedAndSavedFromTheTable) {
    const QString lab = WriteFile(QStringLiteral("buffered.json"), R"({
        "format": "molvex-stocks", "version": 1, "ions": {"HEPES": 0},
        "stocks": [
          {"name": "CaCl2", "contains": {"Ca": 100, "Cl": 200}},
          {"name": "MgCl2", "contains": {"Mg": 1000, "Cl": 2000}},
          {"name": "K2EGTA", "contains": {"EGTA": 100, "K": 200}},
          {"name": "Na2ATP", "contains": {"ATP": 100, "Na": 200}},
          {"name": "HEPES", "contains": {"HEPES": 1000}, "final_mm": 10},
          {"name": "KCl", "contains": {"K": 3000, "Cl": 3000}, "ionic_strength_salt": true}]})");
    PressF9();
    OpenFromMainWindow();
    ASSERT_TRUE(R().LoadStocks(lab));
    const int hepes = RowOf(R().StocksTable, QStringLiteral("HEPES"));
    ASSERT_GE(hepes, 0);
    // The last column of the table.
    const int finalColumn = R().StocksTable->columnCount() - 1;
    EXPECT_EQ(R().StocksTable->horizontalHeaderItem(finalColumn)->text(), "Final (mM)");
    EXPECT_EQ(Cell(R().StocksTable, hepes, finalColumn), "10");
    R().StocksTable->item(hepes, finalColumn)->setText(QStringLiteral("20"));
    R().MakeRecipeClick();
    ASSERT_TRUE(R().CurrentRecipe()) << R().MessageLabel->text().toStdString();
    EXPECT_EQ(Cell(R().RecipeTable, RowOf(R().RecipeTable, QStringLiteral("HEPES")), 1),
              "200.000"); // 20 mM of 1 M in 10 ml

    const QString saved = folder.filePath(QStringLiteral("saved.json"));
    ASSERT_TRUE(R().SaveStocks(saved));
    StockLibrary back;
    ASSERT_FALSE(ReadStocksFile(saved.toStdString(), back));
    EXPECT_EQ(back.stocks[static_cast<std::size_t>(hepes)].finalMM, 20);
}

// After a mode change or an edit the panel shows texts that were never calculated: no
// recipe is made for the old record under them, and a sheet keeps the inputs of its recipe.
TEST_F(RecipeWindowTest, FieldsChangedSinceTheCalculateAreNotTakenForTheCalculatedSolution) {
    PressF9();
    OpenFromMainWindow();
    R().MakeRecipeClick();
    ASSERT_TRUE(R().CurrentRecipe());
    const char* changed =
        "The fields have changed since the last Calculate: press Calculate in the main window "
        "first.";
    Type("EG", QStringLiteral("10"));
    R().MakeRecipeClick();
    EXPECT_FALSE(R().CurrentRecipe());
    EXPECT_EQ(R().MessageLabel->text(), changed);
    EXPECT_TRUE(R().SolutionLabel->text().endsWith(changed))
        << R().SolutionLabel->text().toStdString();
    R().MakeLadderClick();
    EXPECT_FALSE(R().CurrentLadder());
    EXPECT_EQ(R().MessageLabel->text(), changed);

    ClickMode(3);
    R().MakeRecipeClick();
    EXPECT_FALSE(R().CurrentRecipe());
    Type("PC", QStringLiteral("6"));
    PressF9();
    R().MakeRecipeClick();
    ASSERT_TRUE(R().CurrentRecipe()) << R().MessageLabel->text().toStdString();
    EXPECT_FALSE(R().SolutionLabel->text().contains(QStringLiteral("changed")));
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    Type("PC", QStringLiteral("7"));
    const QString text = Printed([this](QPrinter& p) { return R().PrintRecipeTo(p); });
    EXPECT_TRUE(text.contains("Mode 3: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("pCa = 6\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("pCa = 7")) << text.toStdString();
}

TEST_F(RecipeWindowTest, TheRecipeSheetPrintsTitleDateInputsCheckboxesAndIonicStrength) {
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    PressF9();
    OpenFromMainWindow();
    R().MakeRecipeClick();
    const QString text = Printed([this](QPrinter& p) { return R().PrintRecipeTo(p); });
    for (const char* expected :
         {"MOLVEX recipe\n", "2026-12-22\n", "Mode 1: All concentration are given.\n",
          "EGTA = 2.000 (mM)\n", "[ ] K2EGTA 100 mM 200.000 20.000\n",
          "[ ] KCl 3 M 626.101 1878.302\n", "[ ] water 9079.899\n",
          "Ionic strength as mixed = 12.170 mM", "Ionic strength with salt = 200.000 mM",
          "KCl 3 M: weigh 2.2364 g KCl (74.548 g/mol)\n potassium chloride\n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                  << text.toStdString();
}

TEST_F(RecipeWindowTest, TheRecipeSheetIsHeadedWithTheTitleAndListsTheFoundTotals) {
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ClickMode(3);
    PressF9();
    w.Documents->SetProperties("Relaxing, pCa 9", "");
    OpenFromMainWindow();
    R().MakeRecipeClick();
    const QString text = Printed([this](QPrinter& p) { return R().PrintRecipeTo(p); });
    EXPECT_TRUE(text.contains("MOLVEX recipe: Relaxing, pCa 9\n")) << text.toStdString();
    for (const char* total : {"total Mg", "total Ca", "total ATP", "total ADP"})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("found %1 = [0-9.]+ [munp]?M\n").arg(total))
                        .match(text)
                        .hasMatch())
            << total << "\n"
            << text.toStdString();
}

// However many warnings a series' recipes give, they scroll in their own list and the table
// keeps its height.
TEST_F(RecipeWindowTest, WarningsScrollInTheirOwnListAndTheTableKeepsItsHeight) {
    ClickMode(3);
    w.Series->ShowAndRaise();
    ASSERT_TRUE(w.Series->SelectVaried("PC"));
    w.Series->RangeEdit->setText(QStringLiteral("9:4.5:0.25"));
    ASSERT_TRUE(w.Series->Run());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w.Series->IsRunning(); }, 20000));
    w.Series->RecipeButton->click();
    ASSERT_TRUE(R().isVisible());
    QApplication::processEvents();
    const int height = R().RecipeTable->height();
    R().PipetteEdit->setText(QStringLiteral("5000"));
    R().MakeRecipeClick();
    QApplication::processEvents();
    ASSERT_FALSE(R().SeriesRecipes().empty()) << R().MessageLabel->text().toStdString();
    EXPECT_GT(R().WarningsList->count(), 20);
    EXPECT_TRUE(R().WarningsList->isVisible());
    EXPECT_TRUE(R().WarningsList->item(0)->text().startsWith("Warning: PC=9: "));
    EXPECT_EQ(R().RecipeTable->height(), height);
    EXPECT_TRUE(R().IonicLabel->text().isEmpty());
}

TEST_F(RecipeWindowTest, ALadderShowsAndPrintsOneColumnPerMixture) {
    const QString b = WriteFile(
        QStringLiteral("activating.molvex"),
        R"({"format": "molvex-solution", "version": 1, "title": "", "notes": "", "mode": 1,
            "fields": {"IO": "0.2", "PH": "8.00", "TM": "2.2", "TC": "2", "EG": "2",
                       "TT": "0.22", "ED": "0", "TD": "0", "TP": "0"}})");
    Type("TC", QStringLiteral("0"));
    PressF9();
    OpenFromMainWindow();
    R().LadderFileEdit->setText(b);
    R().TargetsEdit->setText(QStringLiteral("8:7:0.5"));
    R().VolumeEdit->setText(QStringLiteral("1"));
    R().MakeLadderClick();
    ASSERT_TRUE(R().CurrentLadder()) << R().MessageLabel->text().toStdString();
    EXPECT_EQ(R().LadderTable->columnCount(), 4); // captions and three mixtures
    EXPECT_EQ(Cell(R().LadderTable, 0, 3), "7.000");
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = Printed([this](QPrinter& p) { return R().PrintLadderTo(p); });
    EXPECT_TRUE(text.contains("MOLVEX pCa ladder\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("pCa 8.000 7.500 7.000\n")) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\[ \\] A \\(uL\\)( [0-9.]+){3}\\n"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();

    // Eleven mixtures turn the page; forty-one go in blocks of whole columns.
    R().TargetsEdit->setText(QStringLiteral("8:7:0.1"));
    R().MakeLadderClick();
    ASSERT_TRUE(R().CurrentLadder()) << R().MessageLabel->text().toStdString();
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    const QString wide = Printed([&](QPrinter& p) {
        const bool printed = R().PrintLadderTo(p);
        orientation = p.pageLayout().orientation();
        return printed;
    });
    EXPECT_EQ(orientation, QPageLayout::Landscape);
    EXPECT_TRUE(wide.contains("pCa 8.000 7.900 7.800 7.700 7.600 7.500 7.400 7.300 7.200 7.100 "
                              "7.000\n"))
        << wide.toStdString();
    R().TargetsEdit->setText(QStringLiteral("8:7:0.025"));
    R().MakeLadderClick();
    ASSERT_TRUE(R().CurrentLadder()) << R().MessageLabel->text().toStdString();
    const QString blocks = Printed([this](QPrinter& p) { return R().PrintLadderTo(p); });
    EXPECT_TRUE(blocks.contains("Mixtures 1 to ")) << blocks.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Mixtures [0-9]+ to 41 of 41:\n"))
                    .match(blocks)
                    .hasMatch())
        << blocks.toStdString();
    EXPECT_EQ(blocks.count(QStringLiteral(" 7.025")), 1) << "each mixture once";

    R().TargetsEdit->setText(QStringLiteral("3"));
    R().MakeLadderClick();
    EXPECT_FALSE(R().CurrentLadder());
    EXPECT_TRUE(R().MessageLabel->text().startsWith("No ladder: target pCa 3.000 is outside"));

    // The targets are read as a series of PC reads its range, with the series' words.
    R().TargetsEdit->setText(QStringLiteral("8:7"));
    R().MakeLadderClick();
    EXPECT_FALSE(R().CurrentLadder());
    EXPECT_EQ(R().MessageLabel->text().toStdString(),
              "pCa targets: PC: cannot read the range \"8:7\": give FROM:TO:STEP with STEP above "
              "0, or a list T1,T2,...");
    R().TargetsEdit->setText(QStringLiteral(" 8 : 7.5 : 0.5 "));
    R().MakeLadderClick();
    ASSERT_TRUE(R().CurrentLadder()) << R().MessageLabel->text().toStdString();
    EXPECT_EQ(R().LadderTable->columnCount(), 3);
}

TEST_F(RecipeWindowTest, TheSeriesWindowsRecipeButtonGivesAColumnPerPointAndOneSheet) {
    ClickMode(3);
    w.Series->ShowAndRaise();
    ASSERT_TRUE(w.Series->SelectVaried("PC"));
    w.Series->RangeEdit->setText(QStringLiteral("8:7:0.5"));
    ASSERT_TRUE(w.Series->Run());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w.Series->IsRunning(); }, 20000));
    w.Series->RecipeButton->click();
    ASSERT_TRUE(R().isVisible());
    R().MakeRecipeClick();
    ASSERT_EQ(R().SeriesRecipes().size(), 3u) << R().MessageLabel->text().toStdString();
    ASSERT_EQ(R().RecipeTable->columnCount(), 4);
    EXPECT_EQ(R().RecipeTable->horizontalHeaderItem(3)->text(), "PC=7");
    const int egta = RowOf(R().RecipeTable, QStringLiteral("K2EGTA 100 mM"));
    ASSERT_GE(egta, 0);
    EXPECT_EQ(Cell(R().RecipeTable, egta, 1), "200.000");
    EXPECT_EQ(Cell(R().RecipeTable, egta, 3), "200.000");
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = Printed([this](QPrinter& p) { return R().PrintRecipeTo(p); });
    EXPECT_TRUE(text.contains("MOLVEX recipes of a series\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("stock PC=8 PC=7.5 PC=7\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[ ] K2EGTA 100 mM 200.000 200.000 200.000\n")) << text.toStdString();

    // From the main window again: the recipe of its one solution.
    OpenFromMainWindow();
    EXPECT_TRUE(R().SeriesRecipes().empty());
}

// The Recipe window once kept (and printed) the recipe and the ladder of the solution on
// screen before File > Open or New, and the Series window its table and plot.
TEST_F(RecipeWindowTest, AnotherDocumentClearsWhatEveryWindowShowedOfTheOldOne) {
    const QString b = WriteFile(
        QStringLiteral("activating.molvex"),
        R"({"format": "molvex-solution", "version": 1, "title": "", "notes": "", "mode": 1,
            "fields": {"IO": "0.2", "PH": "8.00", "TM": "2.2", "TC": "2", "EG": "2",
                       "TT": "0.22", "ED": "0", "TD": "0", "TP": "0"}})");
    // How each way leaves the solution: Open calculates the file's, New has no results.
    const std::tuple<const char*, std::function<void()>, bool> ways[] = {
        {"Open", [&] { ASSERT_TRUE(w.Documents->Open(b)); }, true},
        {"New", [this] { w.Documents->New(); }, false},
    };
    for (const auto& [way, replace, calculated] : ways) {
        Activate(w.Form1.get());
        w.Documents->New();
        w.Series->ShowAndRaise();
        w.Series->FieldBox->setCurrentText(QStringLiteral("TC"));
        w.Series->RangeEdit->setText(QStringLiteral("0,0.1"));
        ASSERT_TRUE(w.Series->Run());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w.Series->IsRunning(); }, 20000));
        Activate(w.Form1.get());
        Type("TC", QStringLiteral("0"));
        PressF9();
        OpenFromMainWindow();
        R().MakeRecipeClick();
        R().LadderFileEdit->setText(b);
        R().TargetsEdit->setText(QStringLiteral("8"));
        R().MakeLadderClick();
        ASSERT_TRUE(R().CurrentRecipe() && R().CurrentLadder())
            << way << ": " << R().MessageLabel->text().toStdString();
        ASSERT_EQ(w.Series->Model->rowCount(), 2) << way;

        replace();
        EXPECT_FALSE(R().CurrentRecipe()) << way;
        EXPECT_FALSE(R().CurrentLadder()) << way;
        EXPECT_EQ(R().RecipeTable->rowCount(), 0) << way;
        EXPECT_EQ(R().LadderTable->rowCount(), 0) << way;
        EXPECT_EQ(w.Series->Model->rowCount(), 0) << way;
        EXPECT_EQ(R().SolutionLabel->text().contains("Not calculated yet"), !calculated)
            << way << ": " << R().SolutionLabel->text().toStdString();
        messages.clear();
        R().SetPrintDialog([](QPrinter&, QWidget*) { return false; }); // never a modal dialog
        R().PrintRecipeClick();
        R().PrintLadderClick();
        EXPECT_EQ(messages, QStringList({"Make a recipe first.", "Make a ladder first."})) << way;
    }
}

} // namespace
} // namespace molvex::test
