// A FIFO where a file is expected: every way the platform opens a named file reads it as no
// file at once, and nothing writes over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

#include "kernel_fixture.h"

using SpecialFileTest = KernelTest;

namespace {

// Runs `call`; one that waits on the FIFO fails the test, and is let go by a writer that
// opens and closes the FIFO, so that a fault cannot hang the suite.
template <class Result>
Result WithoutWaiting(const std::string& fifo, std::function<Result()> call) {
    auto pending = std::async(std::launch::async, call);
    if (pending.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        ADD_FAILURE() << "the call waits on the FIFO";
        while (pending.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
        }
    }
    return pending.get();
}

}  // namespace

TEST_F(SpecialFileTest, AFifoReadsAsNoFileAndStaysAFifo) {
    std::filesystem::create_directories(on_c("WINDOWS"));
    const std::string fifo = on_c("WINDOWS/CONTROL.INI");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

    std::string value = WithoutWaiting<std::string>(fifo, [] {
        char buffer[40] = "";
        GetPrivateProfileString("Glimmerframes", "Bmp", "(none)", buffer, sizeof buffer, "CONTROL.INI");
        return std::string(buffer);
    });
    EXPECT_EQ(value, "(none)");
    EXPECT_EQ(WithoutWaiting<int>(fifo, [] {
                  return GetPrivateProfileInt("Glimmerframes", "Mode", 7, "C:\\WINDOWS\\CONTROL.INI");
              }),
              7);
    EXPECT_FALSE(WithoutWaiting<BOOL>(fifo, [] {
        return WritePrivateProfileString("Glimmerframes", "Bmp", "C:\\X.BMP", "CONTROL.INI");
    }));
    EXPECT_EQ(WithoutWaiting<HFILE>(fifo, [] { return _lopen("C:\\WINDOWS\\CONTROL.INI", OF_READ); }),
              HFILE_ERROR);
    EXPECT_EQ(WithoutWaiting<HFILE>(fifo, [] { return _lopen("C:\\WINDOWS\\CONTROL.INI", OF_WRITE); }),
              HFILE_ERROR);
    EXPECT_EQ(WithoutWaiting<HFILE>(fifo, [] { return _lcreat("C:\\WINDOWS\\CONTROL.INI", 0); }),
              HFILE_ERROR);
    FILE* stream = WithoutWaiting<FILE*>(fifo, [] { return DosOpenForReading("C:\\WINDOWS\\CONTROL.INI"); });
    EXPECT_EQ(stream, nullptr);
    if (stream) std::fclose(stream);

    struct stat info {};
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
}
