/*
 * Acts as the already running instance and starts the program a second time as a child process,
 * passing one relative file name with a non-ASCII letter. It checks that the child exits cleanly
 * with code zero and that exactly one path was handed over: the name resolved against the child's
 * working folder.
 */
#include "foundation/CommandLine.h"
#include "foundation/InstanceReceiver.h"
#include "platform/LocalInstanceChannel.h"
#include "support/TempDir.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// This test process is the running instance; the program itself, started a second time with a
// document, must hand the document over and end.
TEST(InstanceHandOver, ASecondStartHandsItsDocumentToTheRunningInstanceAndEnds)
{
    // Parsing an empty command line means this process carries no document and only receives.
    SetCommandLineArguments({});
    ParseCommandLine();
    std::vector<std::string> opened;
    TInstanceReceiver receiver;
    receiver.CanTakeDocuments = [] { return true; };
    receiver.IsMinimized = [] { return false; };
    receiver.ComeToFront = [](const std::string&) {};
    receiver.OpenFile = [&](const std::string& path, TAfterOpen afterOpen) {
        // Any mode other than Keep adds " (print)", so the single expected entry also shows that
        // the document was not sent for printing.
        opened.push_back(path + (afterOpen == TAfterOpen::Keep ? "" : " (print)"));
        return true;
    };
    TLocalInstanceChannel running;
    ASSERT_TRUE(running.Listen(receiver));

    const TempDir folder;
    QProcess second;
    second.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    second.setProgram(QStringLiteral(PELORIND_PROGRAM));
    second.setArguments({ QStringLiteral("Letter ü.rtf") });
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&second, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // Finishing, failing to start and a 30 second timeout all quit the same loop, so a hung child
    // cannot block the test forever.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    second.start();
    loop.exec();

    EXPECT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(opened, std::vector<std::string> { folder.File("Letter ü.rtf") });
    // If the child still runs after the timeout, it is killed so it does not outlive the test.
    if (second.state() != QProcess::NotRunning) {
        second.kill();
        second.waitForFinished();
    }
}

} // namespace
