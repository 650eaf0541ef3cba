// The Series window offscreen: a run fills the table point by point off the window's
// thread, the plot is drawn, the exports read back, rows reach the clipboard.

#include "tests/ui/UiFixture.h"

#include "ui/FileNames.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QLogValueAxis>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QValueAxis>

#include <functional>

namespace molvex::test {
namespace {

class SeriesWindowTest : public ProgramFixture {
  protected:
    SeriesWindow& series() { return *w.Series; }
    void RunAndWait(const QString& field, const QString& range) {
        series().ShowAndRaise();
        ASSERT_TRUE(series().SelectVaried(field.toStdString()));
        series().RangeEdit->setText(range);
        ASSERT_TRUE(series().Run());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !series().IsRunning(); }, 20000));
    }
    static bool NotBlank(const QImage& image) {
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                if (image.pixel(x, y) != first)
                    return true;
        return false;
    }
    QString AxisTitle(Qt::Orientation orientation) {
        series().PlotImage();
        const auto axes = series().PlotView->chart()->axes(orientation);
        return axes.isEmpty() ? QString() : axes.first()->titleText();
    }
    QTemporaryDir dir;
};

// The Series window used to leave the main window's mode item behind when a mode was set
// through the handler (as the documentation pictures do before a run): the fields of mode
// 3 under the checked item of mode 1.
TEST_F(SeriesWindowTest, MainWindowKeepsItsModeItemAndTheFieldListFollowsIt) {
    series().ShowAndRaise();
    EXPECT_EQ(series().FieldBox->findData("PC"), -1) << "PC is no input in mode 1";
    w.Form1->RadioGroup1Click(2);
    EXPECT_EQ(w.Form1->RadioGroup1Items->checkedId(), 2);
    EXPECT_NE(series().FieldBox->findData("PC"), -1);
    RunAndWait("PC", "9,7");
    EXPECT_EQ(session.panel.mode, 3);
    EXPECT_EQ(w.Form1->RadioGroup1Items->checkedId(), 2);
    EXPECT_TRUE(Edit("PC")->isEnabled() && !Edit("PC")->isReadOnly());

    // Every other path that sets the panel's mode: a click, undo, an opened file, Freshen.
    ClickMode(5);
    EXPECT_EQ(w.Form1->RadioGroup1Items->checkedId(), 4);
    w.Form1->Undo1Click();
    EXPECT_EQ(session.panel.mode, 3);
    EXPECT_EQ(w.Form1->RadioGroup1Items->checkedId(), 2);
    const QString file = dir.filePath("m3.molvex");
    ASSERT_TRUE(w.Documents->SaveAs(file));
    w.Form1->Freshen1Click();
    EXPECT_EQ(w.Form1->RadioGroup1Items->checkedId(), 0);
    EXPECT_EQ(series().FieldBox->findData("PC"), -1);
    ASSERT_TRUE(w.Documents->Open(file));
    EXPECT_EQ(w.Form1->RadioGroup1Items->checkedId(), 2);
    // The table keeps the run's field when the main window's mode moves on.
    RunAndWait("PC", "9,7");
    ClickMode(1);
    EXPECT_EQ(series().Model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "PC");
    EXPECT_EQ(AxisTitle(Qt::Horizontal), "PC (pCa)");
}

// A mode change once put the first input of the new mode in place of a varied field it lacks
// and kept the range: a pCa range from 9 to 4.5 then ran as ionic strengths, and was saved.
TEST_F(SeriesWindowTest, AModeChangeKeepsTheVariedFieldOrClearsTheSeriesAndSaysSo) {
    ASSERT_TRUE(IsInputIn(Field::EG, 2) && IsInputIn(Field::EG, 3));
    ASSERT_FALSE(IsInputIn(Field::PC, 2));
    auto status = [this] { return series().findChild<QLabel*>("SeriesStatus")->text(); };
    ClickMode(3);
    series().ShowAndRaise();
    ASSERT_TRUE(series().SelectVaried("EG"));
    series().RangeEdit->setText("1,2");
    ClickMode(2);
    EXPECT_EQ(series().VariedCode(), "EG");
    EXPECT_EQ(series().RangeEdit->text(), "1,2");

    const std::pair<const char*, std::function<void()>> backToMode3[] = {
        {"a click", [this] { ClickMode(3); }},
        {"Ctrl+Z", [this] { w.Form1->Undo1Click(); }},
    };
    for (const auto& [how, back] : backToMode3) {
        ClickMode(3);
        ASSERT_TRUE(series().SelectVaried("PC"));
        series().RangeEdit->setText("9:4.5:0.5");
        ClickMode(2);
        EXPECT_EQ(series().VariedCode(), "") << how;
        EXPECT_EQ(series().RangeEdit->text(), "") << how;
        EXPECT_TRUE(status().startsWith("Mode 2 has no input PC: the series varying it is cleared"))
            << status().toStdString();
        back();
        ASSERT_EQ(session.panel.mode, 3) << how;
        EXPECT_EQ(series().VariedCode(), "") << how << ": no field comes back by itself";
        EXPECT_FALSE(series().Run()) << how;
    }
    // What is saved then is no series, and the file opens again.
    const QString file = dir.filePath("cleared.molvex");
    ASSERT_TRUE(w.Documents->SaveAs(file));
    ASSERT_TRUE(w.Documents->Open(file)) << messages.join("\n").toStdString();
    EXPECT_EQ(status(), "");
}

TEST_F(SeriesWindowTest, PointsThatWarnAreMarkedWithTheWarningsOfASingleCalculation) {
    RunAndWait("PH", "7,12.5");
    const SeriesTableModel& model = *series().Model;
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 4), Qt::ToolTipRole).toString().contains("Warning"));
    EXPECT_TRUE(model.data(model.index(1, 1), Qt::DecorationRole).isValid());
    Type("PH", "12.5");
    w.Form1->Button1Click();
    const QString tip = model.data(model.index(1, 4), Qt::ToolTipRole).toString();
    EXPECT_EQ(tip, w.Form1->StatusText());
    EXPECT_EQ(tip.count("Warning: "), 2);
    // The table's text is that of the documented columns, warnings or not.
    EXPECT_EQ(model.data(model.index(1, 2), Qt::DisplayRole).toString(), "");
    EXPECT_TRUE(series().findChild<QLabel*>("SeriesStatus")->text().startsWith("1 of 2 points"));
}

TEST_F(SeriesWindowTest, AxisTitlesNameTheQuantityAndItsUnit) {
    ClickMode(4);
    const struct {
        const char* field;
        const char* range;
        const char* x;
    } cases[] = {
        {"FC", "p8:p6:1", "FC (p, -log10 M)"},
        // Mixed texts are plotted in mM, the p text converted.
        {"FC", "0.0001,p6", "FC (mM)"},
        {"IO", "0.1,0.2", "IO (M)"},
        {"PH", "7,7.5", "PH"},
    };
    for (const auto& c : cases) {
        RunAndWait(c.field, c.range);
        EXPECT_EQ(AxisTitle(Qt::Horizontal), c.x) << c.range;
    }
    // The found concentrations in the unit the report gives the largest of them in.
    EXPECT_EQ(AxisTitle(Qt::Vertical), "concentration (\u00b5M)");
    // The mixed list: 1e-4 mM and p6 = 1e-3 mM, both on the mM axis.
    RunAndWait("FC", "0.0001,p6");
    series().LogX->setChecked(true);
    series().PlotImage();
    const auto* x = series().PlotView->chart()->axes(Qt::Horizontal).first();
    EXPECT_NEAR(static_cast<const QLogValueAxis*>(x)->max(), 1e-3, 1e-12);

    const int pca =
        series().YList->row(series().YList->findItems("pCa of free Ca++", Qt::MatchExactly)[0]);
    for (int i = 0; i < series().YList->count(); ++i)
        series().YList->item(i)->setCheckState(i == pca ? Qt::Checked : Qt::Unchecked);
    EXPECT_EQ(AxisTitle(Qt::Vertical), "pCa of free Ca++");
    series().XBox->setCurrentText("TotalCa");
    EXPECT_EQ(AxisTitle(Qt::Horizontal), "TotalCa (\u00b5M)");
}

// The table reads as the fields are typed: a unit per concentration column in its header,
// numbers rounded; a unit may be chosen per column; the exports keep every digit.
TEST_F(SeriesWindowTest, TableShowsUnitsAndRoundedNumbersAndExportsKeepEveryDigit) {
    ClickMode(3);
    Type("MT", "5");
    RunAndWait("PC", "9,7,4.5");
    SeriesTableModel& model = *series().Model;
    auto header = [&](int section) {
        return model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    auto cell = [&](int row, int section) {
        return model.data(model.index(row, section), Qt::DisplayRole).toString();
    };
    QStringList headers;
    for (int c = 3; c < model.columnCount(); ++c)
        headers << header(c);
    EXPECT_EQ(headers, (QStringList{"TotalMg (mM)", "TotalCa (mM)", "TotalATP (mM)",
                                    "TotalADP (mM)", "FreeCa (\u00b5M)", "pCa of free Ca++",
                                    "pMg of free Mg++", "MgATP (mM)", "CaATP (\u00b5M)"}));
    const int totalCa = headers.indexOf("TotalCa (mM)") + 3;
    const int pMg = headers.indexOf("pMg of free Mg++") + 3;
    // pMg of the given 1 mM free Mg++: 3.000, not 2.9999999999999996.
    EXPECT_EQ(cell(0, pMg), "3.000");
    const long double ca = model.Points()[2].result.record.TotalCa;
    EXPECT_EQ(cell(2, totalCa), QString::number(static_cast<double>(ca * 1000), 'f', 3));

    model.SetUnit(totalCa, ScaleUnit::uM);
    EXPECT_EQ(header(totalCa), "TotalCa (\u00b5M)");
    ASSERT_GE(ca, 1e-3L) << "four digits in \u00b5M, none after the point";
    EXPECT_EQ(cell(2, totalCa), QString::number(static_cast<double>(ca * 1e6), 'f', 0));
    // The tooltip and the export hold the number to the last digit.
    const QString full = QString::fromStdString(NumberCell(ca));
    EXPECT_EQ(model.data(model.index(2, totalCa), Qt::ToolTipRole).toString(), full + " M");
    QString error;
    const QString csv = dir.filePath("t.csv");
    ASSERT_TRUE(series().ExportTable(csv, error));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("," + full + ","));
    // A chosen unit stays with its column for the next run.
    RunAndWait("PC", "8,6");
    EXPECT_EQ(header(totalCa), "TotalCa (\u00b5M)");
}

// The Vary list names each field with its code and offers the mode's inputs only; a fresh
// series proposes a range of the field it varies, and a new field gets its own while the
// range is still the proposed one.
TEST_F(SeriesWindowTest, VaryListOffersTheModesInputsByNameAndProposesTheirRanges) {
    series().ShowAndRaise();
    QStringList offered;
    for (int i = 0; i < series().FieldBox->count(); ++i)
        offered << series().FieldBox->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Ionic Str. (IO)", "pH (PH)", "total Mg (TM)", "total Ca (TC)",
                                    "total ATP (TT)", "EGTA (EG)", "EDTA (ED)", "total ADP (TD)",
                                    "total PO4 (TP)"}));
    EXPECT_EQ(series().VariedCode(), "TC");
    EXPECT_EQ(series().RangeEdit->text(), "0:1:0.1");
    auto choose = [this](const char* code) {
        const int at = series().FieldBox->findData(QString::fromLatin1(code));
        ASSERT_GE(at, 0) << code;
        series().FieldBox->setCurrentIndex(at);
        emit series().FieldBox->activated(at);
    };
    choose("PH");
    EXPECT_EQ(series().RangeEdit->text(), "6.5:8:0.25");
    series().RangeEdit->setText("7,7.4");
    choose("IO");
    EXPECT_EQ(series().RangeEdit->text(), "7,7.4") << "a typed range is kept";
}

// Seven curves: each named whole in the legend, each in a colour of its own.
TEST_F(SeriesWindowTest, LegendShowsWholeNamesInColoursThatDoNotRepeat) {
    ClickMode(3);
    RunAndWait("PC", "9:5:1");
    const QStringList ys = {"TotalMg", "TotalCa", "TotalATP", "TotalADP",
                            "MgATP",   "CaATP",   "FreeATP"};
    for (int i = 0; i < series().YList->count(); ++i) {
        QListWidgetItem* item = series().YList->item(i);
        item->setCheckState(ys.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    series().resize(1100, 560);
    series().PlotImage();
    QChart* chart = series().PlotView->chart();
    QSet<QRgb> colours;
    for (QAbstractSeries* s : chart->series())
        colours << static_cast<QLineSeries*>(s)->color().rgb();
    EXPECT_EQ(colours.size(), ys.size());
    EXPECT_EQ(chart->legend()->alignment(), Qt::AlignRight);
    // Laid out on the right, the legend is as wide as its longest name.
    QApplication::processEvents();
    const QFontMetricsF metrics(chart->legend()->font());
    EXPECT_GE(chart->legend()->geometry().width(), metrics.horizontalAdvance("TotalATP"));
}

TEST(FileNames, TakeTheSuffixOfTheChosenKindWhenNoneIsTyped) {
    const struct {
        const char* typed;
        const char* filter;
        const char* saved;
    } cases[] = {
        {"/d/plot", "SVG drawing (*.svg)", "/d/plot.svg"},
        {"/d/plot.pdf", "SVG drawing (*.svg)", "/d/plot.pdf"},
        {"/d/set", "Constant sets (*.json)", "/d/set.json"},
        {"/d/stocks", "Stocks (*.json);;All files (*)", "/d/stocks.json"},
        {"", "CSV (*.csv)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithSuffixOfFilter(c.typed, c.filter), c.saved) << c.typed;
}

TEST_F(SeriesWindowTest, RunFillsTheTableWithThePointsOfHandTypedCalculations) {
    ClickMode(3);
    Type("MT", "5");
    RunAndWait("PC", "9:4.5:0.5");
    const SeriesTableModel& model = *series().Model;
    ASSERT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "PC");
    EXPECT_EQ(model.data(model.index(9, 0), Qt::DisplayRole).toString(), "4.5");
    EXPECT_EQ(model.data(model.index(9, 1), Qt::DisplayRole).toString(), "ok");

    // The last row is what typing PC=4.5 and pressing F9 gives.
    Type("PC", "4.5");
    w.Form1->Button1Click();
    ASSERT_TRUE(session.record.HasResults);
    EXPECT_EQ(model.Points().back().result.record.TotalCa, session.record.TotalCa);
    EXPECT_EQ(model.Points().back().result.report.back(), DisplayLines(session.display).back());
    EXPECT_EQ(series().Progress->value(), 10);
}

TEST_F(SeriesWindowTest, BadRangeIsRefusedAndRejectedPointsKeepTheirRows) {
    ClickMode(3);
    series().ShowAndRaise();
    ASSERT_TRUE(series().SelectVaried("PC"));
    series().RangeEdit->setText("9:4");
    EXPECT_FALSE(series().Run());
    EXPECT_TRUE(series().findChild<QLabel*>("SeriesStatus")->text().contains("FROM:TO:STEP"));

    RunAndWait("PC", "9,x,5");
    ASSERT_EQ(series().Model->rowCount(), 3);
    EXPECT_EQ(series().Model->data(series().Model->index(1, 1), Qt::DisplayRole), "rejected");
}

TEST_F(SeriesWindowTest, PlotIsDrawnLinearLogAndStackedAndExportsReadBack) {
    ClickMode(3);
    RunAndWait("PC", "9:4:0.5");
    const QImage linear = series().PlotImage();
    EXPECT_TRUE(NotBlank(linear));
    series().LogY->setChecked(true);
    series().Stacked->setChecked(true);
    EXPECT_TRUE(NotBlank(series().PlotImage()));
    EXPECT_NE(series().PlotImage(), linear);
    // Redrawing leaves only the plot's own axes drawn, not those of earlier drawings too.
    const auto drawn = series().PlotView->scene()->items().size();
    series().PlotImage();
    series().PlotImage();
    EXPECT_EQ(series().PlotView->scene()->items().size(), drawn);

    QString error;
    const QString csv = dir.filePath("table.csv");
    ASSERT_TRUE(series().ExportTable(csv, error)) << error.toStdString();
    QFile table(csv);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(table.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_TRUE(lines[0].startsWith("PC,status,message,TotalMg,"));
    EXPECT_TRUE(lines[11].startsWith("4,ok,,"));

    EXPECT_FALSE(series().ExportPlot(dir.filePath("plot.gif"), error));
    EXPECT_TRUE(error.contains(".png, .svg or .pdf"));
}

// An exported plot once held only its curves: it was drawn before the chart had laid out
// its axes, and the PDF was a blank page (the plot scaled twice, 28 times too large).
TEST_F(SeriesWindowTest, ExportedPlotsHoldTheAxesTheirTicksAndTheLegend) {
    ClickMode(3);
    RunAndWait("PC", "9:4:0.5");
    const QString png = dir.filePath("plot.png"), svg = dir.filePath("plot.svg"),
                  pdf = dir.filePath("plot.pdf");
    QString error;
    for (const QString& path : {png, svg, pdf})
        ASSERT_TRUE(series().ExportPlot(path, error)) << error.toStdString();

    // Every text the chart shows: the axis titles, each tick's label, each curve's name.
    QChart* chart = series().PlotView->chart();
    QStringList texts;
    for (QAbstractAxis* axis : chart->axes()) {
        texts << axis->titleText();
        const auto* value = qobject_cast<const QValueAxis*>(axis);
        ASSERT_NE(value, nullptr);
        const QByteArray format = value->labelFormat().toLatin1();
        for (int i = 0; i < value->tickCount(); ++i)
            texts << QString::asprintf(format.constData(),
                                       value->min() + i * (value->max() - value->min()) /
                                                          (value->tickCount() - 1));
    }
    for (const QAbstractSeries* s : chart->series())
        texts << s->name();
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QString svgText = QString::fromUtf8(svgFile.readAll());
    for (const QString& text : texts)
        EXPECT_TRUE(svgText.contains(QStringLiteral(">%1</text>").arg(text))) << text.toStdString();

    // The picture and the PDF page (rendered back) hold ink beside the plot area, where the
    // tick labels and titles of both axes are.
    const QRectF area =
        series().PlotView->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect();
    auto inkBesideAxes = [&](const QImage& image) {
        const double scale = image.width() / double(series().PlotView->width());
        auto inked = [&](QRectF band) {
            const QRect r = QRectF(band.topLeft() * scale, band.size() * scale).toRect();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128)
                        return true;
            return false;
        };
        const QRectF below(area.left(), area.bottom() + 2, area.width(), 36);
        const QRectF left(area.left() - 60, area.top(), 58, area.height());
        return inked(below) && inked(left);
    };
    EXPECT_TRUE(inkBesideAxes(QImage(png)));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                    QStringLiteral("-singlefile"), pdf, dir.filePath("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished(20000) && pdftoppm.exitCode() == 0)
        << pdftoppm.readAllStandardError().toStdString();
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(inkBesideAxes(page));
}

// With Sets > Bands beside results, each plotted curve of a found value gets a shaded 95 %
// band of its own points, below and above the curve, kept out of the legend; a given value
// (free Mg++ in mode 3) has none, and without the option no curve has one.
TEST_F(SeriesWindowTest, BandsShadeEachCurveOfAFoundValueWhenTheOptionIsOn) {
    auto plot = [this](const QStringList& ys) {
        for (int i = 0; i < series().YList->count(); ++i) {
            QListWidgetItem* item = series().YList->item(i);
            item->setCheckState(ys.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
        series().PlotImage();
        std::vector<QAreaSeries*> areas;
        for (QAbstractSeries* s : series().PlotView->chart()->series())
            if (auto* area = qobject_cast<QAreaSeries*>(s))
                areas.push_back(area);
        return areas;
    };
    const QStringList ys = {"TotalMg", "TotalCa", "FreeMg"};
    ClickMode(3);
    RunAndWait("PC", "9:4.25:0.25");
    ASSERT_EQ(series().Model->rowCount(), 20);
    EXPECT_TRUE(plot(ys).empty()) << "off by default";

    w.Form3->Bands1->setChecked(true);
    w.Form3->SdEdit->setText(QStringLiteral("0.05"));
    RunAndWait("PC", "9:4.25:0.25");
    const std::vector<QAreaSeries*> areas = plot(ys);
    ASSERT_EQ(areas.size(), 2u) << "total Mg and total Ca; free Mg++ is given";
    QChart* chart = series().PlotView->chart();
    for (QAreaSeries* area : areas) {
        const QList<QPointF> upper = area->upperSeries()->points();
        const QList<QPointF> lower = area->lowerSeries()->points();
        ASSERT_EQ(upper.size(), 20);
        ASSERT_EQ(lower.size(), 20);
        bool wide = false;
        for (int i = 0; i < upper.size(); ++i) {
            EXPECT_EQ(upper[i].x(), lower[i].x());
            EXPECT_GE(upper[i].y(), lower[i].y());
            wide |= upper[i].y() > lower[i].y();
        }
        EXPECT_TRUE(wide);
        for (const QLegendMarker* marker : chart->legend()->markers(area))
            EXPECT_FALSE(marker->isVisible());
    }
    // Each curve of a found value lies inside its band.
    for (QAbstractSeries* s : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(s); line && line->name() != "FreeMg") {
            const QPointF p = line->at(10);
            const bool inside = std::any_of(areas.begin(), areas.end(), [&](QAreaSeries* a) {
                return a->lowerSeries()->at(10).y() <= p.y() &&
                       p.y() <= a->upperSeries()->at(10).y();
            });
            EXPECT_TRUE(inside) << line->name().toStdString();
        }
}

TEST_F(SeriesWindowTest, CopiedRowsPasteAsTabSeparatedText) {
    ClickMode(3);
    RunAndWait("PC", "7,6,5");
    series().Table->selectRow(1);
    series().CopyRows();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("PC\tstatus\tmessage\t"));
    EXPECT_TRUE(lines[1].startsWith("6\tok\t\t"));
}

TEST_F(SeriesWindowTest, LongRunCanBeCancelledWithoutFreezingTheWindow) {
    // Mode 1 with total Ca = total EGTA is the slow case: near 100 000 points take many
    // seconds even on a fast machine, so the cancel always comes before the end.
    Type("TM", "0");
    Type("TT", "0");
    series().ShowAndRaise();
    ASSERT_TRUE(series().SelectVaried("TC"));
    series().RangeEdit->setText("1.5:2.49:0.00001");
    ASSERT_TRUE(series().Run());
    // The window's thread goes on: events are handled while points arrive. The waits end as
    // soon as their condition holds; they are long only for a machine under heavy load.
    ASSERT_TRUE(QTest::qWaitFor([this] { return series().Model->rowCount() > 0; }, 60000));
    series().CancelButton->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !series().IsRunning(); }, 60000));
    EXPECT_LT(series().Model->rowCount(), 99001);
    EXPECT_TRUE(series().findChild<QLabel*>("SeriesStatus")->text().startsWith("Cancelled"));
}

TEST_F(SeriesWindowTest, DefinitionTravelsInTheSolutionFile) {
    ClickMode(3);
    series().ShowAndRaise();
    ASSERT_TRUE(series().SelectVaried("FM"));
    series().RangeEdit->setText("p3:p2:0.5");
    series().LogX->setChecked(true);
    const QString file = dir.filePath("s.molvex");
    ASSERT_TRUE(w.Documents->SaveAs(file));
    // A choice of the plot is part of the definition: the title shows the change at once.
    EXPECT_FALSE(w.Form1->isWindowModified());
    QListWidgetItem* item = series().YList->item(0);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    EXPECT_TRUE(w.Form1->isWindowModified());
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    EXPECT_FALSE(w.Form1->isWindowModified());
    series().XBox->setCurrentText("TotalCa");
    EXPECT_TRUE(w.Form1->isWindowModified());
    series().XBox->setCurrentIndex(0);
    w.Documents->New();
    // A fresh series of mode 1 proposes the total Ca around its text, 0.5 mM.
    EXPECT_EQ(series().VariedCode(), "TC");
    EXPECT_EQ(series().RangeEdit->text(), "0:1:0.1");
    ASSERT_TRUE(w.Documents->Open(file));
    EXPECT_EQ(series().VariedCode(), "FM");
    EXPECT_EQ(series().RangeEdit->text(), "p3:p2:0.5");
    EXPECT_TRUE(series().LogX->isChecked());
}

} // namespace
} // namespace molvex::test
