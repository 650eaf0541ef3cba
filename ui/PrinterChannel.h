#pragma once
// A printer text channel: opens a print job, prints one line after the other in one
// font, starts a new page when a page is full, and closes the job.

#include <QFont>
#include <QPainter>
#include <QString>

class QPrinter;

namespace molvex {

struct PrinterChannel {
    QPrinter* printer = nullptr;
    QPainter painter;
    int lineHeight = 0;
    int ascent = 0;
    int pageHeight = 0;
    int y = 0; // top of the next line on the current page
    int linesWritten = 0;
    int pages = 0;
};

// Starts the print job; false when the printer cannot be opened.
bool OpenPrinterChannel(PrinterChannel& channel, QPrinter& printer);

void SetPrinterFont(PrinterChannel& channel, const QFont& font);

// Prints one line and advances by one line; tabs stop every eight characters. False when
// the printer refuses a new page.
bool WritePrinterLine(PrinterChannel& channel, const QString& line);

// Ends the print job; false when the printer reports a failure.
bool ClosePrinterChannel(PrinterChannel& channel);

// Tabs replaced by blanks up to the next multiple of eight characters.
QString ExpandTabs(const QString& line);

} // namespace molvex
