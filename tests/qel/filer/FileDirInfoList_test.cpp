// The directory entry list: scans that accumulate, iteration, and stable
// sorts in both directions.
#include "FilerFixture.h"

#include <vector>

#include "filer/FileDirInfoList.h"

namespace {

class FileDirInfoListTest : public FilerTest {
protected:
    // An entry as a listing would report it.
    static dirinfo Record(const char* name, int64_t size, int16_t minute = 0)
    {
        dirinfo d;
        d.name = name;
        d.type = 1;
        d.size = size;
        d.year = 2024;
        d.month = 5;
        d.day = 6;
        d.hour = 7;
        d.minute = minute;
        d.second = 9;
        return d;
    }
    static void Add(FileDirInfoList& list, std::initializer_list<dirinfo> records)
    {
        for (const dirinfo& d : records)
            list.AddFile(&d);
    }
    static std::vector<std::string> Names(FileDirInfoList& list)
    {
        std::vector<std::string> names;
        for (FileDirectoryInfo* e = list.First(); e; e = list.Next())
            names.push_back(e->name);
        return names;
    }
    using Names_ = std::vector<std::string>;
};

}  // namespace

TEST_F(FileDirInfoListTest, ScansAccumulateAndCountWhatEachAdded)
{
    fs.write("User/b.txt", "22");
    fs.write("User/a.txt", "1");
    folder("User/sub");
    FileDirInfoList list;
    EXPECT_EQ(list.Scan(ListFiles, "/User/*", 1), 2);
    EXPECT_EQ(list.Scan(ListFiles | ListFolders | ListNoParent, "/User/*", 5), 3);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(Names(list), (Names_{"a.txt", "b.txt", "a.txt", "b.txt", "sub"}));
    EXPECT_EQ(list.Entry(0)->tag, 1);
    EXPECT_EQ(list.Entry(4)->tag, 5);
    EXPECT_EQ(list.Entry(4)->kind, 2u);
    EXPECT_EQ(list.Entry(1)->size, 2);

    // A missing folder or a pattern that matches nothing adds nothing.
    EXPECT_EQ(list.Scan(ListFiles, "/User/none/*", 0), 0);
    EXPECT_EQ(list.Scan(ListFiles, "/User/*.xyz", 0), 0);
    EXPECT_EQ(list.Count(), 5);

    // An entry added directly takes the tag of the latest scan.
    Add(list, {Record("direct", 1)});
    EXPECT_EQ(list.Entry(5)->tag, 0);
}

TEST_F(FileDirInfoListTest, IterationAndIndexing)
{
    FileDirInfoList list;
    EXPECT_EQ(list.Entry(0), nullptr);
    Add(list, {Record("one", 1), Record("two", 2)});

    // Next before First starts at the first entry.
    EXPECT_EQ(list.Next()->name, "one");
    EXPECT_EQ(list.Next()->name, "two");
    EXPECT_EQ(list.Next(), nullptr);
    Add(list, {Record("three", 3)});
    EXPECT_EQ(list.Next(), nullptr);  // stays at the end
    EXPECT_EQ(list.First()->name, "one");

    EXPECT_EQ(list.Entry(-1), nullptr);
    EXPECT_EQ(list.Entry(list.Count()), nullptr);
    EXPECT_EQ(list.Entry(2)->name, "three");

    list.Clear();
    EXPECT_EQ(list.First(), nullptr);
    list.Clear();
    Add(list, {Record("after", 1)});
    EXPECT_EQ(list.Next()->name, "after");  // Clear ended the iteration
}

TEST_F(FileDirInfoListTest, SortsAreStableInBothDirections)
{
    FileDirInfoList list;
    Add(list, {Record("big", 20, 1), Record("x", 10, 3), Record("X", 10, 2), Record("small", 5, 3)});

    list.Sort('S', true);
    EXPECT_EQ(Names(list), (Names_{"small", "x", "X", "big"}));
    list.Sort('S', false);
    EXPECT_EQ(Names(list), (Names_{"big", "x", "X", "small"}));
    list.Sort('D', true);
    EXPECT_EQ(Names(list), (Names_{"big", "X", "x", "small"}));  // x and small changed in one minute
    list.Sort('D', false);
    EXPECT_EQ(Names(list), (Names_{"x", "small", "X", "big"}));

    // Names that differ only in case keep their order.
    list.Clear();
    Add(list, {Record("ABD", 1), Record("x", 1), Record("abc", 1), Record("X", 1), Record("AB", 1)});
    list.Sort('N', true);
    EXPECT_EQ(Names(list), (Names_{"AB", "abc", "ABD", "x", "X"}));
    list.Sort('N', false);
    EXPECT_EQ(Names(list), (Names_{"x", "X", "ABD", "abc", "AB"}));
}

TEST_F(FileDirInfoListTest, TheStoredKeySortsAgain)
{
    FileDirInfoList list;
    Add(list, {Record("b", 1), Record("a", 3), Record("c", 2)});
    list.Sort('Q', true);  // an unknown key is kept and changes nothing
    EXPECT_EQ(Names(list), (Names_{"b", "a", "c"}));
    list.Sort();
    EXPECT_EQ(Names(list), (Names_{"b", "a", "c"}));

    list.Sort('S', false);
    list.Clear();
    EXPECT_EQ(list.SortKey(), 'S');
    Add(list, {Record("b", 1), Record("a", 3), Record("c", 2)});
    list.Sort();
    EXPECT_EQ(Names(list), (Names_{"a", "c", "b"}));

    // The one-key sorts leave the stored key alone.
    list.SortByTag(true);
    list.SortByName(true);
    EXPECT_EQ(Names(list), (Names_{"a", "b", "c"}));
    EXPECT_EQ(list.SortKey(), 'S');
    EXPECT_FALSE(list.Ascending());
}

namespace {

// A list that sorts its own way, as the filer's view does.
class CountingList : public FileDirInfoList {
public:
    using FileDirInfoList::Sort;
    void Sort(char key, bool ascending) override
    {
        ++sorts;
        FileDirInfoList::Sort(key, ascending);
    }
    int sorts = 0;
};

}  // namespace

TEST_F(FileDirInfoListTest, SortAgainRunsTheDerivedSort)
{
    CountingList list;
    FileDirInfoList& base = list;
    base.Sort();
    EXPECT_EQ(list.sorts, 1);
}
