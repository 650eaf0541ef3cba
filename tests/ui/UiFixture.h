#pragma once
// One run of the program for a test: a session, the four windows created in their
// order, the main window shown, and a recorder in place of every message box.

#include "ui/Program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace molvex::test {

class ProgramFixture : public testing::Test {
  public:
    void SetUp() override {
        CreateWindows(w, session);
        auto record = [this](QWidget*, const QString& text) { messages << text; };
        w.Form1->SetNotifier(record);
        w.Form2->SetNotifier(record);
        // Unsaved changes are given up without a question unless a test asks otherwise.
        w.Documents->SetUnsavedPrompt([this](QWidget*, const QString& name) {
            prompts << name;
            return unsavedAnswer;
        });
        w.Form1->show();
        Activate(w.Form1.get());
    }

    // Makes a window the active one, as a click on it would.
    static void Activate(QWidget* window) {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QLineEdit* Edit(const char* code) const {
        return w.Form1->findChild<QLineEdit*>(QString::fromLatin1(code));
    }

    // Replaces a field's text by typing, as a user would: select all, delete, type.
    static void Type(QLineEdit* edit, const QString& text) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void Type(const char* code, const QString& text) { Type(Edit(code), text); }

    void PressF9() { QTest::keyClick(w.Form1.get(), Qt::Key_F9); }
    void PressF5() { QTest::keyClick(w.Form1.get(), Qt::Key_F5); }

    void ClickMode(Mode mode) {
        // On the radio mark itself: a click beyond the caption's text does not count.
        QAbstractButton* item = w.Form1->RadioGroup1Items->button(mode - 1);
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
    }

    QString DisplayedText() const { return w.Form2->Memo1->toPlainText(); }

    // How many reports the display window shows: each one ends with its rule.
    int ReportsShown() const {
        return static_cast<int>(DisplayedText().count(QString(77, QLatin1Char('-'))));
    }

    bool HasFocus(QWidget* window, QWidget* edit) const { return window->focusWidget() == edit; }

    Session session;
    ProgramWindows w;
    QStringList messages;
    QStringList prompts;
    DocumentMenu::Unsaved unsavedAnswer = DocumentMenu::Unsaved::Discard;
};

} // namespace molvex::test
