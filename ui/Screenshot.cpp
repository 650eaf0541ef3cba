#include "ui/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTextStream>

namespace molvex {

namespace {

// Lets the windows be laid out, exposed and painted.
void Settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool Save(QWidget& window, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (window.grab().save(path, "PNG"))
        return true;
    QTextStream(stderr) << "screenshot: cannot write " << path << "\n";
    return false;
}

} // namespace

int TakeScreenshots(ProgramWindows& w, const QString& folder) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "screenshot: cannot create " << folder << "\n";
        return 1;
    }
    bool ok = true;
    w.Form1->show();
    Settle();
    ok &= Save(*w.Form1, dir, QStringLiteral("main-window.png"));

    w.Form1->Button1Click();
    Settle();
    ok &= Save(*w.Form2, dir, QStringLiteral("report.png"));

    w.Form1->BindingConst1Click(w.Form1->BindingConst1);
    Settle();
    ok &= Save(*w.Form3, dir, QStringLiteral("binding-constants.png"));

    w.Form1->Info1Click();
    Settle();
    ok &= Save(*w.AboutBox, dir, QStringLiteral("about.png"));
    w.AboutBox->accept();
    return ok ? 0 : 1;
}

} // namespace molvex
