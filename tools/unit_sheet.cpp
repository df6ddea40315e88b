// Draws the sheet of every unit type's look in the game's window from the built data, page by page,
// and writes the pages as pictures "UnitSheet1.png", "UnitSheet2.png", ... into the folder given
// (the current one by default), to look at every type and level side by side. Run from the build
// folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/unit_sheet [folder]
#include "GameTool.h"
#include "UnitSheet.h"
#include "ui/utils/uiScavenger.h"
#include "vrxEngine.h"

#include <OgreRenderWindow.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    int pages = 0;
    size_t looks = 0;
    const int status = tool::withGame("unit-sheet", [&](vrx::cApplication& application) {
        vrx::cView* root = new vrx::cView(nullptr);
        root->show();
        root->enable();
        Ogre::RenderWindow* window = vrx::cEngine::getSingleton().getRenderWindow();
        {
            tool::cUnitSheet sheet(root, static_cast<vrx::Float>(window->getWidth()),
                                   static_cast<vrx::Float>(window->getHeight()), 10);
            for (int page = 0; page < sheet.pages(); ++page)
            {
                sheet.showPage(page);
                // The window shows the frame drawn before the last.
                for (int frame = 0; frame < 3; ++frame)
                    application.processFrame(1.0f / 60.0f);
                window->writeContentsToFile(folder + "/UnitSheet" + std::to_string(page + 1) + ".png");
            }
            pages = sheet.pages();
            looks = sheet.cells().size();
        }
        delete root;
        vrx::cScavenger::freeAll();
    });
    std::printf("%zu looks on %d pages written to %s/UnitSheet1.png ...\n", looks, pages, folder.c_str());
    return status != 0 || pages == 0 ? 1 : 0;
}
