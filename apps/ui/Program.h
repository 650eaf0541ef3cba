#pragma once
// The four windows of one run, created once in their fixed order over one session.

#include "panel/Session.h"
#include "ui/Bindf.h"
#include "ui/ComponentsWindow.h"
#include "ui/Disf.h"
#include "ui/DocumentMenu.h"
#include "ui/Info.h"
#include "ui/Mainf.h"
#include "ui/RecipeWindow.h"
#include "ui/SeriesWindow.h"

#include <memory>

class QSettings;

namespace molvex {

struct ProgramWindows {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
    // The solution as a document and its series.
    std::unique_ptr<SeriesWindow> Series;
    DocumentMenu* Documents = nullptr; // owned by Form1
    std::unique_ptr<RecipeWindow> Recipe;
    // The components beyond the built-in ones.
    std::unique_ptr<ComponentsWindow> Components;
};

// The main window (which starts the session), the About box, the display window and the
// binding-constants window, all hidden; then the Series window and the File menu. The session must
// outlive the windows. settings keeps the recent files (the program's own when null).
void CreateWindows(ProgramWindows& windows, Session& session, QSettings* settings = nullptr);

} // namespace molvex
