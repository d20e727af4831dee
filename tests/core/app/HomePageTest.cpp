/*
 * Drives the home page's visibility through a sequence of window events and checks the addresses
 * it builds. One page lives through all the steps, so a step starts from the state that the
 * previous one left.
 */
#include "core/app/HomePage.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(HomePage, staysBehindWorkingWindowsUntilTheLastChildWindowCloses)
{
    struct Step {
        const char* event;
        bool wasChild;
        int childrenLeft;
        bool visibleAfter;
    };
    HomePage page;
    page.show();
    ASSERT_TRUE(page.isVisible());
    // A closing modal window has wasChild false, so the page stays hidden even with no children
    // left; the last child's closing brings it back.
    const Step steps[] = {
        {"child window opened", false, 0, false},
        {"second child opened", false, 0, false},
        {"a child closed, one left", true, 1, false},
        {"last child closed", true, 0, true},
        {"modal window opened", false, 0, false},
        {"modal window closed", false, 0, false},
        {"child opened", false, 0, false},
        {"last child closed", true, 0, true},
    };
    for (const Step& step : steps) {
        // The label picks the call: "opened" means windowCreated, which ignores the two numbers.
        if (std::string_view(step.event).find("opened") != std::string_view::npos)
            page.windowCreated();
        else
            page.windowFreed(step.wasChild, step.childrenLeft);
        EXPECT_EQ(page.isVisible(), step.visibleAfter) << step.event;
    }
}

TEST(HomePage, addressCarriesProgramUnitAndComputerInThatOrder)
{
    // The blank in the computer id must arrive as %20.
    const QUrl url = HomePage::address("http://portal.example/", "ORVANE", "07801", "3d12 ab");
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "http://portal.example/home_wall.php?program_name=ORVANE&hospcode=07801&comp_id=3d12%20ab");
    EXPECT_EQ(HomePage::manualAddress("http://portal.example/").toString(),
              "http://portal.example/index.php?m=manual&a=home");
}
