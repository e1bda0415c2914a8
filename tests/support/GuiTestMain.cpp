// The main of every GUI test program: one application object for the whole
// program, set up as the program's entry sets it up, on Qt's offscreen
// platform unless QT_QPA_PLATFORM names another.

#include "platform/model/ClassRegistry.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/model/ClassInfo.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApplication(argc, argv);
    velmora::platform::TApplication application;
    application.setTitle("Scribane");
    velmora::platform::ClassRegistry::instance().registerClass(velmora::platform::TMenuItem::staticClassInfo());
    return RUN_ALL_TESTS();
}
