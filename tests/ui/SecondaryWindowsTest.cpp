// The other windows as a desktop program: the binding constants' column headers and Esc,
// the help window's Esc and Ctrl+W, a double-click in the display that selects a whole
// number, and the About box's version, licence and origin of the constants.

#include "UiFixture.h"

#include "ui/Bindf.h"
#include "ui/HelpWindow.h"
#include "ui/Info.h"
#include "ui/NumberSelection.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>

namespace molvex::test {
namespace {

using SecondaryWindows = ProgramFixture;

TEST_F(SecondaryWindows, BindingConstantsHaveColumnHeadersAndCloseWithEsc) {
    w.Form1->BindingConst1->trigger();
    ASSERT_TRUE(w.Form3->isVisible());
    QStringList headers;
    for (QLabel* header : w.Form3->ColumnHeaders)
        headers << header->text();
    EXPECT_EQ(headers.join('|'), "log10 K|k = 1|k = 2|k = 3|k = 4");
    // Each header stands over its column of constants.
    for (int k = 1; k <= kSteps; ++k) {
        QLabel* header = w.Form3->ColumnHeaders[k];
        QLineEdit* first = w.Form3->ConstantEdit(ATP, H, k);
        EXPECT_LT(header->geometry().bottom(), first->geometry().top());
        EXPECT_TRUE(header->geometry().center().x() >= first->geometry().left() &&
                    header->geometry().center().x() <= first->geometry().right());
    }
    Activate(w.Form3.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w.Form3->isVisible());
}

TEST_F(SecondaryWindows, HelpClosesWithEscAndCtrlW) {
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        w.Form1->Help1->trigger();
        HelpWindow* help = w.Form1->Help();
        ASSERT_TRUE(help && help->isVisible());
        Activate(help);
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(help->isVisible()) << QKeySequence(keys).toString().toStdString();
    }
}

// Sections are added by several hands: each must be in the contents, and each link must land.
TEST(HelpManual, ContentsListEverySectionAndEveryLinkLands) {
    QFile file(QString::fromLatin1(kManualUrl).replace(QStringLiteral("qrc:"), ":"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    QSet<QString> anchors, links;
    for (const auto& m :
         QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"></a>\\s*<h2>")).globalMatch(html))
        anchors.insert(m.captured(1));
    for (const auto& m : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html))
        links.insert(m.captured(1));
    EXPECT_EQ(html.count(QStringLiteral("<h2>")), anchors.size()) << "a section without its anchor";
    for (const QString& a : anchors)
        EXPECT_TRUE(links.contains(a)) << a.toStdString() << " is not in the contents";
    for (const QString& l : links)
        EXPECT_TRUE(html.contains(QStringLiteral("<a name=\"%1\"").arg(l))) << l.toStdString();
}

TEST(NumberAt, FindsTheWholeNumberAroundAPosition) {
    struct Case {
        const char* line;
        int position;
        const char* number; // "" for none
    };
    const Case cases[] = {
        {"total Mg  =2283000.000 mM", 14, "2283000.000"},
        {"total Mg  =2283000.000 mM", 11, "2283000.000"}, // on its first digit
        {"total Mg  =2283000.000 mM", 22, "2283000.000"}, // just after its last
        {"pCa = 2.2E+4312)", 11, "2.2E+4312"},
        {"Z = 0.200 M  pH = 8.00", 6, "0.200"},
        {"Ionic strength >= 1 mM + -6912000000000.000 fM", 30, "-6912000000000.000"},
        {"H2ATP2-   = 57.387 pM", 1, ""}, // part of a name
        {"H2ATP2-   = 57.387 pM", 9, ""}, // between the name and the number
        {"PO4(3-)   =", 2, ""},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        const auto span = NumberAt(line, c.position);
        const QString found = span ? line.mid(span->start, span->length) : QString();
        EXPECT_EQ(found, QString::fromLatin1(c.number)) << c.line << " at " << c.position;
    }
}

TEST_F(SecondaryWindows, DoubleClickInTheDisplaySelectsAWholeNumber) {
    PressF9();
    QPlainTextEdit* memo = w.Form2->Memo1;
    const QTextBlock first = memo->document()->firstBlock(); // "Z = 0.200 M  pH = 8.00 ..."
    const int at = static_cast<int>(first.text().indexOf(QStringLiteral("0.200"))) + 3;
    QTextCursor cursor(first);
    cursor.setPosition(first.position() + at);
    const QPoint point = memo->cursorRect(cursor).center();
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(memo->textCursor().selectedText(), "0.200");
}

TEST_F(SecondaryWindows, AboutShowsTheVersionLicenceAndWhereTheConstantsComeFrom) {
    w.Form1->About1->trigger();
    ASSERT_TRUE(w.AboutBox->isVisible());
    const QString details = w.AboutBox->Details->text();
    EXPECT_TRUE(
        details.contains(QRegularExpression(QStringLiteral("Version \\d+\\.\\d+\\.\\d+\\."))))
        << details.toStdString();
    EXPECT_TRUE(details.contains("Licence: MIT"));
    EXPECT_TRUE(details.contains("built-in table of log10 K at 0.1 M"));
    // Below the specified text, which stays as it was.
    EXPECT_GT(w.AboutBox->Details->y(), w.AboutBox->Memo1->y());
    EXPECT_TRUE(w.AboutBox->Memo1->text().startsWith("MOLVEX is a utility to calculate"));
    w.AboutBox->accept();
}

} // namespace
} // namespace molvex::test
