#pragma once
// The four windows of one run, created once in their fixed order over one session.

#include "panel/Session.h"
#include "ui/Bindf.h"
#include "ui/Disf.h"
#include "ui/Info.h"
#include "ui/Mainf.h"

#include <memory>

namespace molvex {

struct ProgramWindows {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
};

// The main window (which starts the session), the About box, the display window and the
// binding-constants window, all hidden. The session must outlive the windows.
void CreateWindows(ProgramWindows& windows, Session& session);

} // namespace molvex
