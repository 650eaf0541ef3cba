#include "ui/DocumentMenu.h"

#include "panel/EditConstants.h"

#include "ui/Disf.h"
#include "ui/Mainf.h"
#include "ui/PropertiesDialog.h"
#include "ui/SeriesWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>

namespace molvex {

namespace {

constexpr int kRecentLimit = 8;
const QString kRecentKey = QStringLiteral("recentFiles");
const QString kFilter = QStringLiteral("MOLVEX solutions (*.molvex);;All files (*)");

DocumentMenu::Unsaved AskToSave(QWidget* parent, const QString& name) {
    const auto answer = QMessageBox::warning(
        parent, QStringLiteral("MOLVEX"),
        QStringLiteral("The solution %1 has changes that are not saved.\nSave them?").arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return DocumentMenu::Unsaved::Save;
    return answer == QMessageBox::Discard ? DocumentMenu::Unsaved::Discard
                                          : DocumentMenu::Unsaved::Cancel;
}

QString AskForFile(QWidget* parent, bool forSaving) {
    if (!forSaving)
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open solution"), QString(),
                                            kFilter);
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Save solution"), QString(), kFilter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".molvex");
    return path;
}

} // namespace

DocumentMenu::DocumentMenu(TForm1& window, SeriesWindow& series, QSettings* settings)
    : QObject(&window), window_(window), series_(series), settings_(settings), prompt_(AskToSave),
      fileDialog_(AskForFile) {
    if (!settings_) {
        ownSettings_ =
            std::make_unique<QSettings>(QStringLiteral("MOLVEX"), QStringLiteral("MOLVEX"));
        settings_ = ownSettings_.get();
    }
    FileMenu = new QMenu(QStringLiteral("Fi&le"), &window);
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    window.menuBar()->insertMenu(window.About1, FileMenu);

    auto add = [this](QAction*& action, const char* name, const char* caption,
                      QKeySequence shortcut, auto handler) {
        action = FileMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
    };
    add(New1, "New1", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { New(); });
    add(Open1, "Open1", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenClicked(); });
    RecentMenu = FileMenu->addMenu(QStringLiteral("Open &Recent"));
    add(Save1, "Save1", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); });
    add(SaveAs1, "SaveAs1", "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { SaveAsClicked(); });
    FileMenu->addSeparator();
    add(Properties1, "Properties1", "&Properties...", QKeySequence(),
        [this] { PropertiesClicked(); });
    add(Series1, "Series1", "S&eries...", QKeySequence(), [this] { series_.ShowAndRaise(); });
    FileMenu->addSeparator();
    add(Quit2, "Quit2", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { Quit(); });

    connect(&window, &TForm1::PanelSynced, this, [this] { UpdateModified(); });
    connect(&series, &SeriesWindow::DefinitionChanged, this, [this] { UpdateModified(); });
    window.SetCloseGuard([this] { return MayDiscard(); });
    FillRecent();
    saved_ = Current();
}

DocumentMenu::~DocumentMenu() = default;

SolutionDocument DocumentMenu::Current() const {
    SolutionDocument document = saved_;
    document.solution = SolutionOf(window_.session());
    document.title = title_;
    document.notes = notes_;
    // A series whose field was cleared (the mode lacks it) is no series a file could hold.
    if (SavedSeries series = series_.Definition(); !series.vary.empty())
        document.series = std::move(series);
    else
        document.series.reset();
    return document;
}

bool DocumentMenu::IsModified() const {
    return WriteDocumentText(Current()) != WriteDocumentText(saved_);
}

void DocumentMenu::UpdateModified() {
    // The specified caption has no place for the mark; only a file's name shows it.
    if (!path_.isEmpty())
        window_.setWindowModified(IsModified());
}

void DocumentMenu::MarkSaved(const QString& path) {
    path_ = path;
    saved_ = Current();
    if (path.isEmpty()) {
        window_.setWindowModified(false);
        window_.setWindowFilePath(QString());
        window_.setWindowTitle(QString::fromLatin1(TForm1::kCaption));
    } else {
        // An empty title lets Qt show the file's name as a document's, with its "[*]".
        window_.setWindowTitle(QString());
        window_.setWindowFilePath(path);
        AddRecent(path);
    }
    UpdateModified();
}

void DocumentMenu::Notify(const QString& text) {
    window_.Notify(text);
}

bool DocumentMenu::MayDiscard() {
    if (!IsModified())
        return true;
    const QString name =
        path_.isEmpty() ? QStringLiteral("on screen") : QFileInfo(path_).fileName();
    switch (prompt_(&window_, name)) {
    case Unsaved::Save:
        return Save();
    case Unsaved::Discard:
        return true;
    case Unsaved::Cancel:
        break;
    }
    return false;
}

void DocumentMenu::New() {
    if (!MayDiscard())
        return;
    window_.NewSolution();
    series_.SetDefinition(std::nullopt);
    saved_ = SolutionDocument{};
    title_.clear();
    notes_.clear();
    MarkSaved(QString());
    emit DocumentReplaced();
}

bool DocumentMenu::Open(const QString& path) {
    SolutionDocument document;
    try {
        document = OpenDocumentFile(path.toStdString());
    } catch (const DocumentError& e) {
        Notify(QStringLiteral("The solution was not opened: %1.\nNothing has changed.")
                   .arg(QString::fromStdString(e.what())));
        return false;
    }
    Session& session = window_.session();
    Freshen(session);
    StartFrom(session, document.solution);
    window_.ForgetUndo();
    window_.ShowSolution();
    series_.SetDefinition(document.series);
    saved_ = document;
    title_ = document.title;
    notes_ = document.notes;
    MarkSaved(path);
    // The results are computed again, never read from the file.
    window_.Button1Click();
    // A computed ionic strength is typed into IO by the count: what the file gives, not a
    // change of the user's.
    if (document.solution.ionicStrength.computed) {
        saved_ = Current();
        UpdateModified();
    }
    // After the calculation, so that a window that shows whether the solution is calculated
    // says it is.
    emit DocumentReplaced();
    return true;
}

void DocumentMenu::OpenClicked() {
    if (!MayDiscard())
        return;
    const QString path = fileDialog_(&window_, false);
    if (!path.isEmpty())
        Open(path);
}

bool DocumentMenu::Save() {
    return path_.isEmpty() ? SaveAsClicked() : SaveAs(path_);
}

bool DocumentMenu::SaveAs(const QString& path) {
    if (const auto failure = SaveDocumentFile(path.toStdString(), Current())) {
        Notify(QStringLiteral("The solution was not saved: %1: %2.")
                   .arg(path, QString::fromStdString(failure->Why())));
        return false;
    }
    MarkSaved(path);
    return true;
}

bool DocumentMenu::SaveAsClicked() {
    const QString path = fileDialog_(&window_, true);
    return !path.isEmpty() && SaveAs(path);
}

void DocumentMenu::PropertiesClicked() {
    PropertiesDialog dialog(QString::fromStdString(title_), QString::fromStdString(notes_),
                            &window_);
    if (dialog.exec() == QDialog::Accepted)
        SetProperties(dialog.Title().toStdString(), dialog.Notes().toStdString());
}

void DocumentMenu::SetProperties(const std::string& title, const std::string& notes) {
    title_ = title;
    notes_ = notes;
    UpdateModified();
}

void DocumentMenu::Quit() {
    window_.close();
}

QStringList DocumentMenu::RecentFiles() const {
    return settings_->value(kRecentKey).toStringList();
}

void DocumentMenu::AddRecent(const QString& path) {
    QStringList recent = RecentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentLimit)
        recent.removeLast();
    settings_->setValue(kRecentKey, recent);
    FillRecent();
}

void DocumentMenu::FillRecent() {
    RecentMenu->clear();
    const QStringList recent = RecentFiles();
    RecentMenu->setEnabled(!recent.isEmpty());
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QAction* action = RecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            if (MayDiscard())
                Open(path);
        });
    }
}

} // namespace molvex
