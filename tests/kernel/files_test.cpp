/*
 * Exercises the handle-based file calls against real host files. Each test puts bytes on drive C:
 * through the fixture, opens them by DOS path, and checks the returned counts and codes as well as
 * what the host file holds afterwards. Handles come from _lopen or _lcreat and stop working at
 * _lclose.
 */
#include "kernel_fixture.h"

using FileTest = KernelTest;

TEST_F(FileTest, ReadsComeShortAtTheEnd) {
    put("data.bin", "0123456789");
    HFILE file = _lopen("C:\\DATA.BIN", OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[100] = {};
    EXPECT_EQ(_lread(file, buffer, 4), 4u);
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 0u);
    // Origin 2 counts from the end: 10 bytes less 3 is offset 7, which leaves exactly the three
    // bytes the next read returns.
    EXPECT_EQ(_llseek(file, -3, 2), 7);
    EXPECT_EQ(_lread(file, buffer, 65535), 3u);
    EXPECT_EQ(_lread(file, buffer, 65536), UINT(-1));  // more than a 16-bit count
    EXPECT_EQ(_lwrite(file, "x", 1), UINT(-1));        // opened for reading only
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileTest, BadHandlesFailTheCall) {
    put("data.bin", "abc");
    HFILE file = _lopen("c:\\data.bin", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_lclose(file), 0);
    char buffer[4];
    // The closed handle must fail just like numbers that no open in this test returned, so closing
    // has to retire it.
    for (HFILE bad : {file, HFILE(0), HFILE(-1), HFILE(4), HFILE(999)}) {
        EXPECT_EQ(_lread(bad, buffer, 1), UINT(-1)) << bad;
        EXPECT_EQ(_lwrite(bad, buffer, 1), UINT(-1)) << bad;
        EXPECT_EQ(_llseek(bad, 0, 0), -1) << bad;
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
    }
    // Misuse of a handle is also recorded, not only refused. This is checked before the failing
    // opens below so that they cannot account for the entry.
    EXPECT_FALSE(problems().empty());
    EXPECT_EQ(_lopen("C:\\MISSING.BIN", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\WINDOWS", OF_READ), HFILE_ERROR);  // a directory is no file
    EXPECT_EQ(_lcreat("C:\\NODIR\\NEW.BIN", 0), HFILE_ERROR);
}

TEST_F(FileTest, CreateWriteAndSharing) {
    put("Out/old.bin", "old contents");
    HFILE created = _lcreat("C:\\OUT\\OLD.BIN", 0);  // empties the existing file
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lwrite(created, "new", 3), 3u);
    EXPECT_EQ(_lclose(created), 0);
    EXPECT_EQ(get("Out/old.bin"), "new");

    HFILE reader = _lopen("C:\\OUT\\OLD.BIN", OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(reader, HFILE_ERROR);
    // The reader denies writing, so both an open for writing and a create are refused, while a
    // second reader still gets in.
    EXPECT_EQ(_lopen("C:\\OUT\\OLD.BIN", OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat("C:\\OUT\\OLD.BIN", 0), HFILE_ERROR);
    HFILE second = _lopen("C:\\OUT\\OLD.BIN", OF_READ | OF_SHARE_DENY_NONE);
    EXPECT_NE(second, HFILE_ERROR);
    _lclose(second);
    _lclose(reader);

    HFILE writer = _lopen("C:\\OUT\\OLD.BIN", OF_READWRITE);
    ASSERT_NE(writer, HFILE_ERROR);
    // The same conflict in the other order: the writer is already there, so an open that denies
    // writing has to fail.
    EXPECT_EQ(_lopen("C:\\OUT\\OLD.BIN", OF_READ | OF_SHARE_DENY_WRITE), HFILE_ERROR);
    _lclose(writer);
    // Still "new": the refused _lcreat above must not have emptied the file before it failed.
    EXPECT_EQ(get("Out/old.bin"), "new");
}

TEST_F(FileTest, DatesAndDeletion) {
    put("a.bin", "a");
    put("b.bin", "b");
    HFILE source = _lopen("C:\\A.BIN", OF_READ);
    HFILE target = _lopen("C:\\B.BIN", OF_READWRITE);
    // 1994-06-15 13:45:30
    const WORD time = (13 << 11) | (45 << 5) | 15, date = (14 << 9) | (6 << 5) | 15;
    // Seconds are packed in units of two, so 30 is stored as 15, and years count from 1980, so
    // 1994 is 14. The handle was opened for reading only, and setting its time works all the same.
    ASSERT_EQ(DosSetFileTime(source, time, date), DOS_OK);
    WORD got_time = 0, got_date = 0;
    ASSERT_EQ(DosGetFileTime(source, &got_time, &got_date), DOS_OK);
    EXPECT_EQ(got_time, time);
    EXPECT_EQ(got_date, date);
    EXPECT_EQ(DosSetFileTime(target, got_time, got_date), DOS_OK);
    _lclose(source);
    _lclose(target);
    EXPECT_EQ(DosGetFileTime(target, &got_time, &got_date), DOS_INVALID_HANDLE);

    EXPECT_EQ(DosDeleteFile("c:\\b.BIN"), DOS_OK);
    EXPECT_FALSE(std::filesystem::exists(on_c("b.bin")));
    // Each reason for failure has its own code: a missing name, a missing directory on the way,
    // and a directory where a file is needed.
    EXPECT_EQ(DosDeleteFile("c:\\b.BIN"), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(DosDeleteFile("c:\\NODIR\\b.BIN"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(DosDeleteFile("c:\\WINDOWS"), DOS_ACCESS_DENIED);
}
