// The settings of a page's address, as the terminal takes them from its
// command line and environment.

#include "platform/web/page_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(PageSettings, ColourIsTheCommandLineArgument) {
  EXPECT_EQ(ReadPageSettings("?colour=12").settings.arguments, std::vector<std::string>{"12"});
  // The leading question mark may be missing, %32 is decoded to "2" and so gives "12", and the
  // unknown x adds no argument.
  EXPECT_EQ(ReadPageSettings("colour=1%32&x=y").settings.arguments, std::vector<std::string>{"12"});
  // The viewer itself answers a wrong scheme, as it does a wrong argument.
  EXPECT_EQ(ReadPageSettings("?colour=99").settings.arguments, std::vector<std::string>{"99"});
  // Without a colour the list is empty; it does not hold an empty string.
  EXPECT_TRUE(ReadPageSettings("").settings.arguments.empty());
}

TEST(PageSettings, AdapterNamesAsTheEnvironmentsAndItsTextMode) {
  struct Case {
    const char* query;
    AdapterModel adapter;
    std::uint8_t mode;
  };
  // Monochrome adapters start in text mode 7, the others here in mode 3. Names match in capitals
  // too, and an empty query gives the VGA in colour.
  const Case cases[] = {{"?adapter=mda", AdapterModel::Mda, 7},       {"?adapter=CGA", AdapterModel::Cga, 3},
                        {"?adapter=ega-mono", AdapterModel::EgaMono, 7}, {"", AdapterModel::VgaColour, 3},
                        {"?adapter=vga", AdapterModel::VgaColour, 3}};
  for (const Case& c : cases) {
    const PageSettingsResult read = ReadPageSettings(c.query);
    EXPECT_TRUE(read.error.empty()) << c.query;
    EXPECT_EQ(read.settings.adapter, c.adapter) << c.query;
    EXPECT_EQ(read.settings.initialMode, c.mode) << c.query;
  }
  EXPECT_NE(ReadPageSettings("?adapter=hercules").error.find("is not an adapter"), std::string::npos);
}

TEST(PageSettings, RowsAreTheMostTheAdapterAndTheWindowHold) {
  // The result steps through 50, 43 and 25 rows and is the largest that fits both limits: 45 rows
  // of window give 43 on a VGA, and 60 give 43 on an EGA. A window of 10 rows still gives 25, the
  // least there is.
  EXPECT_EQ(PageScreenRows(AdapterModel::VgaColour, 60), 50);
  EXPECT_EQ(PageScreenRows(AdapterModel::VgaColour, 45), 43);
  EXPECT_EQ(PageScreenRows(AdapterModel::EgaColour, 60), 43);
  EXPECT_EQ(PageScreenRows(AdapterModel::Cga, 60), 25);
  EXPECT_EQ(PageScreenRows(AdapterModel::VgaColour, 30), 25);
  EXPECT_EQ(PageScreenRows(AdapterModel::VgaColour, 10), 25);
}

}  // namespace
