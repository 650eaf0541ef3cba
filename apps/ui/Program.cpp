#include "ui/Program.h"

#include "panel/ConstantsAnalysis.h"
#include "recipe/CalculatedPanel.h"
#include "recipe/RecipeSheet.h"
#include "recipe/SheetHeading.h"

namespace molvex {

void CreateWindows(ProgramWindows& windows, Session& session, QSettings* settings) {
    windows.Form1 = std::make_unique<TForm1>(session);
    windows.AboutBox = std::make_unique<TAboutBox>();
    windows.Form2 = std::make_unique<TForm2>(session, windows.Form1.get());
    windows.Form3 = std::make_unique<TForm3>(windows.Form1.get());
    windows.Form1->AttachWindows(windows.AboutBox.get(), windows.Form2.get(), windows.Form3.get());
    TForm1* main = windows.Form1.get();
    windows.Series = std::make_unique<SeriesWindow>([main] { return SolutionOf(main->session()); });
    // The fields it offers are the inputs of the mode the main window shows.
    QObject::connect(main, &TForm1::PanelSynced, windows.Series.get(),
                     &SeriesWindow::SolutionChanged);
    // Sets > Bands beside results: the series plot shades each curve's band as well.
    TForm3* constants = windows.Form3.get();
    windows.Series->SetBandSource([main, constants]() -> std::optional<ConstantSds> {
        if (!constants->BandsShown())
            return std::nullopt;
        std::string error;
        return SdsInUse(main->session(), constants->SdText(), error);
    });
    windows.Documents = new DocumentMenu(*main, *windows.Series, settings);
    windows.Recipe = std::make_unique<RecipeWindow>(session);
    // Every printed sheet says which solution it is of.
    DocumentMenu* documents = windows.Documents;
    windows.Recipe->SetTitleSource([documents] { return documents->Title(); });
    windows.Form2->SetPrintHeading([main, documents] {
        const Session& s = main->session();
        SheetHeading heading;
        heading.title = documents->Title();
        heading.inputs = InputLines(s.panel);
        heading.calculated = PanelIsCalculated(s);
        heading.constants = ConstantsLine(s.constants);
        heading.warnings = main->LastWarnings();
        return SheetHeadingLines(heading);
    });
    AddRecipeCommand(*windows.Form1, *windows.Recipe);
    windows.Components = std::make_unique<ComponentsWindow>(session);
    ComponentsWindow* components = windows.Components.get();
    AddComponentsCommand(*windows.Form1, *components);
    main->SetCalculateGuard([components]() -> std::optional<QString> {
        if (const auto refused = components->RefusedAmount())
            return QStringLiteral("Other components: %1").arg(*refused);
        return std::nullopt;
    });
    // What the window sets is the solution's: the File menu sees a change, and a Calculate
    // or a replaced session is shown there.
    QObject::connect(components, &ComponentsWindow::Changed, main, &TForm1::SyncFields);
    QObject::connect(main, &TForm1::PanelSynced, components, &ComponentsWindow::RefreshResults);
    QObject::connect(main, &TForm1::SessionReplaced, components, &ComponentsWindow::FollowSession);
    QObject::connect(windows.Documents, &DocumentMenu::DocumentReplaced, components,
                     &ComponentsWindow::FollowSession);
    AddSeriesRecipeCommand(*windows.Series, *windows.Recipe);
    // Another document: no window keeps what it showed of the old one.
    QObject::connect(windows.Documents, &DocumentMenu::DocumentReplaced, windows.Series.get(),
                     &SeriesWindow::ClearRun);
    QObject::connect(windows.Documents, &DocumentMenu::DocumentReplaced, windows.Recipe.get(),
                     &RecipeWindow::ClearResults);
    QObject::connect(windows.Documents, &DocumentMenu::DocumentReplaced, windows.Form3.get(),
                     &TForm3::FollowSession);
    // Closing the main window ends the program: the windows it does not know close too, so
    // that none keeps the program running.
    QObject::connect(main, &TForm1::Closed, windows.Series.get(), &QWidget::close);
    QObject::connect(main, &TForm1::Closed, windows.Recipe.get(), &QWidget::close);
    QObject::connect(main, &TForm1::Closed, components, &QWidget::close);
}

} // namespace molvex
