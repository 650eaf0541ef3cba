#include "ui/SeriesWindow.h"

#include "document/SolutionDocument.h"
#include "panel/NumberText.h"
#include "series/ResultTable.h"
#include "series/SeriesBands.h"
#include "series/SeriesProposal.h"
#include "series/SeriesXValue.h"
#include "ui/FileNames.h"
#include "ui/SaveBytes.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QLogValueAxis>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QSvgGenerator>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace molvex {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

constexpr const char* kVaried = "(the varied field)";

// A plot choice's column: its caption is shown, its name kept.
std::string ColumnNameOf(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toString().toStdString();
}

// The colour of the index-th curve: twelve that tell apart on white, then hues spread by the
// golden angle, so that no two curves of one plot share one.
QColor CurveColour(int index) {
    static const QColor kFirst[] = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
        QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
        QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
        QColor(0x17, 0xbe, 0xcf), QColor(0x00, 0x00, 0x00), QColor(0x00, 0x3f, 0x7f)};
    constexpr int kCount = static_cast<int>(std::size(kFirst));
    if (index < kCount)
        return kFirst[index];
    const double hue = std::fmod((index - kCount) * 0.618033988749895 + 0.05, 1.0);
    return QColor::fromHsvF(static_cast<float>(hue), 0.85f, 0.55f + 0.1f * (index % 3));
}

// The table's names of an added component's columns.
std::string ComponentColumnName(const std::string& component, bool free) {
    std::string name = component;
    name += free ? "_free_M" : "_total_M";
    return name;
}

} // namespace

void SeriesTableModel::Reset(const std::string& varyCode, std::vector<RecordColumn> columns,
                             std::vector<std::string> components) {
    beginResetModel();
    varyCode_ = varyCode;
    components_ = std::move(components);
    // A unit chosen for a column stays with the column's name through the next run.
    std::vector<std::optional<ScaleUnit>> chosen(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = 0; j < columns_.size() && j < chosenUnits_.size(); ++j)
            if (columns_[j].name == columns[i].name)
                chosen[i] = chosenUnits_[j];
    columns_ = std::move(columns);
    chosenUnits_ = std::move(chosen);
    largest_.assign(columns_.size(), 0);
    points_.clear();
    endResetModel();
}

void SeriesTableModel::Append(SeriesPoint point) {
    const int row = static_cast<int>(points_.size());
    beginInsertRows({}, row, row);
    bool unitMoved = false;
    if (point.result.status == OutcomeStatus::Ok)
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const long double v = std::fabs(ColumnValue(point.result.record, columns_[i]));
            if (std::isfinite(v) && v > largest_[i]) {
                const ScaleUnit before = UnitForValues({largest_[i]});
                largest_[i] = v;
                unitMoved |= !chosenUnits_[i] && UnitForValues({v}) != before;
            }
        }
    points_.push_back(std::move(point));
    endInsertRows();
    // A larger value moved a column to another unit: its header and earlier cells follow.
    if (unitMoved && row > 0) {
        emit headerDataChanged(Qt::Horizontal, 3, columnCount() - 1);
        emit dataChanged(index(0, 3), index(row, columnCount() - 1));
    }
}

void SeriesTableModel::SetUnit(int section, std::optional<ScaleUnit> unit) {
    const int i = section - 3;
    if (i < 0 || i >= static_cast<int>(columns_.size()))
        return;
    chosenUnits_[static_cast<std::size_t>(i)] = unit;
    emit headerDataChanged(Qt::Horizontal, section, section);
    if (!points_.empty())
        emit dataChanged(index(0, section), index(rowCount() - 1, section));
}

ScaleUnit SeriesTableModel::UnitOf(int section) const {
    const auto i = static_cast<std::size_t>(section - 3);
    if (section < 3 || i >= columns_.size())
        return ScaleUnit::mM;
    return chosenUnits_[i].value_or(UnitForValues({largest_[i]}));
}

int SeriesTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(points_.size());
}

int SeriesTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size() + 2 * components_.size()) + 3;
}

QVariant SeriesTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const SeriesPoint& point = points_[static_cast<std::size_t>(index.row())];
    const std::vector<std::string>& warnings = point.result.warnings;
    // The warnings a single Calculate would show: a mark on the status, the main window's
    // status lines on every cell of the row. The table's text (and so its exports) stays as it is.
    if (role == Qt::ToolTipRole && !warnings.empty()) {
        QStringList lines;
        for (const std::string& w : warnings)
            lines << QStringLiteral("Warning: %1.").arg(Q(w));
        return lines.join(QLatin1Char('\n'));
    }
    const std::size_t recordEnd = columns_.size() + 3;
    // A component's column: the cell as molvex-cli writes it, mol/l.
    if (static_cast<std::size_t>(index.column()) >= recordEnd) {
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        std::vector<std::string> cells;
        AppendComponentCells(point.result, point.components, components_, cells);
        return Q(cells[static_cast<std::size_t>(index.column()) - recordEnd]);
    }
    // The number as the exports write it, for a cell shown rounded.
    if (role == Qt::ToolTipRole && index.column() >= 3 &&
        point.result.status == OutcomeStatus::Ok) {
        const RecordColumn& column = columns_[static_cast<std::size_t>(index.column() - 3)];
        const std::string_view unit = ColumnUnit(column);
        return Q(NumberCell(ColumnValue(point.result.record, column)) +
                 (unit.empty() ? "" : " " + std::string(unit)));
    }
    if (role == Qt::TextAlignmentRole && index.column() >= 3)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DecorationRole && index.column() == 1 && !warnings.empty())
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    if (role != Qt::DisplayRole)
        return {};
    const std::vector<std::string> cells = SeriesRowCells(point, {});
    if (index.column() < 3)
        return Q(cells[static_cast<std::size_t>(index.column())]);
    if (point.result.status != OutcomeStatus::Ok)
        return {};
    const RecordColumn& column = columns_[static_cast<std::size_t>(index.column() - 3)];
    return Q(
        ReadableCell(ColumnValue(point.result.record, column), column, UnitOf(index.column())));
}

QVariant SeriesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const std::size_t recordEnd = columns_.size() + 3;
    if (static_cast<std::size_t>(section) >= recordEnd) {
        std::vector<std::string> header;
        AppendComponentHeader(components_, header);
        return Q(header[static_cast<std::size_t>(section) - recordEnd]);
    }
    if (section >= 3)
        return Q(ReadableHeader(columns_[static_cast<std::size_t>(section - 3)], UnitOf(section)));
    return Q(SeriesHeader(varyCode_, {})[static_cast<std::size_t>(section)]);
}

std::string SeriesTableModel::TableText(TableFormat format, const std::vector<int>& rows) const {
    std::vector<std::string> header = SeriesHeader(varyCode_, columns_);
    AppendComponentHeader(components_, header);
    std::string text = TableLine(header, format);
    auto line = [&](const SeriesPoint& p) {
        std::vector<std::string> cells = SeriesRowCells(p, columns_);
        AppendComponentCells(p.result, p.components, components_, cells);
        text += TableLine(cells, format);
    };
    if (rows.empty())
        for (const SeriesPoint& p : points_)
            line(p);
    for (int row : rows)
        line(points_[static_cast<std::size_t>(row)]);
    return text;
}

SeriesWindow::SeriesWindow(std::function<Solution()> solution, QWidget* parent)
    : QWidget(parent, Qt::Window), solution_(std::move(solution)) {
    setObjectName(QStringLiteral("SeriesWindow"));
    setWindowTitle(QStringLiteral("MOLVEX(Series)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildDefinitionRow());
    ConstantsLabel = new QLabel(this);
    ConstantsLabel->setObjectName(QStringLiteral("ConstantsLabel"));
    layout->addWidget(ConstantsLabel);
    auto* splitter = new QSplitter(this);
    Model = new SeriesTableModel(this);
    Table = new QTableView(splitter);
    Table->setModel(Model);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    splitter->addWidget(Table);
    splitter->addWidget(BuildPlotPane(splitter));
    layout->addWidget(splitter, 1);
    splitter->setSizes({460, 640});
    layout->addLayout(BuildCommandRow());

    connect(RunButton, &QPushButton::clicked, this, [this] { Run(); });
    connect(RangeEdit, &QLineEdit::returnPressed, this, [this] { Run(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    // The plot's choices are part of the definition the file keeps.
    auto redraw = [this] {
        RedrawPlot();
        emit DefinitionChanged();
    };
    for (QCheckBox* box : {LogX, LogY, Stacked})
        connect(box, &QCheckBox::toggled, this, redraw);
    connect(XBox, &QComboBox::currentIndexChanged, this, redraw);
    connect(YList, &QListWidget::itemChanged, this, redraw);
    connect(RangeEdit, &QLineEdit::textEdited, this, [this] { emit DefinitionChanged(); });
    connect(FieldBox, &QComboBox::activated, this, [this] { VariedChosen(); });
    Table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Table->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& at) { HeaderMenu(at); });
    resize(1100, 560);
    SetDefinition(std::nullopt);
}

QLayout* SeriesWindow::BuildDefinitionRow() {
    auto* row = new QHBoxLayout;
    FieldBox = new QComboBox(this);
    FieldBox->setObjectName(QStringLiteral("FieldBox"));
    RangeEdit = new QLineEdit(QStringLiteral("9:4.5:0.5"), this);
    RangeEdit->setObjectName(QStringLiteral("RangeEdit"));
    RangeEdit->setToolTip(
        QStringLiteral("FROM:TO:STEP (p9:p4.5:0.5 for steps in p units) or a list T1,T2,..."));
    RunButton = new QPushButton(QStringLiteral("&Run"), this);
    CancelButton = new QPushButton(QStringLiteral("Ca&ncel"), this);
    CancelButton->setEnabled(false);
    Progress = new QProgressBar(this);
    Progress->setTextVisible(true);
    auto* varyLabel = new QLabel(QStringLiteral("&Vary"), this);
    varyLabel->setBuddy(FieldBox);
    row->addWidget(varyLabel);
    row->addWidget(FieldBox);
    auto* rangeLabel = new QLabel(QStringLiteral("R&ange"), this);
    rangeLabel->setBuddy(RangeEdit);
    row->addWidget(rangeLabel);
    row->addWidget(RangeEdit, 1);
    row->addWidget(RunButton);
    row->addWidget(CancelButton);
    row->addWidget(Progress);
    return row;
}

QWidget* SeriesWindow::BuildPlotPane(QWidget* parent) {
    auto* pane = new QWidget(parent);
    auto* layout = new QGridLayout(pane);
    PlotView = new QChartView(new QChart, pane);
    PlotView->setRenderHint(QPainter::Antialiasing);
    PlotView->setMinimumSize(480, 360);
    XBox = new QComboBox(pane);
    YList = new QListWidget(pane);
    YList->setMaximumWidth(220);
    LogX = new QCheckBox(QStringLiteral("Log &x"), pane);
    LogY = new QCheckBox(QStringLiteral("Log &y"), pane);
    Stacked = new QCheckBox(QStringLiteral("&Stacked"), pane);
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("x:"), pane));
    options->addWidget(XBox, 1);
    options->addWidget(LogX);
    options->addWidget(LogY);
    options->addWidget(Stacked);
    layout->addLayout(options, 0, 0, 1, 2);
    layout->addWidget(PlotView, 1, 0);
    layout->addWidget(YList, 1, 1);
    return pane;
}

QLayout* SeriesWindow::BuildCommandRow() {
    auto* row = new QHBoxLayout;
    auto* status = new QLabel(this);
    status->setObjectName(QStringLiteral("SeriesStatus"));
    statusLine_ = status;
    row->addWidget(status, 1);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"&Copy rows", [this] { CopyRows(); }},
        {"Export &table...", [this] { ExportTableClicked(); }},
        {"Export &plot...", [this] { ExportPlotClicked(); }},
    };
    for (const auto& [caption, handler] : commands) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        connect(button, &QPushButton::clicked, this, handler);
        row->addWidget(button);
    }
    RecipeButton = new QPushButton(QStringLiteral("Rec&ipe..."), this);
    row->addWidget(RecipeButton);
    return row;
}

SeriesWindow::~SeriesWindow() {
    StopWorker();
}

void SeriesWindow::ShowAndRaise() {
    show();
    raise();
    activateWindow();
}

void SeriesWindow::showEvent(QShowEvent* event) {
    FillFieldBox();
    ShowConstants(solution_());
    QWidget::showEvent(event);
}

void SeriesWindow::closeEvent(QCloseEvent* event) {
    Cancel();
    event->accept();
}

void SeriesWindow::SolutionChanged() {
    const Solution solution = solution_();
    std::vector<std::pair<std::string, bool>> components;
    for (const ComponentAmount& a : solution.components.added)
        components.emplace_back(a.name, a.freeGiven);
    if (solution.mode != fieldBoxMode_ || components != fieldBoxComponents_)
        FillFieldBox();
    ShowConstants(solution);
}

void SeriesWindow::ShowConstants(const Solution& solution) {
    ConstantsLabel->setText(Q(ConstantsCaption(solution)));
}

void SeriesWindow::FillFieldBox() {
    const Solution solution = solution_();
    const bool modeChanged = fieldBoxMode_ && *fieldBoxMode_ != solution.mode;
    fieldBoxMode_ = solution.mode;
    const std::string current = VariedCode();
    const QSignalBlocker blocker(FieldBox);
    FieldBox->clear();
    // Only the mode's inputs: a series varies what a person of the mode types.
    for (const FieldInfo& info : kFields)
        if (IsInputIn(info.field, solution.mode))
            FieldBox->addItem(
                QStringLiteral("%1 (%2)").arg(Q(std::string(info.name)), Q(std::string(info.code))),
                Q(std::string(info.code)));
    // Each added component's amount: its total, or its free concentration when given so.
    fieldBoxComponents_.clear();
    for (const ComponentAmount& a : solution.components.added) {
        fieldBoxComponents_.emplace_back(a.name, a.freeGiven);
        const std::string code = std::string(kAddedPrefix) + a.name;
        FieldBox->addItem(QStringLiteral("%1 %2 (%3)")
                              .arg(Q(a.name),
                                   a.freeGiven ? QStringLiteral("free") : QStringLiteral("total"),
                                   Q(code)),
                          Q(code));
    }
    if (!modeChanged) {
        if (!SelectVaried(current.empty() ? "PC" : current))
            SelectVaried(std::string(InfoOf(ProposedSeries(solution).field).code));
        return;
    }
    // The varied field stays while the new mode has it. Any other field in its place would
    // run the range over a quantity it was never meant for (a pCa range as ionic strengths),
    // so a field the mode lacks clears the definition, and the status line says why.
    if (current.empty() || SelectVaried(current)) {
        if (current.empty())
            FieldBox->setCurrentIndex(-1);
        return;
    }
    FieldBox->setCurrentIndex(-1);
    RangeEdit->clear();
    static_cast<QLabel*>(statusLine_)
        ->setText(QStringLiteral("Mode %1 has no input %2: the series varying it is cleared. "
                                 "Choose a field to vary and a range.")
                      .arg(solution.mode.number())
                      .arg(Q(current)));
    emit DefinitionChanged();
}

std::string SeriesWindow::VariedCode() const {
    return FieldBox->currentData().toString().toStdString();
}

bool SeriesWindow::SelectVaried(const std::string& code) {
    const int at = FieldBox->findData(Q(code));
    if (at < 0)
        return false;
    FieldBox->setCurrentIndex(at);
    return true;
}

void SeriesWindow::VariedChosen() {
    // A range still as proposed follows the field; one the user typed stays.
    if (RangeEdit->text().toStdString() == proposedRange_ && proposedFor_ != VariedCode())
        if (const auto field = FieldFromCode(VariedCode())) {
            proposedRange_ = ProposedRange(*field, solution_());
            proposedFor_ = VariedCode();
            RangeEdit->setText(Q(proposedRange_));
        }
    emit DefinitionChanged();
}

SavedSeries SeriesWindow::Definition() const {
    SavedSeries saved;
    saved.vary = VariedCode();
    saved.range = RangeEdit->text().toStdString();
    saved.columns = savedColumns_;
    if (XBox->currentIndex() > 0)
        saved.plotX = XBox->currentData().toString().toStdString();
    for (int i = 0; i < YList->count(); ++i)
        if (YList->item(i)->checkState() == Qt::Checked)
            saved.plotY.push_back(ColumnNameOf(YList->item(i)));
    // With the list empty every saved choice, else those still waiting for their column.
    saved.plotY.insert(saved.plotY.end(), savedY_.begin(), savedY_.end());
    saved.logX = LogX->isChecked();
    saved.logY = LogY->isChecked();
    saved.stacked = Stacked->isChecked();
    return saved;
}

void SeriesWindow::SetDefinition(const std::optional<SavedSeries>& saved) {
    static_cast<QLabel*>(statusLine_)->clear(); // what it said was of the old definition
    const Solution solution = solution_();
    const SeriesDefinition proposal = ProposedSeries(solution);
    SavedSeries fresh;
    fresh.vary = std::string(InfoOf(proposal.field).code);
    fresh.range = proposal.range;
    const SavedSeries s = saved.value_or(fresh);
    proposedRange_ = saved ? std::string() : proposal.range;
    proposedFor_ = saved ? std::string() : fresh.vary;
    FillFieldBox();
    if (!SelectVaried(s.vary))
        static_cast<QLabel*>(statusLine_)
            ->setText(QStringLiteral("The saved series varies %1, which is no input of mode %2: "
                                     "choose the field to vary.")
                          .arg(Q(s.vary))
                          .arg(static_cast<int>(solution.mode)));
    RangeEdit->setText(Q(s.range));
    savedColumns_ = s.columns;
    savedX_ = s.plotX;
    savedY_ = s.plotY;
    const QSignalBlocker x(LogX), y(LogY), st(Stacked);
    LogX->setChecked(s.logX);
    LogY->setChecked(s.logY);
    Stacked->setChecked(s.stacked);
    // The saved choices of the plot, not the ones on screen.
    XBox->clear();
    YList->clear();
    FillPlotChoices();
}

bool SeriesWindow::Run() {
    StopWorker();
    const Solution solution = solution_();
    ShowConstants(solution);
    mode_ = solution.mode;
    const std::string code = VariedCode();
    const auto field = FieldFromCode(code);
    const std::string range = RangeEdit->text().toStdString();
    auto plan = std::make_shared<SeriesPlan>();
    const std::optional<std::string> error =
        field ? PlanSeries(solution, {*field, range}, *plan)
        : code.starts_with(kAddedPrefix)
            ? PlanComponentSeries(solution, code.substr(kAddedPrefix.size()), range, *plan)
            : std::optional<std::string>("choose the field to vary");
    auto* status = static_cast<QLabel*>(statusLine_);
    if (error) {
        status->setText(Q(*error));
        return false;
    }
    status->setText(QString());
    std::vector<RecordColumn> columns = DefaultColumns(mode_);
    if (!savedColumns_.empty()) {
        columns.clear();
        for (const std::string& name : savedColumns_)
            if (const auto c = ColumnFromName(name))
                columns.push_back(*c);
    }
    // Columns of the added components only when there are any, as molvex-cli's table.
    std::vector<std::string> components;
    for (const ComponentAmount& a : solution.components.added)
        components.push_back(a.name);
    Model->Reset(code, columns, std::move(components));
    FillPlotChoices();
    Progress->setRange(0, static_cast<int>(plan->texts.size()));
    Progress->setValue(0);
    running_ = true;
    RunButton->setEnabled(false);
    CancelButton->setEnabled(true);

    const unsigned generation = ++generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    std::optional<ConstantSds> sds;
    if (bandSource_)
        sds = bandSource_();
    worker_ = std::jthread([this, plan, generation, sds, cancel = cancel_] {
        CalculationContext reuse;
        for (std::size_t i = 0; i < plan->texts.size() && !*cancel; ++i) {
            SeriesPoint point = RunSeriesPoint(*plan, i, &reuse);
            if (sds && point.result.status == OutcomeStatus::Ok)
                point.bands = SeriesPointBands(*plan, i, *sds);
            QMetaObject::invokeMethod(
                this,
                [this, generation, p = std::move(point)]() mutable {
                    PointArrived(generation, std::move(p));
                },
                Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            this, [this, generation] { RunEnded(generation); }, Qt::QueuedConnection);
    });
    return true;
}

void SeriesWindow::Cancel() {
    if (cancel_)
        *cancel_ = true;
}

void SeriesWindow::ClearRun() {
    StopWorker();
    ++generation_; // a point already on its way belongs to the old run
    running_ = false;
    RunButton->setEnabled(true);
    CancelButton->setEnabled(false);
    Model->Reset(std::string(), {});
    Progress->setValue(0);
    RedrawPlot();
}

void SeriesWindow::StopWorker() {
    Cancel();
    if (worker_.joinable())
        worker_.join();
}

void SeriesWindow::PointArrived(unsigned generation, SeriesPoint point) {
    if (generation != generation_)
        return;
    Model->Append(std::move(point));
    Progress->setValue(Model->rowCount());
    // Redrawing every point of a long run would cost more than the points themselves.
    if (Model->rowCount() % 200 == 0)
        RedrawPlot();
}

void SeriesWindow::RunEnded(unsigned generation) {
    if (generation != generation_)
        return;
    running_ = false;
    RunButton->setEnabled(true);
    CancelButton->setEnabled(false);
    std::size_t warned = 0;
    for (const SeriesPoint& p : Model->Points())
        warned += p.result.warnings.empty() ? 0 : 1;
    QString status;
    if (cancel_ && *cancel_)
        status = QStringLiteral("Cancelled after %1 points.").arg(Model->rowCount());
    if (warned > 0)
        status += (status.isEmpty() ? QString() : QStringLiteral(" ")) +
                  QStringLiteral(
                      "%1 of %2 points have warnings: the marked rows list them in their tooltips.")
                      .arg(warned)
                      .arg(Model->rowCount());
    static_cast<QLabel*>(statusLine_)->setText(status);
    RedrawPlot();
}

void SeriesWindow::FillPlotChoices() {
    const QSignalBlocker bx(XBox), by(YList);
    const QString x = XBox->currentIndex() > 0 ? XBox->currentData().toString() : Q(savedX_);
    std::vector<std::string> y = savedY_;
    if (YList->count() > 0) {
        // A saved choice of an added component's column waits until a run's table has it.
        std::vector<std::string> offered;
        y.clear();
        for (int i = 0; i < YList->count(); ++i) {
            offered.push_back(ColumnNameOf(YList->item(i)));
            if (YList->item(i)->checkState() == Qt::Checked)
                y.push_back(offered.back());
        }
        for (const std::string& name : savedY_)
            if (std::find(offered.begin(), offered.end(), name) == offered.end())
                y.push_back(name);
    }
    if (y.empty())
        for (const RecordColumn& c :
             Model->Columns().empty() ? DefaultColumns(mode_) : Model->Columns())
            if (c.name != "pCa" && c.name != "pMg")
                y.push_back(c.name);
    XBox->clear();
    YList->clear();
    XBox->addItem(QString::fromLatin1(kVaried));
    for (const RecordColumn& c : AllColumns()) {
        XBox->addItem(Q(ColumnCaption(c)), Q(c.name));
        auto* item = new QListWidgetItem(Q(ColumnCaption(c)), YList);
        item->setData(Qt::UserRole, Q(c.name));
        const bool on = std::find(y.begin(), y.end(), c.name) != y.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    for (const std::string& component : Model->Components())
        for (bool free : {false, true}) {
            const std::string name = ComponentColumnName(component, free);
            auto* item = new QListWidgetItem(
                Q(component) + (free ? QStringLiteral(" free") : QStringLiteral(" total")), YList);
            item->setData(Qt::UserRole, Q(name));
            const bool on = std::find(y.begin(), y.end(), name) != y.end();
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    // What is offered now is on the list; the rest still waits.
    std::erase_if(savedY_, [this](const std::string& name) {
        for (int i = 0; i < YList->count(); ++i)
            if (ColumnNameOf(YList->item(i)) == name)
                return true;
        return false;
    });
    const int at = XBox->findData(x);
    XBox->setCurrentIndex(at > 0 ? at : 0);
    // Wide enough for its longest caption ("pCa as typed (PCa)") beside its scroll bar.
    YList->setMinimumWidth(
        std::min(YList->maximumWidth(), YList->sizeHintForColumn(0) + 2 * YList->frameWidth() +
                                            YList->verticalScrollBar()->sizeHint().width()));
}

namespace {

bool IsConcentration(const PlotValue& v) {
    return !v.column || IsConcentrationColumn(*v.column);
}

std::string_view UnitOf(const PlotValue& v) {
    return v.column ? ColumnUnit(*v.column) : std::string_view("M");
}

std::string CaptionOf(const PlotValue& v) {
    if (v.column)
        return ColumnCaption(*v.column);
    std::string caption = v.component;
    caption += v.free ? " free" : " total";
    return caption;
}

// The value a point gives a curve, mol/l for a concentration; nothing for a point that did
// not calculate or lacks the component.
std::optional<long double> ValueAt(const SeriesPoint& p, const PlotValue& v) {
    if (p.result.status != OutcomeStatus::Ok)
        return std::nullopt;
    if (v.column)
        return ColumnValue(p.result.record, *v.column);
    for (const ComponentResult& c : p.components)
        if (c.name == v.component)
            return v.free ? c.free : c.total;
    return std::nullopt;
}

} // namespace

std::optional<PlotValue> SeriesWindow::PlotValueOf(const std::string& name) const {
    if (const auto column = ColumnFromName(name))
        return PlotValue{*column, {}, false};
    for (const std::string& component : Model->Components())
        for (bool free : {false, true})
            if (name == ComponentColumnName(component, free))
                return PlotValue{std::nullopt, component, free};
    return std::nullopt;
}

ScaleUnit SeriesWindow::PlotUnit(const std::vector<PlotValue>& values) const {
    std::vector<long double> found;
    for (const SeriesPoint& p : Model->Points())
        for (const PlotValue& v : values)
            if (IsConcentration(v))
                if (const auto y = ValueAt(p, v))
                    found.push_back(*y);
    return UnitForValues(found);
}

long double SeriesWindow::PlotFactor(const std::vector<PlotValue>& values) const {
    for (const PlotValue& v : values)
        if (!IsConcentration(v))
            return 1;
    return values.empty() ? 1 : ScaleFactor(PlotUnit(values));
}

std::optional<long double> SeriesWindow::XValue(const SeriesPoint& point) const {
    if (XBox->currentIndex() > 0) {
        const auto column = ColumnFromName(XBox->currentData().toString().toStdString());
        if (!column || point.result.status != OutcomeStatus::Ok)
            return std::nullopt;
        return ColumnValue(point.result.record, *column) * xFactor_;
    }
    return SeriesXValue(point.text, xLogarithmic_);
}

QString SeriesWindow::XTitle() const {
    if (XBox->currentIndex() > 0) {
        const auto column = ColumnFromName(XBox->currentData().toString().toStdString());
        return column ? YTitle({PlotValue{*column, {}, false}}) : XBox->currentText();
    }
    const QString code = Q(Model->VaryCode());
    const auto field = FieldFromCode(Model->VaryCode());
    if (!field)
        return code;
    switch (InfoOf(*field).kind) {
    case FieldKind::IonicStrength:
        return code + QStringLiteral(" (M)");
    case FieldKind::PH:
        return code;
    case FieldKind::PCa:
        return code + QStringLiteral(" (pCa)");
    case FieldKind::Concentration:
        break;
    }
    return code + (xLogarithmic_ ? QStringLiteral(" (p, -log10 M)") : QStringLiteral(" (mM)"));
}

QString SeriesWindow::YTitle(const std::vector<PlotValue>& values) const {
    if (values.empty())
        return {};
    const std::string_view unit = UnitOf(values.front());
    bool sameUnit = true;
    for (const PlotValue& v : values)
        sameUnit &= UnitOf(v) == unit;
    const QString scaled = Q(std::string(ScaleUnitName(PlotUnit(values))));
    auto named = [&](const PlotValue& v) {
        if (IsConcentration(v))
            return Q(CaptionOf(v)) + QStringLiteral(" (%1)").arg(scaled);
        const std::string_view u = UnitOf(v);
        return Q(CaptionOf(v)) +
               (u.empty() ? QString() : QStringLiteral(" (%1)").arg(Q(std::string(u))));
    };
    bool concentrations = true;
    for (const PlotValue& v : values)
        concentrations &= IsConcentration(v);
    if (values.size() > 1 && concentrations)
        return QStringLiteral("concentration (%1)").arg(scaled);
    if (values.size() > 1 && sameUnit && !unit.empty())
        return QStringLiteral("concentration (%1)").arg(Q(std::string(unit)));
    QStringList names;
    for (const PlotValue& v : values)
        names << named(v);
    return names.join(QStringLiteral(", "));
}

namespace {

QAbstractAxis* MakeAxis(bool log) {
    if (log) {
        auto* axis = new QLogValueAxis;
        axis->setLabelFormat(QStringLiteral("%.3g"));
        return axis;
    }
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.4g"));
    return axis;
}

// A value a log axis cannot show (0, below 0) or none at all is left out of the curve.
bool Plottable(double v, bool log) {
    return std::isfinite(v) && (!log || v > 0);
}

void AttachTo(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

void SeriesWindow::RedrawPlot() {
    // A new chart each time: a chart that removes its axes keeps their labels and titles
    // drawn, so every redraw on the old one would pile up the axes of the earlier ones.
    auto* chart = new QChart;
    QChart* old = PlotView->chart();
    PlotView->setChart(chart);
    delete old;

    std::vector<std::pair<QString, PlotValue>> ys;
    std::vector<PlotValue> yColumns;
    for (int i = 0; i < YList->count(); ++i)
        if (YList->item(i)->checkState() == Qt::Checked)
            if (const auto v = PlotValueOf(ColumnNameOf(YList->item(i)))) {
                ys.emplace_back(YList->item(i)->text(), *v);
                yColumns.push_back(*v);
            }
    // Concentrations in one unit of the report's choice, so the ticks read 0.5, 1, 1.5 mM.
    const long double yFactor = PlotFactor(yColumns);
    xFactor_ = 1;
    if (XBox->currentIndex() > 0)
        if (const auto c = ColumnFromName(XBox->currentData().toString().toStdString()))
            xFactor_ = PlotFactor({PlotValue{*c, {}, false}});
    ShowWholeNames(chart);
    std::vector<std::string> texts;
    for (const SeriesPoint& p : Model->Points())
        texts.push_back(p.text);
    xLogarithmic_ = EveryTextLogarithmic(texts);
    PlotAxes axes{MakeAxis(LogX->isChecked()), MakeAxis(LogY->isChecked())};
    axes.x->setTitleText(XTitle());
    axes.y->setTitleText(YTitle(yColumns));
    chart->addAxis(axes.x, Qt::AlignBottom);
    chart->addAxis(axes.y, Qt::AlignLeft);

    std::vector<QAreaSeries*> bands;
    if (Stacked->isChecked())
        AddStackedCurves(chart, axes, ys, yFactor);
    else
        for (std::size_t i = 0; i < ys.size(); ++i) {
            const auto& [name, column] = ys[i];
            QLineSeries* line = CurveOf(column, {}, yFactor, axes);
            line->setName(name);
            line->setColor(CurveColour(static_cast<int>(i)));
            AttachTo(chart, line, axes.x, axes.y);
            if (column.column)
                if (QAreaSeries* band = BandAround(*column.column, line->color(), yFactor))
                    bands.push_back(band);
        }
    // Added after every curve, so that the curves keep the colours they have without bands.
    for (QAreaSeries* band : bands) {
        AttachTo(chart, band, axes.x, axes.y);
        for (QLegendMarker* marker : chart->legend()->markers(band))
            marker->setVisible(false);
        axes.Extend(band->lowerSeries()->points());
        axes.Extend(band->upperSeries()->points());
    }
    axes.FitRanges(!LogY->isChecked());
    // Laid out now, not at the next turn of the event loop: an export or a grab that follows
    // at once, and the live plot of a run whose points keep the loop busy, show the axes.
    chart->layout()->activate();
}

void SeriesWindow::PlotAxes::Extend(const QList<QPointF>& points) {
    for (const QPointF& p : points) {
        minX = any ? std::min(minX, p.x()) : p.x();
        maxX = any ? std::max(maxX, p.x()) : p.x();
        minY = any ? std::min(minY, p.y()) : p.y();
        maxY = any ? std::max(maxY, p.y()) : p.y();
        any = true;
    }
}

void SeriesWindow::PlotAxes::FitRanges(bool fromZero) {
    if (!any)
        return;
    if (minX == maxX)
        maxX = minX + 1;
    if (minY == maxY)
        maxY = minY + (minY == 0 ? 1 : std::fabs(minY) * 0.1);
    if (fromZero)
        minY = std::min(0.0, minY);
    x->setRange(minX, maxX);
    y->setRange(minY, maxY);
    // Ticks at round numbers (4.5, 5, 5.5 rather than 4.5, 5.625, 6.75).
    for (QAbstractAxis* axis : {x, y})
        if (auto* linear = qobject_cast<QValueAxis*>(axis))
            linear->applyNiceNumbers();
}

QLineSeries* SeriesWindow::CurveOf(const PlotValue& value, const std::vector<QPointF>& below,
                                   long double yFactor, PlotAxes& axes) const {
    auto* line = new QLineSeries;
    std::size_t k = 0;
    for (const SeriesPoint& p : Model->Points()) {
        const auto x = XValue(p);
        const auto v = ValueAt(p, value);
        if (!x || !v)
            continue;
        double y = static_cast<double>(*v * yFactor);
        if (k < below.size())
            y += below[k].y();
        ++k;
        const double xv = static_cast<double>(*x);
        if (Plottable(xv, LogX->isChecked()) && Plottable(y, LogY->isChecked()))
            line->append(xv, y);
    }
    axes.Extend(line->points());
    return line;
}

void SeriesWindow::AddStackedCurves(QChart* chart, PlotAxes& axes,
                                    const std::vector<std::pair<QString, PlotValue>>& ys,
                                    long double yFactor) {
    // Each curve is the sum of its column and the curves below; the area between a curve and
    // the one below it is that column's share. Sums have no band of their own.
    std::vector<QPointF> below;
    QLineSeries* lower = nullptr;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const auto& [name, column] = ys[i];
        QLineSeries* line = CurveOf(column, below, yFactor, axes);
        auto* area = new QAreaSeries(line, lower);
        line->setParent(area); // an area series does not own its boundary lines
        area->setName(name);
        const QColor colour = CurveColour(static_cast<int>(i));
        area->setColor(colour);
        area->setBorderColor(colour.darker(130));
        AttachTo(chart, area, axes.x, axes.y);
        const QList<QPointF> points = line->points();
        auto* copy = new QLineSeries(area);
        copy->append(points);
        lower = copy;
        below.assign(points.begin(), points.end());
    }
}

QAreaSeries* SeriesWindow::BandAround(const RecordColumn& column, QColor color,
                                      long double yFactor) const {
    // The 95 % band of a curve, from the points that carry bands; null when none is wider
    // than its value.
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    bool wide = false;
    for (const SeriesPoint& p : Model->Points()) {
        const auto x = XValue(p);
        if (!x || p.result.status != OutcomeStatus::Ok || !p.bands)
            continue;
        const double xv = static_cast<double>(*x);
        double a =
            static_cast<double>(ColumnValue(PercentileRecord(*p.bands, 0), column) * yFactor);
        double b =
            static_cast<double>(ColumnValue(PercentileRecord(*p.bands, 1), column) * yFactor);
        if (a > b)
            std::swap(a, b); // pCa and pMg turn the order
        if (!Plottable(xv, LogX->isChecked()) || !Plottable(a, LogY->isChecked()) ||
            !Plottable(b, LogY->isChecked()))
            continue;
        lower->append(xv, a);
        upper->append(xv, b);
        wide |= b > a;
    }
    if (!wide) { // no band, or a given value: nothing to shade
        delete upper;
        delete lower;
        return nullptr;
    }
    auto* area = new QAreaSeries(upper, lower);
    upper->setParent(area); // an area series does not own its boundary lines
    lower->setParent(area);
    area->setName(QStringLiteral("95 % band"));
    color.setAlpha(70);
    area->setColor(color);
    area->setBorderColor(Qt::transparent);
    return area;
}

void SeriesWindow::ShowWholeNames(QChart* chart) {
    // On the right, one name a line: below the plot the legend cuts every name of a plot of
    // many curves to its first letters.
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true);
}

QImage SeriesWindow::PlotImage() {
    RedrawPlot();
    return PlotView->grab().toImage();
}

namespace {

bool Saved(const QString& path, const QByteArray& bytes, QString& error) {
    const auto failure = SaveBytes(path, bytes);
    if (failure)
        error = Q(failure->Describe());
    return !failure;
}

} // namespace

bool SeriesWindow::ExportTable(const QString& path, QString& error) const {
    const std::string text = Model->TableText(TableFormat::Csv);
    return Saved(path, QByteArray::fromStdString(text), error);
}

// The picture is made in memory and written as one file, as every save is.
bool SeriesWindow::ExportPlot(const QString& path, QString& error) {
    // The plot as it is on screen: every change has redrawn it and laid out its axes.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    QString what;
    if (suffix == QStringLiteral("png")) {
        made = PlotView->grab().save(&buffer, "PNG");
        what = QStringLiteral("the picture");
    } else if (suffix == QStringLiteral("svg")) {
        made = RenderPlotToSvg(buffer);
        what = QStringLiteral("the drawing");
    } else if (suffix == QStringLiteral("pdf")) {
        made = RenderPlotToPdf(buffer);
        what = QStringLiteral("the document");
    } else {
        error = QStringLiteral("%1: give a name ending in .png, .svg or .pdf").arg(path);
        return false;
    }
    if (!made) {
        error = QStringLiteral("%1 cannot be saved: %2 could not be made").arg(path, what);
        return false;
    }
    return Saved(path, bytes, error);
}

bool SeriesWindow::RenderPlotToSvg(QIODevice& device) {
    const QSize size = PlotView->size();
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("MOLVEX series"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    PlotView->render(&painter);
    return painter.end();
}

bool SeriesWindow::RenderPlotToPdf(QIODevice& device) {
    // A page of the plot's own size, as the SVG is: a figure to place in a document. At the
    // screen's resolution a pixel of the plot is one pixel of the page, and render() fits the
    // plot to the page by itself.
    const int dpi = PlotView->logicalDpiX();
    QPdfWriter pdf(&device);
    pdf.setTitle(QStringLiteral("MOLVEX series"));
    pdf.setResolution(dpi);
    const QSizeF points = QSizeF(PlotView->size()) * 72.0 / dpi;
    if (!pdf.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF())))
        return false;
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    PlotView->render(&painter);
    return painter.end();
}

void SeriesWindow::HeaderMenu(const QPoint& at) {
    const int section = Table->horizontalHeader()->logicalIndexAt(at);
    // A component's columns keep the mol/l of molvex-cli's table.
    if (section < 3 || static_cast<std::size_t>(section - 3) >= Model->Columns().size() ||
        !IsConcentrationColumn(Model->Columns()[static_cast<std::size_t>(section - 3)]))
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Unit as the report chooses it"),
                   [this, section] { Model->SetUnit(section, std::nullopt); });
    for (ScaleUnit unit : kScaleUnits)
        menu.addAction(QStringLiteral("In %1").arg(Q(std::string(ScaleUnitName(unit)))),
                       [this, section, unit] { Model->SetUnit(section, unit); });
    menu.exec(Table->horizontalHeader()->mapToGlobal(at));
}

void SeriesWindow::CopyRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : Table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    QGuiApplication::clipboard()->setText(Q(Model->TableText(TableFormat::Tsv, rows)));
}

void SeriesWindow::ExportTableClicked() {
    const QString path =
        WithSuffixOfFilter(QFileDialog::getSaveFileName(this, QStringLiteral("Export table"),
                                                        QString(), QStringLiteral("CSV (*.csv)")),
                           QStringLiteral("CSV (*.csv)"));
    QString error;
    if (!path.isEmpty() && !ExportTable(path, error))
        static_cast<QLabel*>(statusLine_)->setText(error);
}

void SeriesWindow::ExportPlotClicked() {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export plot"), QString(),
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"), &filter);
    path = WithSuffixOfFilter(path, filter);
    QString error;
    if (!path.isEmpty() && !ExportPlot(path, error))
        static_cast<QLabel*>(statusLine_)->setText(error);
}

} // namespace molvex
