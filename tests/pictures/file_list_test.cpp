/*
 * Checks how the next picture file is picked: in directory order, at random, or across all three
 * file types. The tests put small files into the picture directory, set gSettings and open the
 * list through OpenOn; each Next then returns one name and moves the state in gFileList. Where the
 * order of several files matters it is taken from Enumerate, because a directory search promises
 * no sorted order. Open leaves the search just before the chosen picture, so the first sequential
 * Next returns that picture. Opening again within a test takes a fresh PictureFileList first, so
 * that no position or last pick carries over.
 */
#include <set>

#include "picture_fixture.h"

namespace {

class FileListTest : public PictureTest {
protected:
    void Files(std::initializer_list<const char*> names) {
        // Three bytes make no valid picture, but walking the list deals only with names.
        for (const char* name : names) Put(name, {1, 2, 3});
    }
    // The directory search's own order for a pattern: the list walks exactly this.
    static std::vector<std::string> Enumerate(const char* pattern) {
        std::vector<std::string> names;
        FindData search = {};
        for (int found = DosFindFirst(pattern, 0, &search); found == DOS_OK; found = DosFindNext(&search))
            names.push_back(search.name);
        return names;
    }
    // Open on `chosen` with the pattern of its extension, as the show's first step does.
    void OpenOn(const char* chosen, const char* pattern) {
        // Six bytes are the five characters of a pattern such as *.bmp and its terminating zero,
        // so the extension must have three letters.
        std::memcpy(gFileList.pattern, pattern, 6);
        Open(chosen);
    }
    std::string Next() {
        char name[256] = "";
        NextPicture(name);
        return name;
    }
    std::vector<std::string> Walk(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(Next());
        return names;
    }
};

TEST_F(FileListTest, WalksInDirectoryOrderAndWraps) {
    Files({"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp", "g.jpg"});
    std::vector<std::string> order = Enumerate("*.bmp");
    ASSERT_EQ(order.size(), 6u);

    // The chosen picture first: Open leaves the search after the last entry.
    gSettings.fileType = 1;
    OpenOn(order[0].c_str(), "*.bmp");
    EXPECT_EQ(ErrorState, kErrorNone);
    // The index is 0 both before and after the first Next, because that call runs off the end of
    // the directory and wraps to the first entry.
    EXPECT_EQ(gFileList.index, 0);
    EXPECT_EQ(Next(), order[0]);
    EXPECT_EQ(gFileList.index, 0);
    EXPECT_EQ(Next(), order[1]);
    EXPECT_EQ(gFileList.index, 1);

    // The fifth: the search stands on the fourth.
    gFileList = PictureFileList{};
    OpenOn(order[4].c_str(), "*.bmp");
    // The index counts from 0, so 3 is the entry before the chosen one and Next moves it to 4.
    // Three more picks pass the end of the six entries: 5, 0, 1.
    EXPECT_EQ(gFileList.index, 3);
    EXPECT_EQ(gFileList.search.name, order[3]);
    EXPECT_EQ(Next(), order[4]);
    EXPECT_EQ(gFileList.index, 4);
    EXPECT_EQ(Walk(3), (std::vector<std::string>{order[5], order[0], order[1]}));
    EXPECT_EQ(gFileList.index, 1);
}

TEST_F(FileListTest, ChosenNameIsFoundWhateverTheCaseOfItsLetters) {
    Files({"x.bmp", "y.bmp"});
    std::vector<std::string> order = Enumerate("*.bmp");
    std::string upper = order[1];
    for (char& c : upper) c = char(std::toupper(c));
    gSettings.fileType = 1;
    // Name and pattern are both in upper case here, yet Next returns the name as the directory
    // spells it.
    OpenOn(upper.c_str(), "*.BMP");
    EXPECT_EQ(ErrorState, kErrorNone);
    EXPECT_EQ(gFileList.index, 0);
    EXPECT_EQ(Next(), order[1]);
}

TEST_F(FileListTest, MissingChosenPictureIsAnError) {
    Files({"x.bmp"});
    OpenOn("GONE.BMP", "*.BMP");
    EXPECT_EQ(ErrorState, kErrorPictureUnreadable);
    EXPECT_STREQ(gErrorFileName, "GONE.BMP");
}

TEST_F(FileListTest, SinglePictureIsEveryPick) {
    Files({"only.gif", "other.bmp"});
    // With one file a random pick can only be entry 0, so the rule against repeating the last pick
    // has to give way, or the drawing would never end.
    for (int16_t random : {0, 1}) {
        SCOPED_TRACE(random);
        gFileList = PictureFileList{};
        gSettings.fileType = 3;
        gSettings.random = random;
        OpenOn("ONLY.GIF", "*.GIF");
        EXPECT_EQ(Walk(4), std::vector<std::string>(4, "only.gif"));
    }
}

TEST_F(FileListTest, AllTypesSkipATypeWithoutPictures) {
    Files({"a.bmp", "b.bmp", "c.jpg", "d.jpg"});
    std::vector<std::string> bmp = Enumerate("*.bmp"), jpg = Enumerate("*.jpg");
    // Type 4 walks BMP, JPEG and GIF in turn. The chosen file is the first BMP, so Open backs up
    // into the type before it, GIF. That type has no files, so Next moves on to BMP and returns
    // bmp[0]; the walk later passes the same gap between jpg[1] and bmp[0].
    gSettings.fileType = 4;
    OpenOn(bmp[0].c_str(), "*.BMP");
    EXPECT_STREQ(gFileList.pattern, "*.gif") << "the type before BMP, after which the walk wraps";
    EXPECT_EQ(Walk(8), (std::vector<std::string>{bmp[0], bmp[1], jpg[0], jpg[1], bmp[0], bmp[1], jpg[0], jpg[1]}));
    EXPECT_STREQ(gFileList.pattern, "*.jpg");
}

TEST_F(FileListTest, AllTypesWalkBmpJpegAndGif) {
    Files({"a.bmp", "b.gif", "c.jpg", "d.gif"});
    std::vector<std::string> gif = Enumerate("*.gif");
    gSettings.fileType = 4;
    OpenOn("c.jpg", "*.jpg");
    // The walk starts in the middle of the cycle: after the only JPEG come the GIFs, then the BMP,
    // then the JPEG again.
    EXPECT_EQ(Walk(5), (std::vector<std::string>{"c.jpg", gif[0], gif[1], "a.bmp", "c.jpg"}));
}

TEST_F(FileListTest, StepBackRepeatsThePicture) {
    Files({"a.bmp", "b.bmp", "c.jpg"});
    std::vector<std::string> bmp = Enumerate("*.bmp"), jpg = Enumerate("*.jpg");
    gSettings.fileType = 4;
    OpenOn(bmp[1].c_str(), "*.bmp");
    EXPECT_EQ(Next(), bmp[1]);
    StepBack();
    EXPECT_EQ(Next(), bmp[1]);
    // bmp[1] is the last BMP, so the walk passes on to JPEG, where the index starts again at 0.
    EXPECT_EQ(Next(), jpg[0]);
    EXPECT_EQ(gFileList.index, 0);
    StepBack();  // at the first entry of its type: back across the type change
    EXPECT_EQ(Next(), jpg[0]);
    EXPECT_EQ(Next(), bmp[0]);
}

TEST_F(FileListTest, RandomPicksNeverRepeatTheLastOne) {
    Files({"a.bmp", "b.bmp", "c.bmp"});
    std::vector<std::string> order = Enumerate("*.bmp");
    gSettings.fileType = 1;
    gSettings.random = 1;
    // A fresh list has no last pick, so its first draw is free. Over 40 seeds it has to reach all
    // three entries and not just a.bmp, on which the list was opened.
    std::set<std::string> firstPicks;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        srand15(seed);
        gFileList = PictureFileList{};
        OpenOn("a.bmp", "*.bmp");
        std::vector<std::string> picks = Walk(30);
        firstPicks.insert(picks[0]);
        for (size_t i = 1; i < picks.size(); ++i) ASSERT_NE(picks[i], picks[i - 1]) << "seed " << seed << " pick " << i;
        EXPECT_EQ(gFileList.index, 0);
    }
    EXPECT_EQ(firstPicks.size(), 3u) << "the first pick may fall on any entry, the first included";
}

// Each pick scales a 15-bit random value to the count, k = r x n / 32768, drawing again
// while k is the last pick.
TEST_F(FileListTest, RandomPickScalesTheRandomValueToTheCount) {
    Files({"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"});
    std::vector<std::string> order = Enumerate("*.bmp");
    gSettings.fileType = 1;
    gSettings.random = 1;
    for (unsigned seed : {3u, 99u, 4242u}) {
        SCOPED_TRACE(seed);
        // The generator runs once to record its values and is then seeded again, so that the list
        // draws the same ones. This works only as long as OpenOn draws nothing itself. 200 values
        // leave ample room for the redraws of 20 picks.
        srand15(seed);
        std::vector<int> values(200);
        for (int& r : values) r = rand15();
        srand15(seed);
        gFileList = PictureFileList{};
        OpenOn("a.bmp", "*.bmp");
        size_t used = 0;
        int last = -1;
        for (int i = 0; i < 20; ++i) {
            int k;
            // With five files a value of 20000 gives 100000 / 32768 = 3, and the largest, 32767,
            // gives 4, so k stays below the count. A rejected draw still uses up a value, which
            // keeps this loop in step with the list. The starting value of -1 lets the first draw
            // through.
            do k = values[used++] * 5 / 32768;
            while (k == last);
            last = k;
            ASSERT_EQ(Next(), order[k]) << "pick " << i;
        }
    }
}

TEST_F(FileListTest, SequencedModeRemembersOnlyEverySecondPickFromTheThird) {
    Files({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
    std::vector<std::string> order = Enumerate("*.bmp");
    // Picks are compared as directory positions, which is what lastPick holds. A name that is not
    // in the directory would give 4, one past the end.
    auto position = [&](const std::string& name) { return int16_t(std::find(order.begin(), order.end(), name) - order.begin()); };
    gSettings.fileType = 1;
    gSettings.random = 1;
    gSettings.mode = 5;
    srand15(7);
    OpenOn("a.bmp", "*.bmp");
    int16_t remembered = -1;
    // The counter climbs to 4 and then alternates between 3 and 4. At 3 the pick is not
    // remembered: the third pick leaves lastPick at the second, and the fourth replaces it.
    const int16_t counters[] = {1, 2, 3, 4, 3, 4, 3};
    const bool remembers[] = {true, true, false, true, false, true, false};
    for (int i = 0; i < 7; ++i) {
        int16_t pick = position(Next());
        if (remembers[i]) remembered = pick;
        else EXPECT_NE(pick, remembered) << "drawn against the last remembered pick";
        EXPECT_EQ(gFileList.pickCounter, counters[i]) << i;
        EXPECT_EQ(gFileList.lastPick, remembered) << i;
    }
    // On a palette display every pick is remembered and the counter is not used.
    gFileList = PictureFileList{};
    // The mode is still 5 here, so it is the palette display alone that puts the counter out of
    // use.
    gShell.paletteDisplay = 1;
    OpenOn("a.bmp", "*.bmp");
    for (int i = 0; i < 5; ++i) {
        int16_t pick = position(Next());
        EXPECT_EQ(gFileList.lastPick, pick);
        EXPECT_EQ(gFileList.pickCounter, 0);
    }
}

TEST_F(FileListTest, EmptiedDirectoryYieldsTheLastNameWhoseLoadFails) {
    Files({"a.bmp", "b.bmp"});
    std::vector<std::string> order = Enumerate("*.bmp");
    gSettings.fileType = 1;
    OpenOn(order[0].c_str(), "*.bmp");
    EXPECT_EQ(Walk(2), order);
    Remove("a.bmp");
    Remove("b.bmp");
    // Next passes in an empty buffer, so the name that comes back must be one the list kept from
    // its last pick. The failure shows when that name is loaded.
    std::string name = Next();
    EXPECT_EQ(name, order[1]);
    EXPECT_EQ(LoadPicture(&gPicture, name.c_str(), 0), 0);
    EXPECT_EQ(ErrorState, kErrorPictureUnreadable);
    EXPECT_EQ(gErrorFileName, order[1]);

    // With all three types and nothing left at all, the cycle stops too.
    gSettings.fileType = 4;
    EXPECT_EQ(Next(), order[1]);
    // After each type has come up empty the pattern is back at BMP, where the search began.
    EXPECT_STREQ(gFileList.pattern, "*.bmp");
}

TEST_F(FileListTest, TypeCycleWrapsBothWaysInLowerCase) {
    struct Case {
        const char* from;
        int16_t step;
        const char* to;
    };
    // The order is BMP, JPEG, GIF and round again, matched without regard to case. An unknown
    // extension is treated like BMP: *.xyz with step 1 gives *.jpg.
    const Case cases[] = {{"*.GIF", 1, "*.bmp"}, {"*.bmp", 1, "*.jpg"}, {"*.Jpg", 1, "*.gif"},
                          {"*.BMP", -1, "*.gif"}, {"*.gif", -1, "*.jpg"}, {"*.xyz", 1, "*.jpg"}};
    for (const Case& c : cases) {
        char pattern[6];
        // CycleType rewrites the pattern in place, so it gets a writable copy and not the literal.
        std::memcpy(pattern, c.from, 6);
        CycleType(pattern, c.step);
        EXPECT_STREQ(pattern, c.to) << c.from << " " << c.step;
    }
}

}  // namespace
