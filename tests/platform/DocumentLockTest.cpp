/*
 * Checks that a document lock records this process in its lock file, and that releasing it removes
 * only a file that still names this process. The test takes a lock, overwrites the lock file with
 * another holder's details, releases, and then has a second lock find the document taken by that
 * holder.
 */
#include "platform/DocumentLock.h"

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Reads the whole file in binary mode, so a file that cannot be opened reads as an empty string.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A claim removes only a lock file that still names this process: one another instance
// took over (after finding it stale) stays that instance's.
TEST(DocumentLock, ReleaseLeavesALockFileSomeoneElseTookOver)
{
    const TempDir dir;
    const std::string document = dir.File("letter.rtf");
    std::ofstream(document) << "text";
    const std::string lockFile = LockFileNameFor(document);

    TDocumentLock lock;
    ASSERT_EQ(lock.Acquire(document), TDocumentLockResult::Taken);
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(IsDocumentLockedHere(document));
    // The trailing newline makes the match exact: with pid 42 it would not match a line
    // "pid=4242".
    EXPECT_NE(FileText(lockFile).find("pid=" + std::to_string(::getpid()) + "\n"),
              std::string::npos);

    const std::string theirs = "user=someone\nhost=elsewhere.invalid\npid=4242\n";
    // Truncating and rewriting the file stands for another instance taking the lock over.
    std::ofstream(lockFile, std::ios::trunc) << theirs;
    lock.Release();
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(IsDocumentLockedHere(document));
    EXPECT_EQ(FileText(lockFile), theirs);

    TDocumentLock other;
    EXPECT_EQ(other.Acquire(document), TDocumentLockResult::HeldElsewhere);
    // The holder text joins the file's user and host values as "user on host".
    EXPECT_EQ(other.Holder(), "someone on elsewhere.invalid");
    EXPECT_FALSE(other.Held());
}

} // namespace
