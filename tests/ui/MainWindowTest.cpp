// The main window through its widgets: the panel at start, mode changes, typing, the
// Calculate, Results and Freshen commands, rejected fields and calculation faults.

#include "UiFixture.h"

#include "panel/ModeCaptions.h"
#include "ui/HelpWindow.h"
#include "ui/Info.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace molvex::test {
namespace {

using MainWindow = ProgramFixture;

// What one field of the panel shows.
struct FieldLook {
    const char* code;
    const char* text;
    bool enabled;
    bool readOnly;
    QPalette::ColorRole background;
};

void ExpectLooks(const ProgramFixture& f, std::initializer_list<FieldLook> looks) {
    for (const FieldLook& look : looks) {
        QLineEdit* edit = f.w.Form1->findChild<QLineEdit*>(QString::fromLatin1(look.code));
        ASSERT_NE(edit, nullptr) << look.code;
        EXPECT_EQ(edit->text(), QString::fromLatin1(look.text)) << look.code;
        EXPECT_EQ(edit->isEnabled(), look.enabled) << look.code;
        EXPECT_EQ(edit->isReadOnly(), look.readOnly) << look.code;
        EXPECT_EQ(edit->palette().color(QPalette::Base),
                  QApplication::palette().color(look.background))
            << look.code;
    }
}

constexpr QPalette::ColorRole kInput = QPalette::Base;
constexpr QPalette::ColorRole kBlank = QPalette::Button;

TEST_F(MainWindow, StartsInModeOneWithItsDefaultsAndOnlyItselfShown) {
    EXPECT_TRUE(w.Form1->RadioGroup1Items->button(0)->isChecked());
    ExpectLooks(*this, {
                           {"IO", "0.200", true, false, kInput},
                           {"PH", "8.000", true, false, kInput},
                           {"EG", "2.000", true, false, kInput},
                           {"ED", "    0", true, false, kInput},
                           {"TM", "2.200", true, false, kInput},
                           {"TC", "0.500", true, false, kInput},
                           {"TT", "0.220", true, false, kInput},
                           {"TD", "    0", true, false, kInput},
                           {"TP", "    0", true, false, kInput},
                           {"MT", "", false, true, kBlank},
                           {"MD", "", false, true, kBlank},
                           {"FM", "", false, true, kBlank},
                           {"CT", "", false, true, kBlank},
                           {"CD", "", false, true, kBlank},
                           {"PC", "", false, true, kBlank},
                           {"FC", "", false, true, kBlank},
                       });
    EXPECT_TRUE(w.Form1->isVisible());
    EXPECT_FALSE(w.Form2->isVisible());
    EXPECT_FALSE(w.Form3->isVisible());
    EXPECT_FALSE(w.AboutBox->isVisible());
}

TEST_F(MainWindow, HasTheCaptionsOfItsDesign) {
    EXPECT_EQ(w.Form1->windowTitle(), "MOLVEX(Beta version)");
    EXPECT_EQ(w.Form2->windowTitle(), "MOLVEX(Display)");
    EXPECT_EQ(w.Form3->windowTitle(), "MOLVEX(Binding Constants)");
    EXPECT_EQ(w.AboutBox->windowTitle(), "About");
    // The windows added since name themselves as the others do.
    EXPECT_EQ(w.Series->windowTitle(), "MOLVEX(Series)");
    EXPECT_EQ(w.Recipe->windowTitle(), "MOLVEX(Recipe)");
    w.Form1->Help1->trigger();
    ASSERT_NE(w.Form1->Help(), nullptr);
    EXPECT_EQ(w.Form1->Help()->windowTitle(), "MOLVEX(Help)");
    EXPECT_EQ(w.Form1->RadioGroup1->title(), "Select mode");
    EXPECT_EQ(w.Form1->GroupBox1->title(), "Edit values");
    EXPECT_EQ(w.Form1->Button1->text(), "Calculate");
    EXPECT_EQ(w.Form1->Button2->text(), "Help");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.Form1->RadioGroup1Items->button(i)->text().toStdString(), kModeCaptions[i]);
    // Every field has its name label beside it.
    for (const FieldInfo& info : kFields) {
        bool labelled = false;
        for (QLabel* label : w.Form1->findChildren<QLabel*>())
            labelled |= label->buddy() == Edit(info.code.data()) &&
                        label->text().toStdString() == info.name;
        EXPECT_TRUE(labelled) << info.code;
    }
}

TEST_F(MainWindow, MenuBarHoldsTheCommandsInOrderWithTheirShortcuts) {
    QList<QAction*> actions = w.Form1->menuBar()->actions();
    const std::pair<const char*, const char*> expected[] = {
        {"&About", ""},   {"&Calculate", "F9"},   {"&Results", "F5"},
        {"&Freshen", ""}, {"&BindingConst.", ""}, {"e&Xit", ""},
        {"&Help", "F1"},  {"Reci&pe", ""},        {"&Other components", ""},
    };
    // The File menu comes before them.
    ASSERT_EQ(actions.size(), 10);
    ASSERT_TRUE(actions[0]->menu() != nullptr);
    EXPECT_EQ(actions[0]->text(), "Fi&le");
    actions.removeFirst();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(actions[i]->text(), expected[i].first);
        EXPECT_EQ(actions[i]->shortcut().toString(), expected[i].second);
        EXPECT_TRUE(actions[i]->menu() == nullptr) << "no submenus";
    }
}

TEST_F(MainWindow, ModeChangeBeforeAnyResultsLoadsThatModesDefaults) {
    ClickMode(4);
    ExpectLooks(*this, {
                           {"FC", "0.100", true, false, kInput},
                           // PC follows FC: enabled, read-only, still in the blank colour.
                           {"PC", "4.000", true, true, kBlank},
                           {"TM", "    0", true, false, kInput},
                           {"TC", "", false, true, kBlank},
                       });
    EXPECT_EQ(w.Form1->LastFocusRequest(), Field::IO);
    EXPECT_TRUE(HasFocus(w.Form1.get(), Edit("IO")));

    Type("TD", "7");
    ClickMode(7);
    ExpectLooks(*this, {
                           {"IO", "0.100", true, false, kInput},
                           {"PH", "8.200", true, false, kInput},
                           {"FC", "1.000", true, false, kInput},
                           {"PC", "3.000", true, true, kBlank},
                           {"TD", "    0", true, false, kInput},
                           {"TP", "    0", true, false, kInput},
                       });
}

TEST_F(MainWindow, ModeChangeAfterACalculationKeepsTheResults) {
    ClickMode(2);
    PressF9();
    ASSERT_EQ(ReportsShown(), 1);
    Activate(w.Form1.get());
    ClickMode(1);
    // Total Mg and total ATP are what mode 2 calculated, not the mode-1 defaults.
    EXPECT_NE(Edit("TM")->text(), "2.200");
    EXPECT_NE(Edit("TT")->text(), "0.220");
    EXPECT_EQ(Edit("TM")->text().toStdString(), session.panel[Field::TM].text);
    EXPECT_GT(session.panel.value(Field::TM), 0.0022L);
    EXPECT_TRUE(Edit("TM")->isEnabled());
}

// An item index that stands for no mode (none of the seven buttons) changes nothing.
TEST_F(MainWindow, AnIndexBeyondTheSevenItemsSelectsNoMode) {
    ClickMode(3);
    for (int index : {-1, 7, 255}) {
        w.Form1->RadioGroup1Click(index);
        EXPECT_EQ(session.panel.mode, 3) << index;
        EXPECT_TRUE(w.Form1->RadioGroup1Items->button(2)->isChecked()) << index;
    }
}

TEST_F(MainWindow, TypedTextIsLostOnAModeChange) {
    Type("TM", "5");
    ClickMode(1);
    EXPECT_EQ(Edit("TM")->text(), "2.200");
}

struct FcTyping {
    const char* typed;
    const char* pcShows;
};

void PrintTo(const FcTyping& c, std::ostream* os) {
    *os << "FC=\"" << c.typed << '"';
}

class FreeCaTyping : public ProgramFixture, public testing::WithParamInterface<FcTyping> {};

TEST_P(FreeCaTyping, KeepsThePCaFieldShowingItsPCa) {
    ClickMode(4); // FC 0.1 mM, so PC starts at 4.000
    Type("FC", QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(Edit("FC")->text(), GetParam().typed);
    EXPECT_EQ(Edit("PC")->text(), GetParam().pcShows);
    EXPECT_TRUE(Edit("PC")->isEnabled());
    EXPECT_TRUE(Edit("PC")->isReadOnly());
}

INSTANTIATE_TEST_SUITE_P(Texts, FreeCaTyping,
                         testing::Values(FcTyping{"p6", "6.000"}, FcTyping{"0.001", "6.000"},
                                         FcTyping{"1", "3.000"}, FcTyping{"0", "4.000"},
                                         FcTyping{"-1", "4.000"}, FcTyping{"abc", "4.000"}));

TEST_F(MainWindow, F9AppendsOneReportShowsTheDisplayAndKeepsTheTypedFields) {
    Type("TM", "p3");
    PressF9();
    EXPECT_TRUE(w.Form2->isVisible());
    EXPECT_EQ(ReportsShown(), 1);
    EXPECT_EQ(DisplayedText(), WithLineBreaks(session.display.text));
    EXPECT_TRUE(DisplayedText().startsWith("Z = 0.200 M  pH = 8.00  total EGTA =   2.000 mM\n"));
    // p3 is 10^-3 M, the same as 1 mM.
    EXPECT_TRUE(DisplayedText().contains("total Mg  =1000.000 uM\t"));
    EXPECT_EQ(Edit("TM")->text(), "p3");
    EXPECT_TRUE(messages.isEmpty());

    // The button and the menu item run the same command.
    Activate(w.Form1.get());
    QTest::mouseClick(w.Form1->Button1, Qt::LeftButton);
    w.Form1->Calculate1->trigger();
    EXPECT_EQ(ReportsShown(), 3);
}

TEST_F(MainWindow, ResultsTwiceAfterOneCalculationShowsThreeCopies) {
    PressF9();
    const QString one = DisplayedText();
    w.Form2->hide();
    Activate(w.Form1.get());
    PressF5();
    EXPECT_TRUE(w.Form2->isVisible());
    Activate(w.Form1.get());
    w.Form1->Results1->trigger();
    EXPECT_EQ(DisplayedText(), one + one + one);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindow, ResultsBeforeAnyCalculationSaysThereAreNone) {
    PressF5();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "\r\nThere is no results.\r\n");
    EXPECT_FALSE(w.Form2->isVisible());
    EXPECT_TRUE(DisplayedText().isEmpty());
}

TEST_F(MainWindow, FreshenRestoresModeOneDefaultsAndEmptiesTheDisplay) {
    Type("TD", "1.5");
    PressF9();
    ASSERT_EQ(ReportsShown(), 1);
    Activate(w.Form1.get());
    ClickMode(3);
    w.Form1->Freshen1->trigger();

    EXPECT_TRUE(w.Form1->RadioGroup1Items->button(0)->isChecked());
    EXPECT_EQ(session.panel.mode, 1);
    ExpectLooks(*this, {
                           {"IO", "0.200", true, false, kInput},
                           {"TM", "2.200", true, false, kInput},
                           // Modes 1 to 6 leave total ADP as it was.
                           {"TD", "1.500", true, false, kInput},
                           {"PC", "", false, true, kBlank},
                       });
    EXPECT_TRUE(DisplayedText().isEmpty());
    EXPECT_TRUE(w.Form2->isVisible()) << "Freshen neither shows nor hides the display";
    EXPECT_EQ(w.Form1->LastFocusRequest(), Field::IO);
    EXPECT_TRUE(HasFocus(w.Form1.get(), Edit("IO")));
    PressF5();
    EXPECT_EQ(messages, QStringList{"\r\nThere is no results.\r\n"});
}

struct Rejection {
    Mode mode;
    const char* code;
    const char* typed;
    const char* name;
    const char* fix; // a text the field accepts
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Rejection& c, std::ostream* os) {
    *os << "mode " << int(c.mode) << ' ' << c.code << "=\"" << c.typed << '"';
}

class RejectedField : public ProgramFixture, public testing::WithParamInterface<Rejection> {};

TEST_P(RejectedField, TakesTheFocusAndIsNamedOnTheStatusLine) {
    const Rejection& r = GetParam();
    PressF9(); // a report to show that a rejected calculation leaves it alone
    Activate(w.Form1.get());
    ClickMode(r.mode);
    const PanelValues before = session.panel.values;
    Type(r.code, QString::fromLatin1(r.typed));
    PressF9();

    EXPECT_EQ(w.Form1->LastFocusRequest(), FieldFromCode(r.code));
    EXPECT_TRUE(HasFocus(w.Form1.get(), Edit(r.code)));
    const QString status = w.Form1->StatusText();
    EXPECT_TRUE(status.contains(QString::fromLatin1(r.name))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("cannot read %1=\"%2\"").arg(r.code, r.typed)))
        << status.toStdString();
    EXPECT_EQ(ReportsShown(), 1);
    EXPECT_EQ(session.panel.values, before);
    EXPECT_TRUE(messages.isEmpty());

    // The next calculation that completes clears the status line.
    Type(r.code, QString::fromLatin1(r.fix));
    PressF9();
    EXPECT_EQ(ReportsShown(), 2);
    EXPECT_TRUE(w.Form1->StatusText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fields, RejectedField,
                         testing::Values(Rejection{1, "IO", "-0.1", "Ionic Str.", "0.1"},
                                         Rejection{1, "PH", "x", "pH", "7.5"},
                                         Rejection{1, "TM", "2,5", "total Mg", "p3"},
                                         Rejection{1, "TT", "P3", "total ATP", "p3"},
                                         Rejection{1, "EG", " p3", "EGTA", "p3"},
                                         Rejection{1, "TP", "3 4", "total PO4", "3"},
                                         Rejection{2, "FM", "-1", "free Mg++", "1"},
                                         Rejection{3, "PC", "", "pCa", "7"},
                                         Rejection{7, "FC", "p-1", "free Ca++", "p6"}),
                         [](const testing::TestParamInfo<Rejection>& info) {
                             return "Mode" + std::to_string(info.param.mode) + "_" +
                                    info.param.code;
                         });

// The rejected field stands out until it is typed in; a comma decimal is named with the text
// that would be read; blanks after a number are dropped as those before it are skipped.
TEST_F(MainWindow, RejectedFieldIsHighlightedAndACommaDecimalIsNamed) {
    const QColor normal = Edit("TM")->palette().color(QPalette::Base);
    Type("TM", "2,5");
    PressF9();
    const QString status = w.Form1->StatusText();
    EXPECT_TRUE(status.contains("cannot read TM=\"2,5\": give mM, or p and the negative log10"))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith("use a point: 2.5")) << status.toStdString();
    EXPECT_NE(Edit("TM")->palette().color(QPalette::Base), normal);
    EXPECT_EQ(Edit("TC")->palette().color(QPalette::Base), normal);
    Type("TM", "2.5");
    EXPECT_EQ(Edit("TM")->palette().color(QPalette::Base), normal);

    // A comma that no point mends is not given a fix.
    Type("TM", "2,5,1");
    PressF9();
    EXPECT_FALSE(w.Form1->StatusText().contains("use a point"))
        << w.Form1->StatusText().toStdString();

    for (const char* text : {" 2.5", "2.5 ", " 2.5  "}) {
        Type("TM", QString::fromLatin1(text));
        PressF9();
        EXPECT_TRUE(w.Form1->StatusText().isEmpty()) << text << w.Form1->StatusText().toStdString();
        EXPECT_EQ(session.record.TotalMg, 0.0025L) << text;
    }
    EXPECT_EQ(Edit("TM")->text(), " 2.5") << "only the blanks after the number are dropped";
}

// Every field says what it is, its unit and how a p value is typed.
TEST_F(MainWindow, EveryFieldHasATooltipWithItsUnitAndTheTypingOfAPValue) {
    for (const FieldInfo& info : kFields) {
        const QString tip = Edit(std::string(info.code).c_str())->toolTip();
        EXPECT_TRUE(tip.contains(QString::fromLatin1(info.code.data(), info.code.size())))
            << info.code;
        const char* unit = info.kind == FieldKind::Concentration   ? "p3 is 1 mM"
                           : info.kind == FieldKind::IonicStrength ? "in M"
                           : info.kind == FieldKind::PCa           ? "-log10 of the free Ca++"
                                                                   : "pH";
        EXPECT_TRUE(tip.contains(QString::fromLatin1(unit))) << info.code << tip.toStdString();
    }
}

TEST_F(MainWindow, BadIonicStrengthAndPHFocusThePHAndNameTheIonicStrength) {
    Type("IO", "-0.1");
    Type("PH", "x");
    PressF9();
    EXPECT_TRUE(HasFocus(w.Form1.get(), Edit("PH")));
    EXPECT_TRUE(w.Form1->StatusText().contains("(IO)"));
}

TEST_F(MainWindow, FaultShowsItsCauseAndChangesNothing) {
    PressF9();
    Activate(w.Form1.get());
    ClickMode(2);
    Type("FM", "0");
    const PanelValues values = session.panel.values;
    const QString shown = DisplayedText();
    w.Form2->hide();
    PressF9();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("free Mg++ must be greater than 0 in mode 2"))
        << messages[0].toStdString();
    EXPECT_FALSE(w.Form2->isVisible());
    EXPECT_EQ(DisplayedText(), shown);
    EXPECT_EQ(session.panel.values, values);
    EXPECT_TRUE(session.record.HasResults);
    EXPECT_EQ(Edit("FM")->text(), "0");
    EXPECT_TRUE(w.Form1->StatusText().isEmpty());
}

TEST_F(MainWindow, HelpOpensTheManualAtItsFirstTopic) {
    QTest::keyClick(w.Form1.get(), Qt::Key_F1);
    HelpWindow* help = w.Form1->Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser->source().fragment(), "topic1");
    const QString manual = help->Browser->toPlainText();
    for (std::string_view caption : kModeCaptions)
        EXPECT_TRUE(manual.contains(QString::fromUtf8(caption.data(), caption.size()))) << caption;
    for (const FieldInfo& info : kFields)
        EXPECT_TRUE(manual.contains(QString::fromUtf8(info.name.data(), info.name.size())))
            << info.name;
    EXPECT_TRUE(manual.contains("p3"));

    help->hide();
    QTest::mouseClick(w.Form1->Button2, Qt::LeftButton);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(MainWindow, AboutShowsTheModalBoxWithTheFocusOnOK) {
    w.Form1->About1->trigger();
    TAboutBox& about = *w.AboutBox;
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(about.focusWidget(), about.OKButton);
    EXPECT_EQ(about.ProductName->text(), "MOLVEX for Windows");
    EXPECT_TRUE(about.ProductName->font().bold());
    EXPECT_EQ(about.Version->text(), "Beta version");
    EXPECT_EQ(about.Memo1->text(), "MOLVEX is a utility to calculate the concentrations \n"
                                   "of free cations (Mg++ and Ca++), free ligands \n"
                                   "(ATP, EGTA, EDTA, ADP, PO4), and cation-ligand complexes.");
    EXPECT_FALSE(about.ProgramIcon->pixmap().isNull());
    QTest::mouseClick(about.OKButton, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

// Every way out of the main window ends the program as the program's own event loop runs it:
// the loop returns once the last window has closed. The Series and Recipe windows once stayed
// open, and the program with them.
TEST_F(MainWindow, EveryWayOutClosesEveryWindowAfterOneQuestionAndEndsTheLoop) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"eXit", [this] { w.Form1->Quit1->trigger(); }},
        {"File > Quit", [this] { w.Documents->Quit2->trigger(); }},
        {"the window's close button", [this] { w.Form1->close(); }},
    };
    QApplication::setQuitOnLastWindowClosed(true);
    for (const auto& [way, leave] : ways) {
        Activate(w.Form1.get());
        PressF9();
        w.Form1->BindingConst1->trigger();
        w.Series->ShowAndRaise();
        w.Recipe->ShowAndRaise();
        w.Form1->Help1Click();
        Type("TC", "1.5"); // unsaved
        prompts.clear();

        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QApplication::exit(1);
        });
        guard.start(10000);
        QTimer::singleShot(0, leave);
        const int code = QApplication::exec();
        EXPECT_FALSE(timedOut) << way << ": the loop went on";
        EXPECT_EQ(code, 0) << way;
        EXPECT_EQ(prompts.size(), 1) << way;
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible()) << way << ": " << window->objectName().toStdString();
        // Leave with the windows closed for the next way.
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
    }
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace
} // namespace molvex::test
