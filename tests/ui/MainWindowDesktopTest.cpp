// The main window as a desktop program: it resizes without overlapping widgets, Tab follows
// the layout, Enter calculates, Ctrl+Z undoes the last mode change or Freshen, and the
// status line carries the warnings and says why BindingConst. opened nothing.

#include "UiFixture.h"

#include "constants/ConstantSet.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace molvex::test {
namespace {

using MainWindowDesktop = ProgramFixture;

// The widgets a user sees and clicks, with their rectangles in window coordinates.
std::vector<std::pair<QWidget*, QRect>> VisibleLeaves(QWidget* window) {
    std::vector<std::pair<QWidget*, QRect>> leaves;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const bool leaf = qobject_cast<QLineEdit*>(child) || qobject_cast<QLabel*>(child) ||
                          qobject_cast<QAbstractButton*>(child);
        if (leaf && child->isVisible())
            leaves.emplace_back(child, QRect(child->mapTo(window, QPoint(0, 0)), child->size()));
    }
    return leaves;
}

std::string Named(QWidget* w) {
    return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + " \"" +
           w->property("text").toString().toStdString() + '"';
}

void ExpectNothingOverlaps(QWidget* window) {
    const auto leaves = VisibleLeaves(window);
    ASSERT_GT(leaves.size(), 40u);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        const auto& [a, ra] = leaves[i];
        EXPECT_TRUE(window->rect().contains(ra)) << Named(a);
        for (std::size_t j = i + 1; j < leaves.size(); ++j) {
            const auto& [b, rb] = leaves[j];
            EXPECT_FALSE(ra.intersects(rb)) << Named(a) << " and " << Named(b);
        }
    }
}

TEST_F(MainWindowDesktop, ResizesWithoutOverlapDownToItsMinimumAndKeepsItsArrangement) {
    QWidget* form = w.Form1.get();
    EXPECT_LT(form->minimumWidth(), form->maximumWidth());
    form->resize(form->minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(form->size(), form->minimumSize());
    ExpectNothingOverlaps(form);

    // Not below the minimum: the layout holds it.
    form->resize(form->minimumWidth() - 100, form->minimumHeight() - 100);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), form->minimumSize());

    const int narrow = Edit("TM")->width();
    form->resize(form->minimumWidth() + 300, form->minimumHeight() + 100);
    QApplication::processEvents();
    ExpectNothingOverlaps(form);
    EXPECT_GT(Edit("TM")->width(), narrow) << "the fields take the width";
    // Still three columns of fields, in their rows.
    EXPECT_LT(Edit("IO")->x(), Edit("PH")->x());
    EXPECT_LT(Edit("PH")->x(), Edit("PC")->x());
    EXPECT_LT(Edit("IO")->y(), Edit("EG")->y());
    EXPECT_EQ(Edit("TM")->y(), Edit("TC")->y());
}

// A status line that grows from nothing to three warnings leaves every field where it was;
// a large window keeps the fields as close together as at its least size.
TEST_F(MainWindowDesktop, FieldsStayStillWhenTheStatusLineGrowsAndStayCompactWhenLarge) {
    QWidget* form = w.Form1.get();
    auto places = [&] {
        std::vector<QPoint> at;
        for (const FieldInfo& info : kFields)
            at.push_back(w.Form1->Edit(info.field)->mapTo(form, QPoint(0, 0)));
        return at;
    };
    for (const QSize size : {form->minimumSize(), QSize(1000, 700)}) {
        form->resize(size);
        QApplication::processEvents();
        Type("PH", "8");
        Type("TC", "0.5");
        PressF9();
        Activate(form);
        QApplication::processEvents();
        ASSERT_TRUE(w.Form1->StatusText().isEmpty());
        const std::vector<QPoint> before = places();
        Type("PH", "13");
        Type("TC", "2000");
        PressF9();
        Activate(form);
        QApplication::processEvents();
        ASSERT_GE(w.Form1->StatusText().count(QStringLiteral("Warning: ")), 3);
        EXPECT_EQ(places(), before) << size.width() << "x" << size.height();
    }
    form->resize(form->minimumSize());
    QApplication::processEvents();
    const int rowStep = Edit("EG")->y() - Edit("IO")->y();
    const int columnStep = Edit("PH")->x() - Edit("IO")->x();
    form->resize(2400, 1600);
    QApplication::processEvents();
    EXPECT_EQ(Edit("EG")->y() - Edit("IO")->y(), rowStep);
    EXPECT_LE(Edit("PH")->x() - Edit("IO")->x(), columnStep + TForm1::kWiderPanel / 3 + 1);
}

TEST_F(MainWindowDesktop, StatusLineShowsAWholeLongMessageAtTheMinimumWidth) {
    Type("PH", "13");
    Type("TC", "2000");
    PressF9();
    Activate(w.Form1.get());
    w.Form1->resize(w.Form1->minimumSize());
    QApplication::processEvents();
    QLabel* status = w.Form1->StatusLine();
    ASSERT_EQ(status->text().count(QStringLiteral("Warning: ")), 4) << status->text().toStdString();
    EXPECT_TRUE(status->wordWrap());
    EXPECT_EQ(status->toolTip(), status->text());
    // Wrapped into the label's height, not cut at its width.
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));
    EXPECT_LE(status->width(), w.Form1->width());
}

// The objects Tab visits from IO, up to IO again.
QStringList TabCycle(ProgramFixture& f) {
    f.Edit("IO")->setFocus();
    QStringList visited;
    for (int i = 0; i < 40; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (i > 0 && focus == f.Edit("IO")))
            break;
        visited << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return visited;
}

TEST_F(MainWindowDesktop, TabGoesRowByRowThroughTheInputsThenTheModesAndButtons) {
    // Then the solution as made, whose count's texts are skipped while the ionic strength is
    // taken as typed.
    EXPECT_EQ(TabCycle(*this).join(' '), "IO PH EG ED TT TD TP TM TC RadioGroup1Item1 Button1 "
                                         "Button2 ComponentsButton ComputedBox ActivityBox");
    // In mode 4 the pCa field is read-only: it is skipped, though a click still reaches it.
    ClickMode(4);
    w.Form1->ComputedBox->setChecked(true);
    EXPECT_EQ(TabCycle(*this).join(' '),
              "IO PH EG ED CT CD FC TP TM RadioGroup1Item4 Button1 Button2 ComponentsButton "
              "ComputedBox ActivityBox TitrantBox BufferEdit CounterIonsEdit");
    EXPECT_EQ(Edit("PC")->focusPolicy(), Qt::ClickFocus);
}

TEST_F(MainWindowDesktop, EnterInAFieldCalculates) {
    Type("TM", "p3");
    QTest::keyClick(Edit("TM"), Qt::Key_Return);
    EXPECT_EQ(ReportsShown(), 1);
    Activate(w.Form1.get());
    QTest::keyClick(Edit("EG"), Qt::Key_Enter);
    EXPECT_EQ(ReportsShown(), 2);
}

TEST_F(MainWindowDesktop, CtrlZUndoesTheLastModeChangeOnce) {
    Type("TM", "5");
    ClickMode(3);
    ASSERT_TRUE(w.Form1->RadioGroup1Items->button(2)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(w.Form1->RadioGroup1Items->button(0)->isChecked());
    EXPECT_EQ(session.panel.mode, 1);
    EXPECT_EQ(Edit("TM")->text(), "5") << "the typed text comes back";
    EXPECT_TRUE(Edit("TM")->isEnabled());
    EXPECT_FALSE(Edit("MT")->isEnabled());

    // Once: a second Ctrl+Z changes nothing.
    Type("TM", "6");
    Edit("IO")->setFocus();
    QTest::keyClick(Edit("IO"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.panel.mode, 1);
    EXPECT_EQ(Edit("TM")->text(), "6");
}

TEST_F(MainWindowDesktop, CtrlZUndoesFreshenButATypedFieldUndoesItsOwnTypingFirst) {
    ClickMode(2);
    Type("FM", "3");
    w.Form1->Freshen1->trigger();
    ASSERT_EQ(session.panel.mode, 1);
    QTest::keyClick(Edit("IO"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.panel.mode, 2);
    EXPECT_TRUE(w.Form1->RadioGroup1Items->button(1)->isChecked());
    EXPECT_EQ(Edit("FM")->text(), "3");

    Type("EG", "7");
    QTest::keyClick(Edit("EG"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.panel.mode, 2) << "nothing left to undo but the typing";
    EXPECT_NE(Edit("EG")->text(), "7");
}

// Freshen once came back by Ctrl+Z with the fields only: the constants stayed the built-in
// ones, the display empty, and the status line kept a warning of the solution thrown away.
TEST_F(MainWindowDesktop, CtrlZBringsBackEverythingFreshenReplaced) {
    ClickMode(2);
    Type("PH", "11.5"); // a warning on the status line
    PressF9();
    ASSERT_TRUE(w.Form1->StatusText().startsWith("Warning: "));
    UseConstantSet(session, [] {
        ConstantSet set = BuiltInConstantSet();
        set.name = "edited";
        set.at(EGTA, Ca, 1).logK += 0.5L;
        return set;
    }());
    const Session before = session;
    const QString shown = DisplayedText();

    QTest::keyClick(w.Form1.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(session.panel.mode, 1);
    ASSERT_TRUE(DisplayedText().isEmpty());
    EXPECT_FALSE(w.Form1->StatusText().contains("Warning"));
    QTest::keyClick(Edit("IO"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.panel.mode, 2);
    EXPECT_EQ(Edit("PH")->text(), "11.5");
    EXPECT_EQ(session.constants.name, "edited");
    EXPECT_EQ(session.table.RefLogK[EGTA][Ca][0], before.table.RefLogK[EGTA][Ca][0]);
    EXPECT_EQ(session.record.HasResults, before.record.HasResults);
    EXPECT_EQ(DisplayedText(), shown);

    // Once a calculation follows Freshen, undoing it would take that report away: no undo.
    w.Form1->Freshen1->trigger();
    PressF9();
    const QString after = DisplayedText();
    QTest::keyClick(Edit("IO"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.panel.mode, 1);
    EXPECT_EQ(DisplayedText(), after);
}

TEST_F(MainWindowDesktop, ShortcutsShowOnTheMenuBarCommandsAndButtons) {
    EXPECT_EQ(w.Form1->Calculate1->toolTip(), "Calculate (F9)");
    EXPECT_EQ(w.Form1->Results1->toolTip(), "Results (F5)");
    EXPECT_EQ(w.Form1->Help1->toolTip(), "Help (F1)");
    EXPECT_TRUE(w.Form1->Button1->toolTip().contains("F9"));
    EXPECT_TRUE(w.Form1->Button2->toolTip().contains("F1"));
}

TEST_F(MainWindowDesktop, StatusLineNamesACarriedPCaOnTheModeChangeAndWhenUsed) {
    PressF9();
    Activate(w.Form1.get());
    ClickMode(5);
    EXPECT_TRUE(w.Form1->StatusText().startsWith(
        "Warning: pCa (PC) = 0 is carried over from an earlier calculation"))
        << w.Form1->StatusText().toStdString();
    Edit("IO")->setFocus();
    PressF9();
    EXPECT_TRUE(w.Form1->StatusText().startsWith("Warning: pCa (PC) = 0 was carried over"));
    // A calculation with nothing implausible clears the line.
    Activate(w.Form1.get());
    Type("PC", "7");
    PressF9();
    EXPECT_EQ(w.Form1->StatusText(), "");
}

TEST_F(MainWindowDesktop, BindingConstWithAnUnreadableIonicStrengthSaysWhy) {
    Type("IO", "abc");
    w.Form1->BindingConst1->trigger();
    EXPECT_FALSE(w.Form3->isVisible());
    EXPECT_TRUE(w.Form1->StatusText().startsWith(
        "BindingConst. needs a valid Ionic Str. (IO): cannot read IO=\"abc\""))
        << w.Form1->StatusText().toStdString();
}

} // namespace
} // namespace molvex::test
