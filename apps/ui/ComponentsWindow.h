#pragma once
// The Other components window: the catalog of ligands and metals beyond the built-in ones
// with the source of each, the components added to the main window's solution with a total
// or (a metal) a free concentration each, the solver, and each added component's results of
// the last Calculate. What it shows and sets is the session's: the main window's Calculate
// computes with it, and the solution file keeps it.

#include "panel/Session.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace molvex {

class TForm1;

class ComponentsWindow : public QMainWindow {
    Q_OBJECT

  public:
    // The catalog file to load; empty when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent)>;

    explicit ComponentsWindow(Session& session);

    void ShowAndRaise();
    // Another solution is in the session (New, Open, Freshen, its undo): the window shows
    // its components, and its catalog becomes the bundled one with the session's own.
    void FollowSession();
    // The results of the last Calculate, or that there are none.
    void RefreshResults();

    // Event handlers.
    void AddClick();
    void RemoveClick();
    void LoadCatalogClick();
    // False (the reason on the status line) when the file is refused; nothing changes.
    bool LoadCatalog(const QString& path);
    // Adds the catalog's component of that name at a total of 0; false when there is none
    // or it is added already.
    bool AddComponent(const QString& name);

    // The first amount whose text is refused, as the status line says it: Calculate waits
    // until it is mended, so that no calculation uses an amount other than the one shown.
    std::optional<QString> RefusedAmount() const;

    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    QTableWidget* CatalogTable = nullptr;
    QLabel* SourceLabel = nullptr;
    QTableWidget* AddedTable = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* LoadCatalogButton = nullptr;
    QComboBox* SolverBox = nullptr;
    QPlainTextEdit* ResultsView = nullptr;
    QLabel* StatusLabel = nullptr;

    // The amount's text and whether it is a total or a free concentration, of added row i.
    QLineEdit* AmountEdit(int row) const;
    QComboBox* GivenBox(int row) const;

  signals:
    // The added components, their amounts or the solver changed in the session.
    void Changed();

  private:
    void FillCatalog();
    void FillAdded();
    void AppendRow(const ComponentAmount& amount);
    void AmountEdited(int row);
    void ShowSource();
    void SetStatus(const QString& text);

    Session& session_;
    // Per added row: the message of its refused text, empty when the text is read.
    std::vector<QString> refused_;
    FileChooser chooseFile_;
};

// The menu item of the main window that opens the window.
void AddComponentsCommand(TForm1& mainWindow, ComponentsWindow& componentsWindow);

} // namespace molvex
