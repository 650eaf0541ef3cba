// The desktop windows on the offscreen platform: start-up to the main window shown, and
// a Calculate through the button to the report on screen in the display window.

#include "ui/Program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace molvex;

// Until the window system has exposed the window and its first paint is done.
void WaitUntilShown(QWidget& window) {
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents();
    QApplication::processEvents();
}

void StartUp(Session& session, ProgramWindows& windows) {
    CreateWindows(windows, session);
    windows.Form1->show();
    WaitUntilShown(*windows.Form1);
}

void BM_StartUpToMainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        auto session = std::make_unique<Session>();
        auto windows = std::make_unique<ProgramWindows>();
        StartUp(*session, *windows);
        benchmark::DoNotOptimize(windows->Form1->isVisible());
        state.PauseTiming();
        windows.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMainWindowShown)->Unit(benchmark::kMillisecond);

void BM_CalculateToReportOnScreen(benchmark::State& state) {
    Session session;
    ProgramWindows windows;
    StartUp(session, windows);
    windows.Form1->Button1->click();
    WaitUntilShown(*windows.Form2);

    int reports = 0;
    for (auto _ : state) {
        windows.Form1->Button1->click();
        // The paint of the display window and of whatever else the click changed.
        QApplication::processEvents();
        // Keep the display the size a user would scroll through.
        if (++reports == 50) {
            state.PauseTiming();
            windows.Form1->Freshen1Click();
            QApplication::processEvents();
            reports = 0;
            state.ResumeTiming();
        }
    }
    windows.Form1->Button1->click();
    if (!windows.Form2->Memo1->toPlainText().contains(QStringLiteral("Ionic strength >=")))
        state.SkipWithError("no report on screen");
}
BENCHMARK(BM_CalculateToReportOnScreen)->Unit(benchmark::kMillisecond);

// The offscreen platform reports on every raise that it cannot; printing that would be
// timed along with the windows.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && !message.startsWith(QStringLiteral("This plugin does not support")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(QuietHandler);
    QElapsedTimer cold;
    cold.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MOLVEX"));
    {
        // The first start-up of the process, with the toolkit and its fonts still to load.
        Session session;
        ProgramWindows windows;
        StartUp(session, windows);
        std::printf("cold start-up to the main window shown: %.1f ms\n",
                    static_cast<double>(cold.nsecsElapsed()) / 1e6);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
