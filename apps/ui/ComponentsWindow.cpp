#include "ui/ComponentsWindow.h"

#include "panel/AddedComponents.h"
#include "ui/Mainf.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <variant>

namespace molvex {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString KindText(const AddedComponent& c) {
    if (c.kind == ComponentKind::Metal)
        return QStringLiteral("metal");
    return c.indicator ? QStringLiteral("indicator") : QStringLiteral("ligand");
}

QString ChargeText(int charge) {
    return (charge > 0 ? QStringLiteral("+") : QString()) + QString::number(charge);
}

// An amount the session holds, in mM as a field reads it: shown again after a file is
// opened; the session keeps the value itself until the text is typed in.
QString MillimolarText(long double molar) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10Lg", molar * 1000);
    return QString::fromLatin1(buffer);
}

QString ChooseCatalogFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Load catalog"), QString(),
                                        QStringLiteral("Constant sets (*.json);;All files (*)"));
}

const QColor kRefusedColour(255, 214, 214);

} // namespace

ComponentsWindow::ComponentsWindow(Session& session)
    : session_(session), chooseFile_(ChooseCatalogFile) {
    setObjectName(QStringLiteral("OtherComponents"));
    setWindowTitle(QStringLiteral("Other components"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    auto* catalog = new QGroupBox(QStringLiteral("Catalog"), central);
    auto* catalogLayout = new QVBoxLayout(catalog);
    CatalogTable = new QTableWidget(0, 4, catalog);
    CatalogTable->setObjectName(QStringLiteral("CatalogTable"));
    CatalogTable->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind"),
                                             QStringLiteral("Charge"), QStringLiteral("From")});
    CatalogTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    CatalogTable->setSelectionMode(QAbstractItemView::SingleSelection);
    CatalogTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CatalogTable->verticalHeader()->hide();
    CatalogTable->horizontalHeader()->setStretchLastSection(true);
    catalogLayout->addWidget(CatalogTable, 1);
    SourceLabel = new QLabel(catalog);
    SourceLabel->setObjectName(QStringLiteral("SourceLabel"));
    SourceLabel->setWordWrap(true);
    SourceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SourceLabel->setMinimumHeight(3 * SourceLabel->fontMetrics().lineSpacing());
    SourceLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    catalogLayout->addWidget(SourceLabel);
    auto* catalogButtons = new QHBoxLayout;
    AddButton = new QPushButton(QStringLiteral("&Add"), catalog);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    AddButton->setToolTip(QStringLiteral("Add the chosen component to the solution (or "
                                         "double-click it), at a total of 0"));
    LoadCatalogButton = new QPushButton(QStringLiteral("&Load catalog..."), catalog);
    LoadCatalogButton->setObjectName(QStringLiteral("LoadCatalogButton"));
    LoadCatalogButton->setToolTip(
        QStringLiteral("A molvex-constants file (version 2) whose components join the catalog"));
    catalogButtons->addWidget(AddButton);
    catalogButtons->addWidget(LoadCatalogButton);
    catalogButtons->addStretch();
    catalogLayout->addLayout(catalogButtons);
    top->addWidget(catalog, 3);

    auto* added = new QGroupBox(QStringLiteral("In the solution"), central);
    auto* addedLayout = new QVBoxLayout(added);
    AddedTable = new QTableWidget(0, 3, added);
    AddedTable->setObjectName(QStringLiteral("AddedTable"));
    AddedTable->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Given"), QStringLiteral("mM (or p text)")});
    AddedTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    AddedTable->setSelectionMode(QAbstractItemView::SingleSelection);
    AddedTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddedTable->verticalHeader()->hide();
    AddedTable->horizontalHeader()->setStretchLastSection(true);
    addedLayout->addWidget(AddedTable, 1);
    auto* addedButtons = new QHBoxLayout;
    RemoveButton = new QPushButton(QStringLiteral("&Remove"), added);
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    RemoveButton->setToolTip(QStringLiteral("Take the chosen component out of the solution"));
    auto* solverLabel = new QLabel(QStringLiteral("&Solver"), added);
    SolverBox = new QComboBox(added);
    SolverBox->setObjectName(QStringLiteral("SolverBox"));
    SolverBox->addItem(QStringLiteral("bracketing"));
    SolverBox->addItem(QStringLiteral("newton"));
    SolverBox->setToolTip(QStringLiteral(
        "bracketing: the program's own iteration for the built-in system, the general solver "
        "only with components added; newton: the general solver for the built-in system too"));
    solverLabel->setBuddy(SolverBox);
    addedButtons->addWidget(RemoveButton);
    addedButtons->addStretch();
    addedButtons->addWidget(solverLabel);
    addedButtons->addWidget(SolverBox);
    addedLayout->addLayout(addedButtons);
    top->addWidget(added, 2);

    auto* results = new QGroupBox(QStringLiteral("Results of the last Calculate"), central);
    auto* resultsLayout = new QVBoxLayout(results);
    ResultsView = new QPlainTextEdit(results);
    ResultsView->setObjectName(QStringLiteral("ResultsView"));
    ResultsView->setReadOnly(true);
    ResultsView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    resultsLayout->addWidget(ResultsView);
    layout->addWidget(results, 1);

    StatusLabel = new QLabel(central);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(StatusLabel);
    setCentralWidget(central);

    connect(AddButton, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(CatalogTable, &QTableWidget::cellDoubleClicked, this, [this] { AddClick(); });
    connect(CatalogTable, &QTableWidget::itemSelectionChanged, this, [this] { ShowSource(); });
    connect(LoadCatalogButton, &QPushButton::clicked, this, [this] { LoadCatalogClick(); });
    connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(SolverBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        session_.solver = index == 1 ? SolverChoice::Newton : SolverChoice::Specified;
        session_.panel.calculated = false;
        emit Changed();
    });
    resize(820, 680);
}

void ComponentsWindow::ShowAndRaise() {
    // A window already shown keeps the texts typed in it; New, Open and Freshen bring it up
    // to the session in any case.
    if (!isVisible())
        FollowSession();
    show();
    raise();
    activateWindow();
}

void ComponentsWindow::FollowSession() {
    SetStatus({});
    // The bundled catalog, then the session's own (a solution file's components replace
    // the bundled ones of their names): every component can be added, and those in use
    // compute as the file says.
    auto read = ReadCatalog({}, session_.catalog);
    if (const std::string* message = std::get_if<std::string>(&read))
        SetStatus(QStringLiteral("The bundled catalog was not read: %1").arg(Text(*message)));
    else
        session_.catalog = std::get<ComponentCatalog>(std::move(read));
    FillCatalog();
    FillAdded();
    const QSignalBlocker blocker(SolverBox);
    SolverBox->setCurrentIndex(session_.solver == SolverChoice::Newton ? 1 : 0);
    RefreshResults();
}

void ComponentsWindow::FillCatalog() {
    CatalogTable->setRowCount(0);
    const auto& components = session_.catalog.components;
    CatalogTable->setRowCount(static_cast<int>(components.size()));
    for (int row = 0; row < static_cast<int>(components.size()); ++row) {
        const AddedComponent& c = components[static_cast<std::size_t>(row)];
        const QString source = Text(c.source);
        const QString from =
            c.file.empty() ? QStringLiteral("the solution") : QFileInfo(Text(c.file)).fileName();
        const QString cells[] = {Text(c.name), KindText(c), ChargeText(c.charge), from};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(column == 3 ? Text(c.file) : source);
            CatalogTable->setItem(row, column, item);
        }
    }
    CatalogTable->resizeColumnsToContents();
    ShowSource();
}

void ComponentsWindow::ShowSource() {
    const int row = CatalogTable->currentRow();
    const auto& components = session_.catalog.components;
    if (row < 0 || row >= static_cast<int>(components.size())) {
        SourceLabel->setText(QStringLiteral("Choose a component to see where its data come from."));
        return;
    }
    const AddedComponent& c = components[static_cast<std::size_t>(row)];
    SourceLabel->setText(c.source.empty()
                             ? QStringLiteral("%1: no source text.").arg(Text(c.name))
                             : QStringLiteral("%1: %2").arg(Text(c.name), Text(c.source)));
}

void ComponentsWindow::FillAdded() {
    AddedTable->setRowCount(0);
    refused_.clear();
    for (const ComponentAmount& a : session_.added)
        AppendRow(a);
    AddedTable->resizeColumnsToContents();
}

void ComponentsWindow::AppendRow(const ComponentAmount& a) {
    const int row = AddedTable->rowCount();
    AddedTable->insertRow(row);
    refused_.emplace_back();
    const AddedComponent* c = FindComponent(session_.catalog, a.name);
    AddedTable->setItem(row, 0, new QTableWidgetItem(Text(a.name)));
    auto* given = new QComboBox(AddedTable);
    given->addItem(QStringLiteral("total"));
    given->addItem(QStringLiteral("free"));
    given->setCurrentIndex(a.freeGiven ? 1 : 0);
    // Only a metal's free concentration can be held while its total is found.
    given->setEnabled(c && c->kind == ComponentKind::Metal);
    given->setToolTip(QStringLiteral("A total, or (a metal) the free concentration held"));
    AddedTable->setCellWidget(row, 1, given);
    auto* amount = new QLineEdit(MillimolarText(a.value), AddedTable);
    amount->setObjectName(QStringLiteral("Amount_%1").arg(Text(a.name)));
    amount->setToolTip(
        QStringLiteral("In mM (1.5), or p and -log10 of the molar concentration: p6 is 1 µM."));
    AddedTable->setCellWidget(row, 2, amount);
    // The row is found again at the time of the edit: rows above it may have gone.
    connect(amount, &QLineEdit::textEdited, this, [this, amount] {
        for (int r = 0; r < AddedTable->rowCount(); ++r)
            if (AddedTable->cellWidget(r, 2) == amount)
                AmountEdited(r);
    });
    connect(given, &QComboBox::currentIndexChanged, this, [this, given] {
        for (int r = 0; r < AddedTable->rowCount(); ++r)
            if (AddedTable->cellWidget(r, 1) == given)
                AmountEdited(r);
    });
}

QLineEdit* ComponentsWindow::AmountEdit(int row) const {
    return qobject_cast<QLineEdit*>(AddedTable->cellWidget(row, 2));
}

QComboBox* ComponentsWindow::GivenBox(int row) const {
    return qobject_cast<QComboBox*>(AddedTable->cellWidget(row, 1));
}

void ComponentsWindow::AmountEdited(int row) {
    const std::size_t i = static_cast<std::size_t>(row);
    const bool freeGiven = GivenBox(row)->currentIndex() == 1;
    const std::string assignment =
        session_.added[i].name + "=" + AmountEdit(row)->text().toStdString();
    auto read = ReadComponentAmount(assignment, freeGiven, session_.catalog);
    QPalette palette = AmountEdit(row)->palette();
    if (const std::string* message = std::get_if<std::string>(&read)) {
        refused_[i] = Text(*message);
        palette.setColor(QPalette::Base, kRefusedColour);
        SetStatus(QStringLiteral("Refused: %1").arg(refused_[i]));
    } else {
        refused_[i].clear();
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        session_.added[i] = std::get<ComponentAmount>(read);
        session_.panel.calculated = false;
        const auto still = RefusedAmount();
        SetStatus(still ? QStringLiteral("Refused: %1").arg(*still) : QString());
        emit Changed();
    }
    AmountEdit(row)->setPalette(palette);
}

std::optional<QString> ComponentsWindow::RefusedAmount() const {
    for (const QString& message : refused_)
        if (!message.isEmpty())
            return message;
    return std::nullopt;
}

bool ComponentsWindow::AddComponent(const QString& name) {
    const std::string n = name.toStdString();
    if (!FindComponent(session_.catalog, n)) {
        SetStatus(QStringLiteral("%1 is no component of the catalog.").arg(name));
        return false;
    }
    for (const ComponentAmount& a : session_.added)
        if (a.name == n) {
            SetStatus(QStringLiteral("%1 is in the solution already.").arg(name));
            return false;
        }
    session_.added.push_back(ComponentAmount{n, false, 0});
    session_.panel.calculated = false;
    // The rows shown keep their texts as typed: only the new one is read from its value.
    AppendRow(session_.added.back());
    AddedTable->resizeColumnsToContents();
    const int row = AddedTable->rowCount() - 1;
    AddedTable->selectRow(row);
    AmountEdit(row)->setFocus();
    AmountEdit(row)->selectAll();
    SetStatus(QStringLiteral("%1 added at a total of 0: type its amount.").arg(name));
    emit Changed();
    return true;
}

void ComponentsWindow::AddClick() {
    const int row = CatalogTable->currentRow();
    if (row < 0 || row >= static_cast<int>(session_.catalog.components.size())) {
        SetStatus(QStringLiteral("Choose a component of the catalog to add."));
        return;
    }
    AddComponent(Text(session_.catalog.components[static_cast<std::size_t>(row)].name));
}

void ComponentsWindow::RemoveClick() {
    const int row = AddedTable->currentRow();
    if (row < 0 || row >= static_cast<int>(session_.added.size())) {
        SetStatus(QStringLiteral("Choose a component of the solution to remove."));
        return;
    }
    const QString name = Text(session_.added[static_cast<std::size_t>(row)].name);
    session_.added.erase(session_.added.begin() + row);
    refused_.erase(refused_.begin() + row);
    AddedTable->removeRow(row);
    session_.panel.calculated = false;
    const auto still = RefusedAmount();
    SetStatus(still ? QStringLiteral("Refused: %1").arg(*still)
                    : QStringLiteral("%1 taken out of the solution.").arg(name));
    emit Changed();
}

void ComponentsWindow::LoadCatalogClick() {
    const QString path = chooseFile_(this);
    if (!path.isEmpty())
        LoadCatalog(path);
}

bool ComponentsWindow::LoadCatalog(const QString& path) {
    ComponentCatalog catalog = session_.catalog;
    if (const auto problem = AddCatalogFile(catalog, path.toStdString())) {
        SetStatus(QStringLiteral("The catalog was not loaded: %1").arg(Text(*problem)));
        return false;
    }
    const std::size_t before = session_.catalog.components.size();
    session_.catalog = std::move(catalog);
    session_.panel.calculated = false;
    FillCatalog();
    SetStatus(QStringLiteral("Loaded %1: the catalog holds %2 components (%3 before).")
                  .arg(QFileInfo(path).fileName())
                  .arg(session_.catalog.components.size())
                  .arg(before));
    emit Changed();
    return true;
}

void ComponentsWindow::RefreshResults() {
    const std::vector<std::string> lines = ComponentBlockLines(session_);
    QStringList text;
    for (const std::string& line : lines)
        text << Text(line);
    if (text.isEmpty())
        text << (session_.added.empty()
                     ? QStringLiteral("No component added: Add one from the catalog.")
                     : QStringLiteral("No results yet: Calculate in the main window."));
    else if (!session_.panel.calculated)
        text.prepend(QStringLiteral("(of the last Calculate, before the changes since)"));
    if (ResultsView->toPlainText() != text.join(QLatin1Char('\n')))
        ResultsView->setPlainText(text.join(QLatin1Char('\n')));
}

void ComponentsWindow::SetStatus(const QString& text) {
    StatusLabel->setText(text);
}

void AddComponentsCommand(TForm1& mainWindow, ComponentsWindow& componentsWindow) {
    QAction* action = mainWindow.menuBar()->addAction(QStringLiteral("&Other components"));
    action->setObjectName(QStringLiteral("OtherComponents1"));
    QObject::connect(action, &QAction::triggered, &componentsWindow,
                     [&componentsWindow] { componentsWindow.ShowAndRaise(); });
    mainWindow.FitMenuBar();
    QObject::connect(mainWindow.ComponentsButton, &QPushButton::clicked, &componentsWindow,
                     [&componentsWindow] { componentsWindow.ShowAndRaise(); });
}

} // namespace molvex
