#include "ui/RecipeWindow.h"

#include "constants/ConstantSetFile.h"
#include "recipe/AddedToRecipe.h"
#include "recipe/CalculatedPanel.h"
#include "recipe/LadderComponentsOf.h"
#include "recipe/LadderTargets.h"
#include "recipe/RecipeSheet.h"
#include "recipe/RecipeText.h"
#include "recipe/SettledRecipe.h"
#include "recipe/SheetHeading.h"
#include "recipe/SolutionFile.h"
#include "recipe/StockCells.h"
#include "recipe/StocksFile.h"
#include "ui/Disf.h"
#include "ui/FileNames.h"
#include "ui/Mainf.h"
#include "ui/PrinterChannel.h"
#include "ui/SeriesWindow.h"
#include "ui/Version.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace molvex {

namespace {

constexpr const char* kChangedSinceCalculate =
    "The fields have changed since the last Calculate: press Calculate in the main window first.";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QString ChooseFile(QWidget* parent, bool save) {
    const QString filter = QStringLiteral("Stocks (*.json);;All files (*)");
    return save ? WithSuffixOfFilter(QFileDialog::getSaveFileName(
                                         parent, QStringLiteral("Save stocks"), {}, filter),
                                     filter)
                : QFileDialog::getOpenFileName(parent, QStringLiteral("Load stocks"), {}, filter);
}

// A cell of the stocks table as its column reads it: a Check column's box is checkable and
// not editable as a text.
QTableWidgetItem* StockItem(const StockColumn& column, const StockCell& cell) {
    auto* item = new QTableWidgetItem(Q(cell.text));
    if (column.reading == CellReading::Check) {
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(cell.checked ? Qt::Checked : Qt::Unchecked);
    }
    return item;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QTableWidget* Table(const char* name, const QStringList& headings, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    return table;
}

QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The components the stocks may name, as molvex-cli --recipe reads them: the session's
// catalog, else the bundled one (a stock of BAPTA reads before any component is added).
// Without either, only the built-in components and ions read.
ComponentCatalog StocksCatalog(const Session& session) {
    if (!session.catalog.components.empty())
        return session.catalog;
    ConstantSetOrError bundled = ReadBundledCatalog();
    return bundled.ok() ? std::move(bundled.set.catalog) : ComponentCatalog{};
}

} // namespace

RecipeWindow::RecipeWindow(Session& session)
    : session_(session), library_(DefaultStocks()), printDialog_(RunPrintDialog),
      chooseFile_(ChooseFile) {
    setObjectName(QStringLiteral("RecipeWindow"));
    setWindowTitle(QStringLiteral("MOLVEX(Recipe)"));
    resize(1000, 860);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    SolutionLabel = new QLabel(central);
    SolutionLabel->setObjectName(QStringLiteral("SolutionLabel"));
    SolutionLabel->setWordWrap(true);
    layout->addWidget(SolutionLabel);
    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter->addWidget(BuildStocks());
    splitter->addWidget(BuildRecipe());
    splitter->addWidget(BuildLadder());
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 4);
    splitter->setStretchFactor(2, 2);
    layout->addWidget(splitter, 1);
    MessageLabel = new QLabel(central);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    layout->addWidget(MessageLabel);
    setCentralWidget(central);

    PrintRecipe1 = menuBar()->addAction(QStringLiteral("&Print recipe"));
    PrintRecipe1->setObjectName(QStringLiteral("PrintRecipe1"));
    PrintRecipe1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PrintLadder1 = menuBar()->addAction(QStringLiteral("Print &ladder"));
    PrintLadder1->setObjectName(QStringLiteral("PrintLadder1"));
    connect(PrintRecipe1, &QAction::triggered, this, [this] { PrintRecipeClick(); });
    connect(PrintLadder1, &QAction::triggered, this, [this] { PrintLadderClick(); });
    FillStocksTable();
    RefreshSolution();
}

QWidget* RecipeWindow::BuildStocks() {
    auto* group = new QGroupBox(QStringLiteral("Stocks"), this);
    auto* layout = new QVBoxLayout(group);
    QStringList headings;
    for (const StockColumn& column : kStockColumns)
        headings << QString::fromLatin1(column.heading);
    StocksTable = Table("StocksTable", headings, group);
    layout->addWidget(StocksTable);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        void (RecipeWindow::*handler)();
    } commands[] = {
        {"AddStock", "&Add stock", &RecipeWindow::AddStockClick},
        {"RemoveStock", "&Remove stock", &RecipeWindow::RemoveStockClick},
        {"LoadStocks", "L&oad...", &RecipeWindow::LoadStocksClick},
        {"SaveStocks", "&Save...", &RecipeWindow::SaveStocksClick},
        {"DefaultStocks", "&Defaults", &RecipeWindow::DefaultStocksClick},
    };
    for (const auto& c : commands) {
        QPushButton* button = Button(c.name, c.caption, group);
        connect(button, &QPushButton::clicked, this, [this, h = c.handler] { (this->*h)(); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    return group;
}

QWidget* RecipeWindow::BuildRecipe() {
    auto* group = new QGroupBox(QStringLiteral("Recipe"), this);
    auto* layout = new QVBoxLayout(group);
    auto* form = new QHBoxLayout;
    VolumeEdit = new QLineEdit(QStringLiteral("10"), group);
    VolumeEdit->setObjectName(QStringLiteral("VolumeEdit"));
    PipetteEdit = new QLineEdit(QStringLiteral("0.5"), group);
    PipetteEdit->setObjectName(QStringLiteral("PipetteEdit"));
    MakeButton = Button("MakeButton", "&Make recipe", group);
    form->addWidget(new QLabel(QStringLiteral("Final volume (ml)"), group));
    form->addWidget(VolumeEdit);
    form->addWidget(new QLabel(QStringLiteral("Warn below (uL)"), group));
    form->addWidget(PipetteEdit);
    form->addWidget(MakeButton);
    form->addStretch();
    layout->addLayout(form);
    RecipeTable = Table("RecipeTable",
                        {QStringLiteral("Stock"), QStringLiteral("Volume (uL)"),
                         QStringLiteral("Amount (umol)"), QStringLiteral("Warning")},
                        group);
    layout->addWidget(RecipeTable, 1);
    IonicLabel = new QLabel(group);
    IonicLabel->setObjectName(QStringLiteral("IonicLabel"));
    layout->addWidget(IonicLabel);
    // Warnings scroll in a list of a fixed height, shown empty when there are none: however
    // many a series gives, the table above keeps its height.
    WarningsList = new QListWidget(group);
    WarningsList->setObjectName(QStringLiteral("WarningsList"));
    WarningsList->setFixedHeight(4 * WarningsList->fontMetrics().lineSpacing() + 8);
    WarningsList->setWordWrap(true);
    layout->addWidget(WarningsList);
    connect(MakeButton, &QPushButton::clicked, this, [this] { MakeRecipeClick(); });
    return group;
}

QWidget* RecipeWindow::BuildLadder() {
    auto* group =
        new QGroupBox(QStringLiteral("pCa ladder: the current solution (A) mixed with B"), this);
    auto* layout = new QVBoxLayout(group);
    auto* form = new QHBoxLayout;
    LadderFileEdit = new QLineEdit(group);
    LadderFileEdit->setObjectName(QStringLiteral("LadderFileEdit"));
    LadderFileEdit->setPlaceholderText(QStringLiteral("solution file B (.molvex)"));
    QPushButton* browse = Button("BrowseB", "&B...", group);
    TargetsEdit = new QLineEdit(QStringLiteral("9:5:0.5"), group);
    TargetsEdit->setObjectName(QStringLiteral("TargetsEdit"));
    LadderButton = Button("LadderButton", "Ma&ke ladder", group);
    form->addWidget(LadderFileEdit, 1);
    form->addWidget(browse);
    form->addWidget(new QLabel(QStringLiteral("pCa"), group));
    form->addWidget(TargetsEdit);
    form->addWidget(LadderButton);
    layout->addLayout(form);
    LadderTable = Table("LadderTable", {}, group);
    layout->addWidget(LadderTable);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, QStringLiteral("Solution B"), {},
                                         QStringLiteral("Solutions (*.molvex);;All files (*)"));
        if (!path.isEmpty())
            LadderFileEdit->setText(path);
    });
    connect(LadderButton, &QPushButton::clicked, this, [this] { MakeLadderClick(); });
    return group;
}

void RecipeWindow::ShowAndRaise() {
    seriesRecords_.clear();
    seriesComponents_.clear();
    seriesHeadings_.clear();
    seriesRecipes_.clear();
    RefreshSolution();
    show();
    raise();
    activateWindow();
}

void RecipeWindow::ShowSeries(const std::string& varyCode, const std::vector<SeriesPoint>& points) {
    seriesRecords_.clear();
    seriesComponents_.clear();
    seriesHeadings_.clear();
    seriesRecipes_.clear();
    for (const SeriesPoint& p : points)
        if (p.result.status == OutcomeStatus::Ok) {
            seriesRecords_.push_back(p.result.record);
            seriesComponents_.push_back(p.components);
            seriesHeadings_.push_back(varyCode + "=" + p.text);
        }
    recipe_.reset();
    ShowRecipe();
    RefreshSolution();
    show();
    raise();
    activateWindow();
}

void RecipeWindow::ClearResults() {
    recipe_.reset();
    ladder_.reset();
    seriesRecords_.clear();
    seriesComponents_.clear();
    seriesHeadings_.clear();
    seriesRecipes_.clear();
    ShowRecipe();
    ShowLadder();
    ShowMessage({}, false);
    RefreshSolution();
}

void RecipeWindow::RefreshSolution() {
    if (!seriesRecords_.empty()) {
        SolutionLabel->setText(
            QStringLiteral("The series of the Series window: %1 points, %2 to %3.")
                .arg(seriesHeadings_.size())
                .arg(Q(seriesHeadings_.front()), Q(seriesHeadings_.back())));
        return;
    }
    QStringList lines;
    for (const std::string& line : InputLines(session_.panel))
        lines << Q(line);
    const QString constants = Q(ConstantsCaption(SolutionOf(session_)));
    if (!session_.record.HasResults)
        lines << QStringLiteral("Not calculated yet: press Calculate in the main window first.");
    else if (!PanelIsCalculated(session_))
        lines << Q(kChangedSinceCalculate);
    // On a line of its own: the set is not one of the inputs.
    SolutionLabel->setText(constants + QLatin1Char('\n') + lines.join(QStringLiteral("   ")));
}

void RecipeWindow::FillStocksTable() {
    StocksTable->setRowCount(0);
    for (const Stock& stock : library_.stocks) {
        const StockCells c = CellsOf(stock);
        const int row = StocksTable->rowCount();
        StocksTable->insertRow(row);
        for (int col = 0; col < static_cast<int>(std::size(kStockColumns)); ++col)
            StocksTable->setItem(row, col,
                                 StockItem(kStockColumns[col], CellOf(c, kStockColumns[col])));
    }
    StocksTable->resizeColumnsToContents();
}

bool RecipeWindow::ReadStocksTable() {
    std::vector<StockCells> rows;
    for (int row = 0; row < StocksTable->rowCount(); ++row) {
        StockCells c;
        for (int col = 0; col < static_cast<int>(std::size(kStockColumns)); ++col) {
            const QTableWidgetItem* item = StocksTable->item(row, col);
            if (item)
                SetCell(c, kStockColumns[col],
                        {item->text().toStdString(), item->checkState() == Qt::Checked});
        }
        rows.push_back(std::move(c));
    }
    StockLibrary read;
    const ComponentCatalog catalog = StocksCatalog(session_);
    if (auto error = LibraryFromCells(rows, library_.ions, read, &catalog)) {
        ShowMessage(Q(error->Describe()), true);
        return false;
    }
    library_ = std::move(read);
    return true;
}

bool RecipeWindow::ReadVolume(long double& volumeMl) {
    bool ok = false;
    const double volume = VolumeEdit->text().trimmed().toDouble(&ok);
    if (!ok || !IsFinalVolume(volume)) {
        ShowMessage(
            QStringLiteral("Final volume \"%1\": give ml, greater than 0").arg(VolumeEdit->text()),
            true);
        VolumeEdit->setFocus();
        return false;
    }
    volumeMl = volume;
    return true;
}

void RecipeWindow::ShowMessage(const QString& text, bool refusal) {
    MessageLabel->setText(text);
    MessageLabel->setStyleSheet(refusal ? QStringLiteral("color: #b00000;") : QString());
}

void RecipeWindow::MakeRecipeClick() {
    RefreshSolution();
    recipe_.reset();
    settledIonicStrength_.reset();
    ShowRecipe();
    if (!session_.record.HasResults && seriesRecords_.empty()) {
        ShowMessage(QStringLiteral("Calculate the solution in the main window first."), true);
        return;
    }
    if (seriesRecords_.empty() && !PanelIsCalculated(session_)) {
        ShowMessage(Q(kChangedSinceCalculate), true);
        return;
    }
    long double volumeMl = 0;
    if (!ReadStocksTable() || !ReadVolume(volumeMl))
        return;
    bool ok = false;
    const double pipette = PipetteEdit->text().trimmed().toDouble(&ok);
    if (!ok || !IsPipetteLimit(pipette)) {
        ShowMessage(
            QStringLiteral("Warn below \"%1\": give uL, 0 or more").arg(PipetteEdit->text()), true);
        return;
    }
    RecipeOptions options;
    options.minPipetteUl = pipette;
    if (!seriesRecords_.empty()) {
        MakeSeriesRecipes(volumeMl, options);
        return;
    }
    // With the ionic strength computed, the recipe's own ions give it, as molvex-cli --recipe
    // --ionic-strength computed finds it; the rounds solve a copy, so the main window keeps
    // the solution it calculated.
    options.computedIonicStrength = session_.ionicStrength.computed;
    Session solved = session_;
    SettledRecipe settled = MakeSettledRecipe(solved, library_, volumeMl, options);
    if (!settled.recipe) {
        const std::string& why = settled.refusal;
        const bool named = why.rfind("no recipe: ", 0) == 0;
        ShowMessage((settled.faulted ? QStringLiteral("The calculation failed: ")
                                     : QStringLiteral("No recipe: ")) +
                        Q(named ? why.substr(11) : why),
                    true);
        return;
    }
    recipe_ = std::move(settled.recipe);
    if (options.computedIonicStrength)
        settledIonicStrength_ = solved.record.IonicStrength;
    recipeInputs_ = InputLines(solved.panel);
    for (const std::string& line : FoundTotalLines(solved.record, solved.panel.mode))
        recipeInputs_.push_back(line);
    ShowRecipe();
    ShowMessage(recipe_->warnings.empty()
                    ? QStringLiteral("Recipe made.")
                    : QStringLiteral("Recipe made, with warnings beside their rows."),
                false);
}

void RecipeWindow::MakeSeriesRecipes(long double volumeMl, const RecipeOptions& options) {
    seriesRecipes_.clear();
    for (std::size_t i = 0; i < seriesRecords_.size(); ++i) {
        // Each point with its own added totals, as molvex-cli --recipe --vary makes them.
        RecipeOutcome outcome = MakeRecipe(seriesRecords_[i], library_, volumeMl, options,
                                           AddedToRecipeOf(seriesComponents_[i], session_.catalog));
        if (outcome.refusal) {
            seriesRecipes_.clear();
            ShowSeriesRecipes();
            ShowMessage(QStringLiteral("No recipe for %1: ").arg(Q(seriesHeadings_[i])) +
                            Q(outcome.refusal->message),
                        true);
            return;
        }
        seriesRecipes_.push_back(std::move(*outcome.recipe));
    }
    ShowSeriesRecipes();
    ShowMessage(QStringLiteral("Recipes made, one column per point."), false);
}

// Rows of stocks, a column of volumes (uL) per point, the warnings below.
void RecipeWindow::ShowSeriesRecipes() {
    RecipeTable->clear();
    RecipeTable->setRowCount(0);
    IonicLabel->clear();
    ShowWarnings({});
    if (seriesRecipes_.empty())
        return;
    QStringList headings = {QStringLiteral("Stock")};
    for (const std::string& h : seriesHeadings_)
        headings << Q(h);
    RecipeTable->setColumnCount(static_cast<int>(headings.size()));
    RecipeTable->setHorizontalHeaderLabels(headings);
    for (const LadderRow& r : SeriesRecipeRows(seriesRecipes_, library_)) {
        const int row = RecipeTable->rowCount();
        RecipeTable->insertRow(row);
        RecipeTable->setItem(row, 0, ReadOnlyItem(Q(r.caption)));
        for (std::size_t c = 0; c < r.cells.size(); ++c) {
            auto* item = ReadOnlyItem(Q(r.cells[c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            RecipeTable->setItem(row, static_cast<int>(c) + 1, item);
        }
    }
    RecipeTable->resizeColumnsToContents();
    QStringList warnings;
    for (std::size_t i = 0; i < seriesRecipes_.size(); ++i)
        for (const RecipeWarning& w : seriesRecipes_[i].warnings)
            warnings << Q(seriesHeadings_[i] + ": " + w.message);
    ShowWarnings(warnings);
}

void RecipeWindow::ShowWarnings(const QStringList& warnings) {
    WarningsList->clear();
    if (warnings.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("No warnings."), WarningsList);
        none->setFlags(Qt::NoItemFlags);
    }
    for (const QString& w : warnings) {
        auto* item = new QListWidgetItem(QStringLiteral("Warning: ") + w, WarningsList);
        item->setForeground(QColor(0xb0, 0x00, 0x00));
    }
}

void RecipeWindow::ShowRecipe() {
    RecipeTable->clear();
    RecipeTable->setColumnCount(4);
    RecipeTable->setHorizontalHeaderLabels({QStringLiteral("Stock"), QStringLiteral("Volume (uL)"),
                                            QStringLiteral("Amount (umol)"),
                                            QStringLiteral("Warning")});
    RecipeTable->setRowCount(0);
    IonicLabel->clear();
    ShowWarnings({});
    if (!recipe_)
        return;
    for (const RecipeRow& r : RecipeRows(*recipe_, library_)) {
        const int row = RecipeTable->rowCount();
        RecipeTable->insertRow(row);
        RecipeTable->setItem(row, 0, ReadOnlyItem(Q(r.stock)));
        for (int col : {1, 2}) {
            auto* item = ReadOnlyItem(Q(col == 1 ? r.volumeUl : r.umol));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            RecipeTable->setItem(row, col, item);
        }
        auto* warning = ReadOnlyItem(Q(r.warning));
        warning->setForeground(QColor(0xb0, 0x00, 0x00));
        RecipeTable->setItem(row, 3, warning);
    }
    RecipeTable->resizeColumnsToContents();
    QStringList lines;
    // At the ionic strength its ions settled at no salt is added, marked in the stocks or not.
    for (const std::string& line : IonicStrengthText(*recipe_, library_))
        if (!(settledIonicStrength_ && line.starts_with("No ionic-strength salt")))
            lines << Q(line);
    if (settledIonicStrength_)
        lines << Q(SettledIonicStrengthLine(*settledIonicStrength_));
    IonicLabel->setText(lines.join(QLatin1Char('\n')));
    QStringList warnings;
    for (const RecipeWarning& w : recipe_->warnings)
        warnings << Q(w.message);
    ShowWarnings(warnings);
}

void RecipeWindow::MakeLadderClick() {
    RefreshSolution();
    ladder_.reset();
    ShowLadder();
    if (!session_.record.HasResults) {
        ShowMessage(QStringLiteral("Calculate solution A in the main window first."), true);
        return;
    }
    if (!PanelIsCalculated(session_)) {
        ShowMessage(Q(kChangedSinceCalculate), true);
        return;
    }
    long double volumeMl = 0;
    if (!ReadVolume(volumeMl))
        return;
    std::vector<long double> targets;
    if (auto error =
            ParsePCaTargets("PC=" + TargetsEdit->text().trimmed().toStdString(), targets)) {
        ShowMessage(QStringLiteral("pCa targets: ") + Q(*error), true);
        return;
    }
    Session b;
    if (auto error = CalculateSolutionFile(LadderFileEdit->text().toStdString(), b)) {
        ShowMessage(QStringLiteral("Solution B: ") + Q(*error), true);
        return;
    }
    if (auto error = DifferentChemistry(session_, "the current solution (A)", b,
                                        LadderFileEdit->text().toStdString())) {
        ShowMessage(QStringLiteral("No ladder: ") + Q(*error), true);
        return;
    }
    bool ok = false;
    const double pipette = PipetteEdit->text().trimmed().toDouble(&ok);
    if (!ok || pipette < 0 || !std::isfinite(pipette)) {
        ShowMessage(
            QStringLiteral("Warn below \"%1\": give uL, 0 or more").arg(PipetteEdit->text()), true);
        return;
    }
    // The added components mix by volume as the built-in totals do, as in molvex-cli --mix.
    std::optional<LadderComponents> components;
    if (auto clash = LadderComponentsOf(session_, b, components)) {
        ShowMessage(QStringLiteral("No ladder: ") + Q(*clash), true);
        return;
    }
    MixingOutcome outcome =
        MixLadder(session_.record, b.record, targets, volumeMl, session_.table,
                  session_.convergence, pipette, components ? &*components : nullptr);
    if (!outcome.ladder) {
        ShowMessage(QStringLiteral("No ladder: ") + Q(outcome.refusal), true);
        return;
    }
    ladder_ = std::move(outcome.ladder);
    ladderFile_ = LadderFileEdit->text();
    ladderInputs_ = InputLines(session_.panel);
    ShowLadder();
    if (ladder_->warnings.empty()) {
        ShowMessage(QStringLiteral("Ladder made."), false);
    } else {
        QStringList warnings;
        for (const std::string& w : ladder_->warnings)
            warnings << Q(w);
        ShowMessage(QStringLiteral("Ladder made; warning: ") + warnings.join(QStringLiteral("; ")),
                    true);
    }
}

void RecipeWindow::ShowLadder() {
    LadderTable->clear();
    LadderTable->setRowCount(0);
    LadderTable->setColumnCount(0);
    if (!ladder_)
        return;
    const std::vector<LadderRow> rows = LadderRows(*ladder_);
    LadderTable->setColumnCount(static_cast<int>(ladder_->points.size()) + 1);
    LadderTable->setRowCount(static_cast<int>(rows.size()));
    LadderTable->horizontalHeader()->setVisible(false);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        LadderTable->setItem(static_cast<int>(r), 0, ReadOnlyItem(Q(rows[r].caption)));
        for (std::size_t p = 0; p < rows[r].cells.size(); ++p) {
            auto* item = ReadOnlyItem(Q(rows[r].cells[p]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            LadderTable->setItem(static_cast<int>(r), static_cast<int>(p) + 1, item);
        }
    }
    LadderTable->resizeColumnsToContents();
}

void RecipeWindow::LoadStocksClick() {
    const QString path = chooseFile_(this, false);
    if (!path.isEmpty())
        LoadStocks(path);
}

void RecipeWindow::SaveStocksClick() {
    const QString path = chooseFile_(this, true);
    if (!path.isEmpty())
        SaveStocks(path);
}

bool RecipeWindow::LoadStocks(const QString& path) {
    StockLibrary read;
    const ComponentCatalog catalog = StocksCatalog(session_);
    if (auto error = ReadStocksFile(path.toStdString(), read, &catalog)) {
        ShowMessage(Q(error->Describe()), true);
        return false;
    }
    library_ = std::move(read);
    FillStocksTable();
    ShowMessage(QStringLiteral("Stocks loaded from %1.").arg(path), false);
    return true;
}

bool RecipeWindow::SaveStocks(const QString& path) {
    if (!ReadStocksTable())
        return false;
    if (auto error = WriteStocksFile(path.toStdString(), library_)) {
        ShowMessage(Q(error->Describe()), true);
        return false;
    }
    ShowMessage(QStringLiteral("Stocks saved to %1.").arg(path), false);
    return true;
}

void RecipeWindow::DefaultStocksClick() {
    library_ = DefaultStocks();
    FillStocksTable();
}

void RecipeWindow::AddStockClick() {
    const int row = StocksTable->rowCount();
    StocksTable->insertRow(row);
    for (int col = 0; col < static_cast<int>(std::size(kStockColumns)); ++col)
        StocksTable->setItem(row, col, StockItem(kStockColumns[col], StockCell{}));
    StocksTable->setCurrentCell(row, 0);
    StocksTable->editItem(StocksTable->item(row, 0));
}

void RecipeWindow::RemoveStockClick() {
    const int row = StocksTable->currentRow();
    if (row >= 0)
        StocksTable->removeRow(row);
}

QString RecipeWindow::SheetDate() const {
    return sheetDate_.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : sheetDate_;
}

void RecipeWindow::PrintRecipeClick() {
    if (!recipe_ && seriesRecipes_.empty()) {
        notify_(this, QStringLiteral("Make a recipe first."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (printDialog_(printer, this))
        PrintRecipeTo(printer);
}

void RecipeWindow::PrintLadderClick() {
    if (!ladder_) {
        notify_(this, QStringLiteral("Make a ladder first."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (printDialog_(printer, this))
        PrintLadderTo(printer);
}

bool RecipeWindow::PrintRecipeTo(QPrinter& printer) {
    if (!seriesRecipes_.empty())
        return PrintLines(printer, QStringLiteral("MOLVEX recipes"),
                          SeriesRecipeSheetLines(SheetTitle("MOLVEX recipes of a series"),
                                                 SheetDate().toStdString(),
                                                 InputLines(session_.panel), seriesRecipes_,
                                                 seriesHeadings_, library_));
    if (!recipe_)
        return false;
    return PrintLines(printer, QStringLiteral("MOLVEX recipe"),
                      RecipeSheetLines(SheetTitle("MOLVEX recipe"), SheetDate().toStdString(),
                                       recipeInputs_, *recipe_, library_));
}

bool RecipeWindow::PrintLadderTo(QPrinter& printer) {
    if (!ladder_)
        return false;
    const MixingLadder ladder = *ladder_;
    const std::string title = SheetTitle("MOLVEX pCa ladder");
    return PrintLines(
        printer, QStringLiteral("MOLVEX pCa ladder"),
        [&](std::size_t width) {
            return LadderSheetLines(title, SheetDate().toStdString(), ladderInputs_,
                                    ladderFile_.toStdString(), ladder, width);
        },
        LadderSheetWidth(ladder));
}

std::string RecipeWindow::SheetTitle(const std::string& kind) const {
    const std::string title = solutionTitle_ ? solutionTitle_() : std::string();
    return title.empty() ? kind : kind + ": " + title;
}

bool RecipeWindow::PrintLines(QPrinter& printer, const QString& title,
                              const std::vector<std::string>& lines) {
    return PrintLines(
        printer, title, [&](std::size_t) { return lines; }, 0);
}

bool RecipeWindow::PrintLines(QPrinter& printer, const QString& title,
                              const std::function<std::vector<std::string>(std::size_t)>& lines,
                              std::size_t widest) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    // A table wider than the upright page turns the page; wider still, it goes in blocks.
    const QFontMetrics metrics(font, &printer);
    const QRect upright = printer.pageLayout().paintRectPixels(printer.resolution());
    const int across = std::max(1, upright.width() / std::max(1, metrics.horizontalAdvance('M')));
    if (widest > static_cast<std::size_t>(across))
        printer.setPageOrientation(QPageLayout::Landscape);
    const QString failure = PrintLinesJob(
        printer, title, font, [&](int width) { return lines(static_cast<std::size_t>(width)); },
        SheetDate());
    if (!failure.isEmpty()) {
        notify_(this, failure);
        return false;
    }
    return true;
}

void AddRecipeCommand(TForm1& mainWindow, RecipeWindow& recipeWindow) {
    QAction* action = mainWindow.menuBar()->addAction(QStringLiteral("Reci&pe"));
    action->setObjectName(QStringLiteral("Recipe1"));
    QObject::connect(action, &QAction::triggered, &recipeWindow,
                     [&recipeWindow] { recipeWindow.ShowAndRaise(); });
}

void AddSeriesRecipeCommand(SeriesWindow& seriesWindow, RecipeWindow& recipeWindow) {
    QObject::connect(seriesWindow.RecipeButton, &QPushButton::clicked, &recipeWindow,
                     [&seriesWindow, &recipeWindow] {
                         // The field the run varied, not the one the field box shows now.
                         recipeWindow.ShowSeries(seriesWindow.Model->VaryCode(),
                                                 seriesWindow.Model->Points());
                     });
}

} // namespace molvex
