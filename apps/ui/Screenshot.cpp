#include "ui/Screenshot.h"

#include "ui/Bindf.h"
#include "ui/SaveBytes.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QTextStream>

namespace molvex {

namespace {

// Lets the windows be laid out, exposed and painted.
void Settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool Save(QWidget& window, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!window.grab().save(&buffer, "PNG")) {
        QTextStream(stderr) << "screenshot: cannot make " << path << "\n";
        return false;
    }
    if (const auto failure = SaveBytes(path, bytes)) {
        QTextStream(stderr) << "screenshot: " << QString::fromStdString(failure->Describe())
                            << "\n";
        return false;
    }
    return true;
}

} // namespace

int TakeScreenshots(ProgramWindows& w, const QString& folder) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "screenshot: cannot create " << folder << "\n";
        return 1;
    }
    bool ok = true;
    w.Form1->show();
    Settle();
    ok &= Save(*w.Form1, dir, QStringLiteral("main-window.png"));

    w.Form1->Button1Click();
    Settle();
    ok &= Save(*w.Form2, dir, QStringLiteral("report.png"));

    w.Form1->BindingConst1Click(w.Form1->BindingConst1);
    Settle();
    ok &= Save(*w.Form3, dir, QStringLiteral("binding-constants.png"));

    // A pCa ladder in mode 3 at 5 mM MgATP and 10 mM EGTA, its totals plotted.
    w.Form1->RadioGroup1Click(2);
    SetFieldText(w.Form1->session().panel, Field::MT, "5");
    SetFieldText(w.Form1->session().panel, Field::EG, "10");
    w.Form1->SyncFields();
    w.Series->ShowAndRaise();
    SavedSeries ladder;
    ladder.vary = "PC";
    ladder.range = "9:4.5:0.25";
    ladder.plotY = {"TotalCa", "TotalMg"};
    w.Series->SetDefinition(ladder);
    w.Series->Run();
    QElapsedTimer running;
    running.start();
    while (w.Series->IsRunning() && running.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    Settle();
    ok &= Save(*w.Series, dir, QStringLiteral("series.png"));
    w.Series->close();

    w.Form1->Info1Click();
    Settle();
    ok &= Save(*w.AboutBox, dir, QStringLiteral("about.png"));
    w.AboutBox->accept();

    // The recipe of the mode-3 solution above at pCa 6, calculated as a user would first.
    SetFieldText(w.Form1->session().panel, Field::PC, "6");
    w.Form1->SyncFields();
    w.Form1->Button1Click();
    w.Recipe->ShowAndRaise();
    w.Recipe->MakeRecipeClick();
    Settle();
    ok &= Save(*w.Recipe, dir, QStringLiteral("recipe.png"));

    // A calculation that the plausibility checks warn about, in a widened window.
    w.Form1->Freshen1Click();
    SetFieldText(w.Form1->session().panel, Field::PH, "11.5");
    w.Form1->SyncFields();
    w.Form1->Button1Click();
    w.Form1->resize(w.Form1->minimumWidth() + 160, w.Form1->minimumHeight());
    w.Form1->ShowAndRaise();
    Settle();
    ok &= Save(*w.Form1, dir, QStringLiteral("warnings.png"));

    // The bands from the constants' uncertainty (sd 0.05 for each): beside the results of the
    // mode-3 solution at pCa 6, and around the totals of the ladder above.
    w.Form3->Bands1->setChecked(true);
    w.Form3->SdEdit->setText(QStringLiteral("0.05"));
    w.Form1->Freshen1Click();
    w.Form1->RadioGroup1Click(2);
    SetFieldText(w.Form1->session().panel, Field::MT, "5");
    SetFieldText(w.Form1->session().panel, Field::EG, "10");
    SetFieldText(w.Form1->session().panel, Field::PC, "6");
    w.Form1->SyncFields();
    w.Form1->Button1Click();
    w.Form1->ShowAndRaise();
    Settle();
    ok &= Save(*w.Form1, dir, QStringLiteral("bands.png"));
    w.Series->ShowAndRaise();
    w.Series->SetDefinition(ladder);
    w.Series->Run();
    running.restart();
    while (w.Series->IsRunning() && running.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    Settle();
    ok &= Save(*w.Series, dir, QStringLiteral("series-bands.png"));
    w.Series->close();

    // Mode 1 at its defaults with 0.1 mM Fura-2 and 0.5 mM Sr from the catalog, calculated.
    w.Form3->Bands1->setChecked(false);
    w.Form1->Freshen1Click();
    w.Components->ShowAndRaise();
    const std::pair<const char*, const char*> added[] = {{"Fura-2", "0.1"}, {"Sr", "0.5"}};
    for (int row = 0; row < 2; ++row) {
        w.Components->AddComponent(QString::fromLatin1(added[row].first));
        QLineEdit* amount = w.Components->AmountEdit(row);
        amount->setText(QString::fromLatin1(added[row].second));
        emit amount->textEdited(amount->text());
    }
    w.Form1->Button1Click();
    w.Components->ShowAndRaise();
    w.Components->CatalogTable->selectRow(0);
    Settle();
    ok &= Save(*w.Components, dir, QStringLiteral("components.png"));

    // That solution over total Ca: the Fura-2 left free and the Sr it frees, plotted from
    // the table's component columns.
    w.Series->ShowAndRaise();
    SavedSeries calcium;
    calcium.vary = "TC";
    calcium.range = "0:2:0.1";
    calcium.plotY = {"Fura-2_free_M", "Sr_free_M"};
    w.Series->SetDefinition(calcium);
    w.Series->Run();
    running.restart();
    while (w.Series->IsRunning() && running.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    Settle();
    ok &= Save(*w.Series, dir, QStringLiteral("series-components.png"));
    w.Series->close();
    return ok ? 0 : 1;
}

} // namespace molvex
