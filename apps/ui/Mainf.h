#pragma once
// The main window: the input panel with the mode selector and the sixteen fields, and
// the commands of its menu bar. Every text it shows comes from the session's panel.

#include "panel/PanelUndo.h"
#include "panel/Session.h"
#include "ui/Notifier.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace molvex {

class TAboutBox;
class TForm2;
class TForm3;
class HelpWindow;

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr const char* kCaption = "MOLVEX(Beta version)";
    // How much wider than at its least size the panel grows with the window.
    static constexpr int kWiderPanel = 360;

    explicit TForm1(Session& session, QWidget* parent = nullptr);
    // The edits lose the focus as the window is taken down: their signals must not reach a
    // window that is no longer whole.
    ~TForm1() override;

    // The windows created after this one; the commands lead to them.
    void AttachWindows(TAboutBox* aboutBox, TForm2* display, TForm3* bindingConstants);

    // Event handlers.
    void FormCreate();
    void Button1Click();
    void RadioGroup1Click(int itemIndex);
    void FCChange(const QString& text);
    void Results();
    void Freshen1Click();
    void BindingConst1Click(QObject* sender);
    void Info1Click();
    void Quit1Click();
    void Help1Click();
    // Ctrl+Z: the panel before the last mode change, or everything before the last Freshen
    // (fields, constants, results, display), once.
    void Undo1Click();
    // A new document: no command of the old one is left to undo.
    void ForgetUndo();
    // File > New: Freshen with nothing to undo and nothing on the status line.
    void NewSolution();

    // Brings the mode item and every field up to the panel: text, enabled, read-only and
    // colour.
    void SyncFields();
    // Moves the keyboard focus where the last command asked for it.
    void ApplyFocus();
    // Gives one field the keyboard focus, as a command of another window asks.
    void FocusField(Field field);
    void ShowAndRaise();
    // The display window in front with the text the session's display holds.
    void ShowDisplay();

    Session& session() { return session_; }
    QLineEdit* Edit(Field field) const { return edits_[static_cast<int>(field)]; }
    // The field the window last asked to hold the focus.
    std::optional<Field> LastFocusRequest() const { return lastFocusRequest_; }
    QString StatusText() const;
    // The warnings of the last Calculate that completed (none after Freshen).
    const std::vector<std::string>& LastWarnings() const { return lastWarnings_; }
    QLabel* StatusLine() const { return statusLine_; }
    HelpWindow* Help() const { return help_; }
    void SetNotifier(Notifier notifier) { notify_ = std::move(notifier); }
    void Notify(const QString& text) { notify_(this, text); }
    // At least as wide as the menu bar, once a command joined it: every item stays in sight.
    void FitMenuBar();
    // Asked before Calculate: a message keeps it from running (another window holds a text
    // it refused), shown on the status line.
    void SetCalculateGuard(std::function<std::optional<QString>()> guard) {
        calculateGuard_ = std::move(guard);
    }
    // Asked before the window closes; false keeps it open.
    void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
    // The mode item and the fields brought up to a session set from outside, and the focus.
    void ShowSolution();

    // The controls, named as in the window's design.
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup1Items = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Calculate1 = nullptr;
    QAction* Results1 = nullptr;
    QAction* Freshen1 = nullptr;
    QAction* BindingConst1 = nullptr;
    QAction* Quit1 = nullptr;
    QAction* Help1 = nullptr;
    // The solution as made: the ionic strength computed from every ion (with the titrant,
    // a pH buffer and the counter-ions, in molvex-cli's texts) and the activity term.
    QGroupBox* MadeBox = nullptr;
    QCheckBox* ComputedBox = nullptr;
    QComboBox* TitrantBox = nullptr;
    QLineEdit* BufferEdit = nullptr;
    QLineEdit* CounterIonsEdit = nullptr;
    QComboBox* ActivityBox = nullptr;
    // Opens the Other components window (as its menu item does).
    QPushButton* ComponentsButton = nullptr;

  signals:
    // The fields were brought up to the panel: after every command and every edit.
    void PanelSynced();
    // Freshen or its undo replaced the session: windows that show part of it follow.
    void SessionReplaced();
    // The window has closed, the unsaved-changes question answered: the program ends, and
    // every window it opened goes with it.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildModeSelector();
    void BuildFields();
    void BuildMenu();
    void BuildSolutionAsMade();
    // The choice of the widgets into the session; the refusal of its texts on the status line.
    void IonicStrengthEdited();
    void SyncSolutionAsMade();
    void FieldEdited(Field field, const QString& text);
    void SelectModeItem(Mode mode);
    void ShowRejection(const CalculationOutcome& rejected);
    // Trailing blanks of every input field's text dropped, as leading ones are skipped.
    void DropTrailingBlanks();
    // The status line wraps; its tooltip holds the whole text as well.
    void ShowStatus(const QString& text);
    void FitStatusLine();
    void ShowCarriedPCa();
    // Row by row through the fields, then the mode items, then the buttons.
    void SetTabOrder();

    Session& session_;
    std::array<QLineEdit*, kFieldCount> edits_{};
    QLabel* statusLine_ = nullptr;
    std::optional<Field> lastFocusRequest_;
    std::optional<Field> rejected_; // shown highlighted until typed in or calculated again
    std::vector<std::string> lastWarnings_;
    PanelUndo undo_;
    Notifier notify_ = ShowMessageBox;
    std::function<bool()> closeGuard_;
    std::function<std::optional<QString>()> calculateGuard_;

    TAboutBox* aboutBox_ = nullptr;
    TForm2* display_ = nullptr;
    TForm3* bindingConstants_ = nullptr;
    HelpWindow* help_ = nullptr;
};

} // namespace molvex
