// The program itself: MOLVEX3 starts, creates its windows and draws each of them.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Program, DrawsEveryWindowForTheDocumentation) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MOLVEX3_PATH), {QStringLiteral("--screenshot"), folder.path()});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const std::pair<const char*, QSize> pictures[] = {
        {"main-window.png", {400, 300}},
        {"report.png", {500, 300}},
        {"binding-constants.png", {350, 350}},
        {"series.png", {800, 400}},
        {"about.png", {250, 150}},
        {"series-components.png", {800, 400}},
    };
    for (const auto& [name, atLeast] : pictures) {
        const QImage image(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GE(image.width(), atLeast.width()) << name;
        EXPECT_GE(image.height(), atLeast.height()) << name;
    }
}

} // namespace
