// The tests' scratch folders: a folder that a killed run left behind is
// removed by a later run, a folder of a live run is not.
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(ScratchDir, FoldersOfEndedRunsAreRemovedOthersKept) {
    // A process that has ended: its pid names the folder it "left".
    const pid_t ended = ::fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string left = "/tmp/taviro-app-sweep-" + std::to_string(ended) + "-Ab12Cd";
    const std::string live = "/tmp/taviro-app-sweep-" + std::to_string(::getpid()) + "-Ab12Cd";
    const std::string unnamed = "/tmp/taviro-app-sweep-Ab12Cd";  // no pid: whose it is is unknown
    for (const std::string& folder : {left, live, unnamed}) ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder;
    // A read-only file in a read-only folder goes too.
    std::ofstream(left + "/kept.pdf") << "bytes";
    ::chmod((left + "/kept.pdf").c_str(), 0400);
    ::chmod(left.c_str(), 0500);

    apptest::RemoveFoldersOfEndedRuns();
    EXPECT_FALSE(Exists(left));
    EXPECT_TRUE(Exists(live));
    EXPECT_TRUE(Exists(unnamed));
    // A ScratchDir is named after its own process.
    apptest::ScratchDir writer("named");
    EXPECT_NE(writer.Host().find("-" + std::to_string(::getpid()) + "-"), std::string::npos) << writer.Host();

    apptest::RemoveHostTree(left);
    apptest::RemoveHostTree(live);
    apptest::RemoveHostTree(unnamed);
}

}  // namespace
