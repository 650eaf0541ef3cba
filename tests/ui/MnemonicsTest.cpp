// The Alt+letter mnemonics of every window: no two commands a user can reach at once share
// a letter. When two do, Qt alternates between them on each press, so that Alt+F once ran
// Freshen in place of opening the File menu every second time.

#include "UiFixture.h"

#include "ui/HelpWindow.h"
#include "ui/PropertiesDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <map>

namespace molvex::test {
namespace {

// The captions whose mnemonics are live together: the menu bar and the widgets of one
// window, or the items of one open menu.
struct Scope {
    std::string name;
    QStringList captions;
};

void AddWindowScopes(QWidget* window, std::vector<Scope>& scopes) {
    const std::string name = window->objectName().toStdString();
    Scope own{name, {}};
    if (auto* main = qobject_cast<QMainWindow*>(window))
        for (QAction* action : main->menuBar()->actions())
            own.captions << action->text();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window)
            continue; // a window of its own (the help window is a child of the main one)
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            own.captions << button->text();
        else if (auto* label = qobject_cast<QLabel*>(child); label && label->buddy())
            own.captions << label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(child))
            own.captions << group->title();
    }
    scopes.push_back(own);
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        Scope items{name + " menu " + menu->title().toStdString(), {}};
        for (QAction* action : menu->actions())
            items.captions << action->text();
        scopes.push_back(items);
    }
}

// Each letter given to more than one caption of a scope, with the captions.
std::string Clashes(const Scope& scope) {
    std::map<int, QStringList> byKey;
    for (const QString& caption : scope.captions)
        if (const QKeySequence key = QKeySequence::mnemonic(caption); !key.isEmpty())
            byKey[key[0].toCombined()] << caption;
    std::string clashes;
    for (const auto& [key, captions] : byKey)
        if (captions.size() > 1)
            clashes += scope.name + ": " + captions.join(QStringLiteral(", ")).toStdString() + "\n";
    return clashes;
}

using Mnemonics = ProgramFixture;

TEST_F(Mnemonics, NoTwoCommandsOfOneWindowShareALetter) {
    w.Form1->Help1Click();
    PropertiesDialog properties(QString(), QString(), w.Form1.get());
    properties.setObjectName(QStringLiteral("Properties"));
    std::vector<Scope> scopes;
    for (QWidget* window : std::initializer_list<QWidget*>{
             w.Form1.get(), w.Form2.get(), w.Form3.get(), w.AboutBox.get(), w.Series.get(),
             w.Recipe.get(), w.Components.get(), w.Form1->Help(), &properties})
        AddWindowScopes(window, scopes);
    std::size_t withMnemonics = 0;
    for (const Scope& scope : scopes) {
        EXPECT_EQ(Clashes(scope), "");
        for (const QString& caption : scope.captions)
            withMnemonics += QKeySequence::mnemonic(caption).isEmpty() ? 0 : 1;
    }
    // The walk reached the captions: the main window's menu bar alone has nine.
    EXPECT_GT(withMnemonics, 40u);
}

TEST_F(Mnemonics, AltFRunsFreshenEveryTimeAndTheFileMenuHasALetterOfItsOwn) {
    for (int press = 0; press < 2; ++press) {
        ClickMode(3);
        QTest::keyClick(w.Form1.get(), Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(session.panel.mode, 1) << "press " << press + 1;
        EXPECT_FALSE(w.Documents->FileMenu->isVisible());
    }
    QTest::keyClick(w.Form1.get(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return w.Documents->FileMenu->isVisible(); }, 2000));
    w.Documents->FileMenu->close();
}

} // namespace
} // namespace molvex::test
