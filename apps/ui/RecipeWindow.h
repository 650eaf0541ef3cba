#pragma once
// The Recipe window: the stocks to edit, load and save, the final volume, the recipe of the
// solution last calculated in the main window with its warnings beside their rows, a pCa
// ladder by mixing with a solution file, and their printed sheets.

#include "panel/Session.h"
#include "recipe/MixingLadder.h"
#include "recipe/Recipe.h"
#include "series/Series.h"
#include "ui/Notifier.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace molvex {

class SeriesWindow;
class TForm1;

class RecipeWindow : public QMainWindow {
    Q_OBJECT

  public:
    using PrintDialogStep = std::function<bool(QPrinter& printer, QWidget* parent)>;
    // The file to open or save; empty when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent, bool save)>;

    explicit RecipeWindow(Session& session);

    // The recipe of the main window's solution.
    void ShowAndRaise();
    // The recipes of a series' points, one column each; failed points are left out.
    void ShowSeries(const std::string& varyCode, const std::vector<SeriesPoint>& points);
    // The solution's inputs and whether it has results, as the main window holds them now.
    void RefreshSolution();
    // Another document is on screen: the recipes and the ladder of the old one go.
    void ClearResults();

    // Event handlers.
    void MakeRecipeClick();
    void MakeLadderClick();
    void LoadStocksClick();
    void SaveStocksClick();
    void DefaultStocksClick();
    void AddStockClick();
    void RemoveStockClick();
    void PrintRecipeClick();
    void PrintLadderClick();

    // False (with the reason in the message line) when the file is refused; the table stays.
    bool LoadStocks(const QString& path);
    bool SaveStocks(const QString& path);
    // The sheets on a printer already set up; false when printing failed.
    bool PrintRecipeTo(QPrinter& printer);
    bool PrintLadderTo(QPrinter& printer);

    void SetPrintDialog(PrintDialogStep step) { printDialog_ = std::move(step); }
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void SetNotifier(Notifier notifier) { notify_ = std::move(notifier); }
    // The date printed on the sheets; today when not set.
    void SetSheetDate(QString date) { sheetDate_ = std::move(date); }
    // The solution's title (the document's) for the head of every sheet.
    void SetTitleSource(std::function<std::string()> title) { solutionTitle_ = std::move(title); }

    const std::optional<Recipe>& CurrentRecipe() const { return recipe_; }
    const std::optional<MixingLadder>& CurrentLadder() const { return ladder_; }
    const std::vector<Recipe>& SeriesRecipes() const { return seriesRecipes_; }
    const StockLibrary& Library() const { return library_; }

    QLabel* SolutionLabel = nullptr;
    QTableWidget* StocksTable = nullptr;
    QLineEdit* VolumeEdit = nullptr;
    QLineEdit* PipetteEdit = nullptr;
    QPushButton* MakeButton = nullptr;
    QTableWidget* RecipeTable = nullptr;
    QLabel* IonicLabel = nullptr;
    QListWidget* WarningsList = nullptr; // every warning of the recipe or the series' recipes
    QLabel* MessageLabel = nullptr;
    QLineEdit* LadderFileEdit = nullptr;
    QLineEdit* TargetsEdit = nullptr;
    QPushButton* LadderButton = nullptr;
    QTableWidget* LadderTable = nullptr;
    QAction* PrintRecipe1 = nullptr;
    QAction* PrintLadder1 = nullptr;

  private:
    QWidget* BuildStocks();
    QWidget* BuildRecipe();
    QWidget* BuildLadder();
    void FillStocksTable();
    bool ReadStocksTable();
    bool ReadVolume(long double& volumeMl);
    void ShowMessage(const QString& text, bool refusal);
    void ShowRecipe();
    void MakeSeriesRecipes(long double volumeMl, const RecipeOptions& options);
    void ShowSeriesRecipes();
    void ShowLadder();
    bool PrintLines(QPrinter& printer, const QString& title, const std::vector<std::string>& lines);
    // The lines for the characters a line of the page holds; `widest` the characters the
    // widest of them needs, which turns the page when the upright one is too narrow.
    bool PrintLines(QPrinter& printer, const QString& title,
                    const std::function<std::vector<std::string>(std::size_t)>& lines,
                    std::size_t widest);
    // "MOLVEX recipe: TITLE", or the kind alone for a solution without a title.
    std::string SheetTitle(const std::string& kind) const;
    void ShowWarnings(const QStringList& warnings);
    QString SheetDate() const;

    Session& session_;
    StockLibrary library_;
    std::optional<Recipe> recipe_;
    // The ionic strength the recipe's ions settled at, when the solution computes it.
    std::optional<long double> settledIonicStrength_;
    // A series from the Series window: its points' records and headings, and their recipes.
    std::vector<SolutionRecord> seriesRecords_;
    std::vector<std::vector<ComponentResult>> seriesComponents_; // each point's added ones
    std::vector<std::string> seriesHeadings_;
    std::vector<Recipe> seriesRecipes_;
    std::optional<MixingLadder> ladder_;
    QString ladderFile_;
    // The inputs of the solution as they stood when the recipe or the ladder was made.
    std::vector<std::string> recipeInputs_, ladderInputs_;
    QString sheetDate_;
    std::function<std::string()> solutionTitle_;
    PrintDialogStep printDialog_;
    FileChooser chooseFile_;
    Notifier notify_ = ShowMessageBox;
};

// Adds the Recipe command to the main window's menu bar, and connects the Series window's
// Recipe button to the recipes of its points.
void AddRecipeCommand(TForm1& mainWindow, RecipeWindow& recipeWindow);
void AddSeriesRecipeCommand(SeriesWindow& seriesWindow, RecipeWindow& recipeWindow);

} // namespace molvex
