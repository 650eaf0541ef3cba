#include "ui/Mainf.h"

#include "checks/CalculateWhole.h"
#include "checks/ComputedIonicStrength.h"
#include "checks/PlausibilityWarnings.h"
#include "panel/ConstantsAnalysis.h"
#include "panel/EditConstants.h"
#include "panel/ModeCaptions.h"
#include "ui/Bindf.h"
#include "ui/Disf.h"
#include "ui/HelpWindow.h"
#include "ui/Info.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>
#include <vector>

namespace molvex {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ColourOf(FieldColour colour) {
    return QApplication::palette().color(colour == FieldColour::Window ? QPalette::Base
                                                                       : QPalette::Button);
}

// The background of a field whose text Calculate rejected, until it is typed in again.
const QColor kRejectedColour(255, 214, 214);

QString ModeList(unsigned modes) {
    QStringList numbers;
    for (Mode m : kEveryMode)
        if (modes & (1u << static_cast<int>(m)))
            numbers << QString::number(static_cast<int>(m));
    return numbers.join(QStringLiteral(", "));
}

// What the field is, its unit, how its text is typed, and where it is given.
QString FieldToolTip(const FieldInfo& info) {
    QString how;
    switch (info.kind) {
    case FieldKind::IonicStrength:
        how = QStringLiteral("The ionic strength in M (mol/l), a number not below 0: 0.15.");
        break;
    case FieldKind::PH:
        how = QStringLiteral("The pH, a plain number: 7.2.");
        break;
    case FieldKind::PCa:
        how = QStringLiteral("The pCa, -log10 of the free Ca++ in mol/l, a plain number: 6.5 "
                             "is 0.316 µM.");
        break;
    case FieldKind::Concentration:
        how = QStringLiteral("In mM (1.5), or p and -log10 of the molar concentration: p3 is "
                             "1 mM, p6.5 is 0.316 µM.");
        break;
    }
    const QString given =
        info.inputModes == kAllModes
            ? QStringLiteral("Given in every mode.")
            : QStringLiteral("Given in modes %1; found (or not used) in the others.")
                  .arg(ModeList(info.inputModes));
    return QStringLiteral("%1 (%2). %3 The decimal separator is a point. %4")
        .arg(Text(info.name), Text(info.code), how, given);
}

// "1,5" that would read with a point: the point form, for the message.
std::optional<QString> WithPointForComma(Field field, const std::string& text) {
    if (text.find(',') == std::string::npos)
        return std::nullopt;
    std::string pointed = text;
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    long double ignored = 0;
    if (ReadFieldText(field, pointed, ignored))
        return std::nullopt;
    return QString::fromStdString(pointed);
}

} // namespace

TForm1::TForm1(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kCaption));

    // The panel keeps to the top left: a growing status line below it or a large window
    // leaves its fields where they are, packed as at the least size.
    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("Panel"));
    outer->addWidget(panel, 1);
    outer->addStretch(0);
    auto* layout = new QVBoxLayout(panel);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    BuildModeSelector();
    top->addWidget(RadioGroup1, 1);

    auto* buttons = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Calculate"), central);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Help"), central);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1->setToolTip(QStringLiteral("Calculate (F9, or Enter in a field)"));
    Button2->setToolTip(QStringLiteral("Help (F1)"));
    for (QPushButton* b : {Button1, Button2}) {
        b->setMinimumSize(88, 52);
        buttons->addWidget(b);
    }
    // No letter of its own: Alt+O is the menu item's, which opens the same window.
    ComponentsButton = new QPushButton(QStringLiteral("Other\ncomponents"), central);
    ComponentsButton->setObjectName(QStringLiteral("ComponentsButton"));
    ComponentsButton->setToolTip(
        QStringLiteral("Ligands and metals beyond the built-in ones, from the catalog"));
    ComponentsButton->setMinimumSize(88, 52);
    buttons->addWidget(ComponentsButton);
    buttons->addStretch();
    top->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Help1Click(); });

    BuildFields();
    layout->addWidget(GroupBox1);
    BuildSolutionAsMade();
    layout->addWidget(MadeBox);
    layout->addStretch(1);
    setCentralWidget(central);

    BuildMenu();
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setWordWrap(true);
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLine_->installEventFilter(this);
    statusBar()->addWidget(statusLine_, 1);

    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, [this] { Undo1Click(); });

    SetTabOrder();
    FormCreate();
    // The window opens at the least size its layout needs (which is also its minimum:
    // below it nothing would fit) and may grow; the fields widen up to a limit, then stay.
    resize(minimumSizeHint());
    panel->setMaximumWidth(panel->minimumSizeHint().width() + kWiderPanel);
}

void TForm1::BuildModeSelector() {
    RadioGroup1 = new QGroupBox(QStringLiteral("Select mode"));
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Items = new QButtonGroup(this);
    auto* items = new QVBoxLayout(RadioGroup1);
    items->setSpacing(2);
    for (int i = 0; i < kLastMode; ++i) {
        auto* item = new QRadioButton(Text(kModeCaptions[i]), RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i + 1));
        RadioGroup1Items->addButton(item, i);
        items->addWidget(item);
    }
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this,
            [this](int id) { RadioGroup1Click(id); });
}

void TForm1::BuildFields() {
    GroupBox1 = new QGroupBox(QStringLiteral("Edit values"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    grid->setHorizontalSpacing(6);
    for (const FieldInfo& info : kFields) {
        const int column = 3 * info.column;
        auto* name = new QLabel(Text(info.name), GroupBox1);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(GroupBox1);
        edit->setObjectName(Text(info.code));
        edit->setMinimumWidth(72);
        edit->setToolTip(FieldToolTip(info));
        name->setToolTip(edit->toolTip());
        edit->installEventFilter(this);
        name->setBuddy(edit);
        grid->addWidget(name, info.row, column);
        grid->addWidget(edit, info.row, column + 1);
        if (!info.unit.empty())
            grid->addWidget(new QLabel(Text(info.unit), GroupBox1), info.row, column + 2);
        edits_[static_cast<int>(info.field)] = edit;

        const Field field = info.field;
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            if (field == Field::FC)
                FCChange(text);
            else
                FieldEdited(field, text);
        });
        connect(edit, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { DropTrailingBlanks(); });
    }
    // Keep the unit columns from collapsing so the three edit columns line up.
    for (int c = 0; c < 3; ++c) {
        grid->setColumnMinimumWidth(3 * c + 2, 30);
        grid->setColumnStretch(3 * c + 1, 1);
    }
}

void TForm1::BuildSolutionAsMade() {
    MadeBox = new QGroupBox(QStringLiteral("Solution as made"));
    MadeBox->setObjectName(QStringLiteral("MadeBox"));
    auto* grid = new QGridLayout(MadeBox);
    grid->setHorizontalSpacing(6);
    ComputedBox = new QCheckBox(QStringLiteral("Ionic strength computed from every &ion"), MadeBox);
    ComputedBox->setObjectName(QStringLiteral("ComputedBox"));
    ComputedBox->setToolTip(QStringLiteral(
        "Calculate counts every ion of the solved solution (with the titrant that brings it to "
        "its pH, the buffer and the counter-ions), types the count into IO and calculates "
        "again, until I moves by at most 1e-9 M. The report then ends with the count."));
    grid->addWidget(ComputedBox, 0, 0, 1, 4);
    auto* activityLabel = new QLabel(QStringLiteral("Acti&vity term"), MadeBox);
    activityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ActivityBox = new QComboBox(MadeBox);
    ActivityBox->setObjectName(QStringLiteral("ActivityBox"));
    ActivityBox->addItem(QStringLiteral("piecewise"));
    ActivityBox->addItem(QStringLiteral("Davies"));
    ActivityBox->setToolTip(QStringLiteral(
        "How the constants are moved between ionic strengths: piecewise, the program's own "
        "term (the default), or Davies' equation with A of water at the constants' "
        "temperature."));
    activityLabel->setBuddy(ActivityBox);
    grid->addWidget(activityLabel, 0, 4);
    grid->addWidget(ActivityBox, 0, 5);

    auto* titrantLabel = new QLabel(QStringLiteral("Titra&nt"), MadeBox);
    titrantLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TitrantBox = new QComboBox(MadeBox);
    TitrantBox->setObjectName(QStringLiteral("TitrantBox"));
    for (const char* name : {"KOH", "NaOH", "HCl"})
        TitrantBox->addItem(QString::fromLatin1(name));
    TitrantBox->setToolTip(QStringLiteral("The base or acid that brings the solution to its pH"));
    titrantLabel->setBuddy(TitrantBox);
    auto* bufferLabel = new QLabel(QStringLiteral("B&uffer"), MadeBox);
    bufferLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BufferEdit = new QLineEdit(MadeBox);
    BufferEdit->setObjectName(QStringLiteral("BufferEdit"));
    BufferEdit->setPlaceholderText(QStringLiteral("HEPES=20"));
    QStringList buffers;
    for (const PhBuffer& b : PhBuffers())
        if (HasPKa(b))
            buffers << Text(b.name);
    BufferEdit->setToolTip(QStringLiteral("A pH buffer as NAME=mM, NAME one of %1; empty: none")
                               .arg(buffers.join(", ")));
    bufferLabel->setBuddy(BufferEdit);
    auto* ionsLabel = new QLabel(QStringLiteral("Counter-ion&s"), MadeBox);
    ionsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CounterIonsEdit = new QLineEdit(MadeBox);
    CounterIonsEdit->setObjectName(QStringLiteral("CounterIonsEdit"));
    CounterIonsEdit->setPlaceholderText(QStringLiteral("K=100,Cl=100"));
    CounterIonsEdit->setToolTip(QStringLiteral(
        "The ions the stocks bring beside the species, as K=mM,Na=mM,Cl=mM; empty: none"));
    ionsLabel->setBuddy(CounterIonsEdit);
    grid->addWidget(titrantLabel, 1, 0);
    grid->addWidget(TitrantBox, 1, 1);
    grid->addWidget(bufferLabel, 1, 2);
    grid->addWidget(BufferEdit, 1, 3);
    grid->addWidget(ionsLabel, 1, 4);
    grid->addWidget(CounterIonsEdit, 1, 5);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    connect(ComputedBox, &QCheckBox::toggled, this, [this] { IonicStrengthEdited(); });
    connect(TitrantBox, &QComboBox::currentIndexChanged, this, [this] { IonicStrengthEdited(); });
    connect(BufferEdit, &QLineEdit::textEdited, this, [this] { IonicStrengthEdited(); });
    connect(CounterIonsEdit, &QLineEdit::textEdited, this, [this] { IonicStrengthEdited(); });
    connect(ActivityBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        UseActivityModel(session_, index == 1 ? ActivityModel::Davies : ActivityModel::Piecewise);
        SyncFields();
    });
}

void TForm1::IonicStrengthEdited() {
    IonicStrengthChoice& choice = session_.ionicStrength;
    choice.computed = ComputedBox->isChecked();
    choice.titrant = TitrantBox->currentText().toStdString();
    choice.buffer = BufferEdit->text().toStdString();
    choice.counterIons = CounterIonsEdit->text().toStdString();
    session_.panel.calculated = false;
    const QString prefix = QStringLiteral("Computed ionic strength: ");
    auto inputs = IonCountInputsOf(choice);
    if (const std::string* message = std::get_if<std::string>(&inputs); message && choice.computed)
        ShowStatus(prefix + QString::fromStdString(*message));
    else if (StatusText().startsWith(prefix))
        ShowStatus({});
    SyncFields();
}

void TForm1::SyncSolutionAsMade() {
    const IonicStrengthChoice& choice = session_.ionicStrength;
    {
        const QSignalBlocker a(ComputedBox), b(TitrantBox), c(ActivityBox);
        ComputedBox->setChecked(choice.computed);
        TitrantBox->setCurrentText(QString::fromStdString(choice.titrant));
        ActivityBox->setCurrentIndex(session_.constants.activityModel == ActivityModel::Davies);
    }
    for (auto [edit, text] :
         {std::pair{BufferEdit, &choice.buffer}, std::pair{CounterIonsEdit, &choice.counterIons}})
        if (edit->text() != QString::fromStdString(*text)) {
            const QSignalBlocker blocker(edit);
            edit->setText(QString::fromStdString(*text));
        }
    for (QWidget* w : std::initializer_list<QWidget*>{TitrantBox, BufferEdit, CounterIonsEdit})
        w->setEnabled(choice.computed);
}

TForm1::~TForm1() {
    for (QLineEdit* edit : edits_)
        if (edit)
            edit->disconnect(this);
    for (QLineEdit* edit : {BufferEdit, CounterIonsEdit})
        if (edit)
            edit->disconnect(this);
}

void TForm1::SetTabOrder() {
    std::vector<QWidget*> chain;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column)
            for (const FieldInfo& info : kFields)
                if (info.row == row && info.column == column)
                    chain.push_back(Edit(info.field));
    for (QAbstractButton* item : RadioGroup1Items->buttons())
        chain.push_back(item);
    chain.push_back(Button1);
    chain.push_back(Button2);
    chain.push_back(ComponentsButton);
    for (QWidget* w : std::initializer_list<QWidget*>{ComputedBox, ActivityBox, TitrantBox,
                                                      BufferEdit, CounterIonsEdit})
        chain.push_back(w);
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::BuildMenu() {
    struct Command {
        QAction*& action;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        void (TForm1::*handler)();
    };
    const Command commands[] = {
        {About1, "About1", "&About", {}, &TForm1::Info1Click},
        {Calculate1, "Calculate1", "&Calculate", QKeySequence(Qt::Key_F9), &TForm1::Button1Click},
        {Results1, "Results1", "&Results", QKeySequence(Qt::Key_F5), &TForm1::Results},
        {Freshen1, "Freshen1", "&Freshen", {}, &TForm1::Freshen1Click},
        {BindingConst1, "BindingConst1", "&BindingConst.", {}, nullptr},
        {Quit1, "Quit1", "e&Xit", {}, &TForm1::Quit1Click},
        {Help1, "Help1", "&Help", QKeySequence(Qt::Key_F1), &TForm1::Help1Click},
    };
    for (const Command& c : commands) {
        c.action = menuBar()->addAction(QString::fromLatin1(c.caption));
        c.action->setObjectName(QString::fromLatin1(c.name));
        if (!c.shortcut.isEmpty()) {
            c.action->setShortcut(c.shortcut);
            // A command on the menu bar itself shows no shortcut: its tooltip does.
            c.action->setToolTip(QString::fromLatin1(c.caption).remove(QLatin1Char('&')) +
                                 QStringLiteral(" (%1)").arg(c.shortcut.toString()));
        }
        if (c.handler)
            connect(c.action, &QAction::triggered, this, [this, h = c.handler] { (this->*h)(); });
    }
    connect(BindingConst1, &QAction::triggered, this,
            [this] { BindingConst1Click(BindingConst1); });
}

void TForm1::FitMenuBar() {
    const int needed = menuBar()->sizeHint().width();
    if (minimumWidth() >= needed)
        return;
    setMinimumWidth(needed);
    resize(std::max(width(), needed), height());
}

void TForm1::AttachWindows(TAboutBox* aboutBox, TForm2* display, TForm3* bindingConstants) {
    aboutBox_ = aboutBox;
    display_ = display;
    bindingConstants_ = bindingConstants;
}

void TForm1::FormCreate() {
    StartSession(session_);
    SyncFields();
}

void TForm1::SyncFields() {
    // Whoever changed the panel, the selector shows its mode: a handler called directly
    // (not by a click on the item) would otherwise leave the old item checked.
    SelectModeItem(session_.panel.mode);
    for (const FieldInfo& info : kFields) {
        QLineEdit* edit = Edit(info.field);
        const FieldState& state = session_.panel[info.field];
        const QSignalBlocker blocker(edit);
        const QString text = QString::fromStdString(state.text);
        // Setting an equal text would only move the caret of a field being typed in.
        if (edit->text() != text)
            edit->setText(text);
        edit->setEnabled(state.enabled);
        edit->setReadOnly(state.readOnly);
        // A field that cannot be typed into is skipped by Tab, still selectable by a click.
        edit->setFocusPolicy(IsEditable(state) ? Qt::StrongFocus : Qt::ClickFocus);
        const QColor colour =
            rejected_ == info.field && IsEditable(state) ? kRejectedColour : ColourOf(state.colour);
        if (edit->palette().color(QPalette::Base) != colour) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, colour);
            edit->setPalette(palette);
        }
    }
    SyncSolutionAsMade();
    emit PanelSynced();
}

void TForm1::ShowSolution() {
    SyncFields();
    ApplyFocus();
}

void TForm1::ApplyFocus() {
    if (!session_.panel.focus)
        return;
    lastFocusRequest_ = session_.panel.focus;
    Edit(*session_.panel.focus)->setFocus(Qt::OtherFocusReason);
    session_.panel.focus.reset();
}

void TForm1::FocusField(Field field) {
    session_.panel.focus = field;
    ApplyFocus();
}

void TForm1::ShowAndRaise() {
    show();
    raise();
    activateWindow();
}

QString TForm1::StatusText() const {
    return statusLine_->text();
}

void TForm1::SelectModeItem(Mode mode) {
    const QSignalBlocker blocker(RadioGroup1Items);
    RadioGroup1Items->button(mode - 1)->setChecked(true);
}

void TForm1::FieldEdited(Field field, const QString& text) {
    if (rejected_ == field)
        rejected_.reset();
    SetFieldText(session_.panel, field, text.toStdString());
    SyncFields();
}

void TForm1::FCChange(const QString& text) {
    FieldEdited(Field::FC, text);
}

void TForm1::ShowStatus(const QString& text) {
    statusLine_->setText(text);
    statusLine_->setToolTip(text);
    FitStatusLine();
}

void TForm1::FitStatusLine() {
    // The status bar gives its widgets one line; a wrapped message needs the height of all.
    const int needed =
        statusLine_->text().isEmpty() ? 0 : statusLine_->heightForWidth(statusLine_->width());
    if (statusLine_->minimumHeight() != needed)
        statusLine_->setMinimumHeight(needed);
}

void TForm1::ShowCarriedPCa() {
    if (const auto warning = CarriedPCaWarning(session_.record, session_.panel, false))
        ShowStatus(QStringLiteral("Warning: %1.").arg(QString::fromStdString(*warning)));
    else
        ShowStatus({});
}

void TForm1::ShowRejection(const CalculationOutcome& rejected) {
    const Field field = *FieldFromCode(rejected.field);
    const FieldInfo& info = InfoOf(field);
    QString text =
        QStringLiteral("Rejected %1 (%2): %3")
            .arg(Text(info.name), Text(info.code), QString::fromStdString(rejected.message));
    // A rejection leaves the field's text as it was typed.
    if (const auto pointed = WithPointForComma(field, session_.panel[field].text))
        text += QStringLiteral("; the decimal separator is a point, not a comma: use a point: %1")
                    .arg(*pointed);
    rejected_ = field;
    ShowStatus(text);
}

void TForm1::DropTrailingBlanks() {
    // Blanks after a number are dropped as those before it are skipped: "1.5 " is "1.5".
    bool changed = false;
    for (const FieldInfo& info : kFields) {
        const FieldState& state = session_.panel[info.field];
        if (!IsEditable(state))
            continue;
        std::string text = state.text;
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (text.size() != state.text.size()) {
            SetFieldText(session_.panel, info.field, text);
            changed = true;
        }
    }
    if (changed)
        SyncFields();
}

void TForm1::ShowDisplay() {
    display_->ShowAndRaise();
    display_->RefreshText();
}

void TForm1::Button1Click() {
    DropTrailingBlanks();
    rejected_.reset();
    if (calculateGuard_)
        if (const std::optional<QString> refused = calculateGuard_()) {
            ShowStatus(QStringLiteral("Not calculated: %1").arg(*refused));
            return;
        }
    const CalculationOutcome outcome = CalculateWhole(session_);
    switch (outcome.status) {
    case OutcomeStatus::Ok: {
        lastWarnings_ = outcome.warnings;
        QStringList warnings;
        for (const std::string& warning : outcome.warnings)
            warnings << QStringLiteral("Warning: %1.").arg(QString::fromStdString(warning));
        if (bindingConstants_ && bindingConstants_->BandsShown()) {
            const KeyBands bands = KeyResultBandText(session_, bindingConstants_->SdText());
            warnings
                << (bands.error
                        ? QStringLiteral("No band: %1.").arg(QString::fromStdString(*bands.error))
                        : QString::fromStdString(bands.text));
        }
        ShowStatus(warnings.join(QLatin1Char('\n')));
        // Undoing Freshen now would take this calculation's report away with it.
        ForgetSessionStep(undo_);
        display_->ShowAndRaise();
        display_->RefreshText();
        break;
    }
    case OutcomeStatus::Rejected:
        ShowRejection(outcome);
        break;
    case OutcomeStatus::Faulted:
        notify_(this, QStringLiteral("The calculation was abandoned: %1.\nNothing has changed.")
                          .arg(QString::fromStdString(outcome.message)));
        break;
    }
    SyncFields();
    ApplyFocus();
}

void TForm1::RadioGroup1Click(int itemIndex) {
    // Only the seven items of the selector stand for a mode; any other index changes nothing.
    const std::optional<Mode> mode = Mode::FromNumber(itemIndex + 1);
    if (!mode)
        return;
    RememberPanel(undo_, session_.panel);
    rejected_.reset();
    SelectMode(session_, *mode);
    SyncFields();
    ShowCarriedPCa();
    ApplyFocus();
}

void TForm1::Undo1Click() {
    const Undone undone = UndoStep(undo_, session_);
    if (undone == Undone::Nothing)
        return;
    SyncFields();
    if (undone == Undone::Session) {
        display_->RefreshText();
        emit SessionReplaced();
        if (bindingConstants_)
            bindingConstants_->FollowSession();
        ShowStatus(QStringLiteral(
            "Undone: the fields, the constants and the display are back as before Freshen."));
    } else {
        ShowStatus(QStringLiteral("Undone: the fields and mode are back as they were."));
    }
    ApplyFocus();
}

void TForm1::ForgetUndo() {
    molvex::ForgetUndo(undo_);
}

void TForm1::NewSolution() {
    Freshen1Click();
    ForgetUndo();
    ShowStatus({});
}

void TForm1::Results() {
    if (!molvex::Results(session_)) {
        notify_(this, QString::fromLatin1(kNoResultsMessage));
        return;
    }
    display_->ShowAndRaise();
    display_->RefreshText();
}

void TForm1::Freshen1Click() {
    RememberSession(undo_, session_);
    molvex::Freshen(session_);
    lastWarnings_.clear();
    display_->RefreshText();
    if (bindingConstants_)
        bindingConstants_->FollowSession();
    emit SessionReplaced();
    ShowAndRaise();
    SyncFields();
    // What the status line said was about the solution Freshen has just thrown away.
    ShowStatus(QStringLiteral("Freshen: mode 1 with its defaults, the built-in constants and an "
                              "empty display. Ctrl+Z brings back what was there."));
    ApplyFocus();
}

void TForm1::BindingConst1Click(QObject* sender) {
    const bool reference = bindingConstants_->IsReferenceSender(sender);
    const std::optional<BindingConstantsView> view = ShowBindingConstants(session_, reference);
    if (!view) {
        // No valid ionic strength: the window is neither shown nor refreshed.
        long double ignored = 0;
        if (const auto error = ReadIonicStrengthValue(session_.panel, ignored))
            ShowStatus(QStringLiteral("BindingConst. needs a valid Ionic Str. (IO): %1")
                           .arg(QString::fromStdString(error->Describe())));
        ApplyFocus();
        return;
    }
    bindingConstants_->ShowAndRaise();
    bindingConstants_->ShowView(*view, bindingConstants_->KeepsTypedEntries(sender));
}

void TForm1::Info1Click() {
    aboutBox_->ShowModal();
}

void TForm1::Quit1Click() {
    close();
}

void TForm1::Help1Click() {
    if (!help_)
        help_ = new HelpWindow(this);
    help_->ShowTopic(1);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusLine_ && event->type() == QEvent::Resize)
        FitStatusLine();
    // Ctrl+Z in a field undoes its typing while it has any, then the last panel command.
    if (event->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) &&
            !edit->isUndoAvailable()) {
            Undo1Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closeGuard_ && !closeGuard_()) {
        event->ignore();
        return;
    }
    // Closing the main window ends the program: the other windows go with it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{display_, bindingConstants_, aboutBox_, help_})
        if (w)
            w->close();
    event->accept();
    emit Closed();
}

} // namespace molvex
