#pragma once
// The Series window: one field of the main window's solution varied over a range, the
// points as a table and a plot. Points are computed off the window's thread and arrive
// one by one; a run can be cancelled.

#include "constants/Uncertainty.h"
#include "document/SolutionDocument.h"
#include "series/ReadableTable.h"
#include "series/RecordColumns.h"
#include "series/ResultTable.h"
#include "series/Series.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

class QAbstractAxis;
class QAreaSeries;
class QLineSeries;
class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QIODevice;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

namespace molvex {

// The points of a run as rows: the text, the status, the message and the columns.
class SeriesTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    // `components`: the added components, two columns each after the record's (their total
    // and free concentration in mol/l, as molvex-cli's series table has them).
    void Reset(const std::string& varyCode, std::vector<RecordColumn> columns,
               std::vector<std::string> components = {});
    void Append(SeriesPoint point);
    // The unit a concentration column is shown in: the chosen one, or (nullopt) the one the
    // report would choose for its largest value.
    void SetUnit(int section, std::optional<ScaleUnit> unit);
    ScaleUnit UnitOf(int section) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::string& VaryCode() const { return varyCode_; }
    const std::vector<SeriesPoint>& Points() const { return points_; }
    const std::vector<RecordColumn>& Columns() const { return columns_; }
    const std::vector<std::string>& Components() const { return components_; }
    // The header and the given rows (every row when empty) as lines of the format.
    std::string TableText(TableFormat format, const std::vector<int>& rows = {}) const;

  private:
    std::string varyCode_;
    std::vector<RecordColumn> columns_;
    std::vector<std::string> components_;
    std::vector<SeriesPoint> points_;
    std::vector<std::optional<ScaleUnit>> chosenUnits_; // per column of values
    std::vector<long double> largest_;                  // per column: its largest magnitude
};

class SeriesWindow : public QWidget {
    Q_OBJECT

  public:
    // solution: the main window's solution (texts and constants) at the moment a run starts.
    explicit SeriesWindow(std::function<Solution()> solution, QWidget* parent = nullptr);
    ~SeriesWindow() override;

    void ShowAndRaise();
    // The main window's solution changed: the field list follows its mode, the constants
    // line its set.
    void SolutionChanged();

    // Asked at the start of each run: the sd of each constant when the plot shows a band
    // (95 %, first-order) around each curve, nullopt for none.
    void SetBandSource(std::function<std::optional<ConstantSds>()> source) {
        bandSource_ = std::move(source);
    }

    // The definition as a solution file keeps it, and back.
    SavedSeries Definition() const;
    void SetDefinition(const std::optional<SavedSeries>& saved);

    // Starts a run; false with the reason in the status line when it cannot.
    bool Run();
    void Cancel();
    bool IsRunning() const { return running_; }
    // Another document is on screen: the run of the old one stops and its points go.
    void ClearRun();

    bool ExportTable(const QString& path, QString& error) const;
    // PNG, SVG or PDF by the file's suffix.
    bool ExportPlot(const QString& path, QString& error);
    void CopyRows() const;
    // The plot drawn into an image of its size.
    QImage PlotImage();
    // The code of the field the Vary list has chosen ("PC"), and a choice by code.
    std::string VariedCode() const;
    bool SelectVaried(const std::string& code);

    QComboBox* FieldBox = nullptr;
    QLineEdit* RangeEdit = nullptr;
    QPushButton* RunButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* RecipeButton = nullptr; // the Recipe window connects it
    QLabel* ConstantsLabel = nullptr;    // the constants the next run computes under
    QProgressBar* Progress = nullptr;
    QTableView* Table = nullptr;
    QChartView* PlotView = nullptr;
    QComboBox* XBox = nullptr;
    QListWidget* YList = nullptr;
    QCheckBox* LogX = nullptr;
    QCheckBox* LogY = nullptr;
    QCheckBox* Stacked = nullptr;
    SeriesTableModel* Model = nullptr;

  signals:
    void DefinitionChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QLayout* BuildDefinitionRow();
    QWidget* BuildPlotPane(QWidget* parent);
    QLayout* BuildCommandRow();
    void FillFieldBox();
    void FillPlotChoices();
    void PointArrived(unsigned generation, SeriesPoint point);
    void RunEnded(unsigned generation);
    void StopWorker();
    void RedrawPlot();
    // The two axes of a plot and the extent of what is drawn on them.
    struct PlotAxes {
        QAbstractAxis* x = nullptr;
        QAbstractAxis* y = nullptr;
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool any = false;
        void Extend(const QList<QPointF>& points);
        // fromZero: a linear y axis starts at 0 (or below).
        void FitRanges(bool fromZero);
    };
    // The points of one column in the plot's unit (each raised by the curve below it when
    // stacked).
    QLineSeries* CurveOf(const RecordColumn& column, const std::vector<QPointF>& below,
                         long double yFactor, PlotAxes& axes) const;
    void AddStackedCurves(QChart* chart, PlotAxes& axes,
                          const std::vector<std::pair<QString, RecordColumn>>& ys,
                          long double yFactor);
    QAreaSeries* BandAround(const RecordColumn& column, QColor color, long double yFactor) const;
    std::optional<long double> XValue(const SeriesPoint& point) const;
    // The unit the plot shows concentration columns in, and the factor from mol/l to it (1
    // when a column is no concentration).
    ScaleUnit PlotUnit(const std::vector<RecordColumn>& columns) const;
    long double PlotFactor(const std::vector<RecordColumn>& columns) const;
    static void ShowWholeNames(QChart* chart);
    QString XTitle() const;
    QString YTitle(const std::vector<RecordColumn>& columns) const;
    void ExportTableClicked();
    void ExportPlotClicked();
    bool RenderPlotToSvg(QIODevice& device);
    bool RenderPlotToPdf(QIODevice& device);
    void VariedChosen();
    void HeaderMenu(const QPoint& at);

    void ShowConstants(const Solution& solution);

    std::function<Solution()> solution_;
    std::function<std::optional<ConstantSds>()> bandSource_;
    Mode mode_ = 1;
    std::optional<Mode> fieldBoxMode_;
    // The added components the box offers: each name, and whether its free concentration is
    // given (the item says total or free).
    std::vector<std::pair<std::string, bool>> fieldBoxComponents_;
    // Every text of the run's varied concentration is a p text: plotted by its exponent.
    bool xLogarithmic_ = false; // the mode whose inputs the field list holds
    long double xFactor_ = 1;   // a column on x: from mol/l to the plot's unit
    std::vector<std::string> savedY_;
    std::string savedX_;
    std::vector<std::string> savedColumns_;
    // The range the window proposed for the varied field; replaced when the field changes.
    std::string proposedRange_;
    std::string proposedFor_;
    QWidget* statusLine_ = nullptr;
    bool running_ = false;
    unsigned generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::jthread worker_;
};

} // namespace molvex
