// One application object for the whole test program, on whatever platform
// QT_QPA_PLATFORM names (offscreen under ctest).

#include "platform/model/ClassRegistry.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/model/ClassInfo.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qtApplication(argc, argv);
    velmora::platform::TApplication application;
    application.setTitle("Scribane");
    velmora::platform::ClassRegistry::instance().registerClass(velmora::platform::TMenuItem::staticClassInfo());
    return RUN_ALL_TESTS();
}
