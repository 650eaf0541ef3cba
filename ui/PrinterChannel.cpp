#include "ui/PrinterChannel.h"

#include <QFontMetrics>
#include <QPrinter>

namespace molvex {

namespace {

constexpr int kTabColumns = 8;

void TakeFontMetrics(PrinterChannel& channel) {
    const QFontMetrics metrics = channel.painter.fontMetrics();
    channel.lineHeight = metrics.lineSpacing();
    channel.ascent = metrics.ascent();
}

} // namespace

bool OpenPrinterChannel(PrinterChannel& channel, QPrinter& printer) {
    channel.printer = &printer;
    if (!channel.painter.begin(&printer))
        return false;
    channel.pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    channel.y = 0;
    channel.linesWritten = 0;
    channel.pages = 1;
    TakeFontMetrics(channel);
    return true;
}

void SetPrinterFont(PrinterChannel& channel, const QFont& font) {
    channel.painter.setFont(font);
    channel.painter.setPen(Qt::black);
    TakeFontMetrics(channel);
}

bool WritePrinterLine(PrinterChannel& channel, const QString& line) {
    if (channel.y > 0 && channel.y + channel.lineHeight > channel.pageHeight) {
        if (!channel.printer->newPage())
            return false;
        channel.y = 0;
        ++channel.pages;
    }
    channel.painter.drawText(0, channel.y + channel.ascent, ExpandTabs(line));
    channel.y += channel.lineHeight;
    ++channel.linesWritten;
    return true;
}

bool ClosePrinterChannel(PrinterChannel& channel) {
    if (!channel.painter.isActive())
        return false;
    return channel.painter.end();
}

QString ExpandTabs(const QString& line) {
    QString expanded;
    expanded.reserve(line.size());
    for (QChar c : line) {
        if (c == QLatin1Char('\t')) {
            const int blanks = kTabColumns - expanded.size() % kTabColumns;
            expanded.append(QString(blanks, QLatin1Char(' ')));
        } else {
            expanded.append(c);
        }
    }
    return expanded;
}

} // namespace molvex
