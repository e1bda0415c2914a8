// The main of every GUI test program: the program's own start, once for the
// whole program, on Qt's offscreen platform unless QT_QPA_PLATFORM names
// another (also when the test list is gathered at build time).

#include "ui/Program.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    velmora::ui::Program program(argc, argv, velmora::ui::Program::Display::OffscreenUnlessAsked);
    return RUN_ALL_TESTS();
}
