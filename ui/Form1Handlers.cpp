#include "ui/Form1Handlers.h"

#include "ui/TForm1.h"

namespace velmora::ui {

using platform::dockDropHandler;
using platform::dragDropHandler;
using platform::handler;

std::vector<platform::HandlerInfo> form1Handlers()
{
    return {
        handler("nouveau1Click", &TForm1::nouveau1Click),
        handler("Ovrire1Click", &TForm1::Ovrire1Click),
        handler("Enregistrer1Click", &TForm1::Enregistrer1Click),
        handler("EnregistrerSous1Click", &TForm1::EnregistrerSous1Click),
        handler("Miseenpage1Click", &TForm1::Miseenpage1Click),
#ifndef VELMORA_REDUCED_BUILD
        handler("I1Click", &TForm1::I1Click),
#endif
        handler("Quitter1Click", &TForm1::Quitter1Click),
        handler("Defair1Click", &TForm1::Defair1Click),
        handler("Couper1Click", &TForm1::Couper1Click),
        handler("Copier1Click", &TForm1::Copier1Click),
        handler("Coller1Click", &TForm1::Coller1Click),
        handler("Recherche1Click", &TForm1::Recherche1Click),
        handler("N4Click", &TForm1::N4Click),
        handler("Attiendre1Click", &TForm1::Attiendre1Click),
        handler("Slecitionnertout1Click", &TForm1::Slecitionnertout1Click),
        handler("h1Click", &TForm1::h1Click),
        handler("Retoureautomatiquelaligne1Click", &TForm1::Retoureautomatiquelaligne1Click),
        handler("Font1Click", &TForm1::Font1Click),
        handler("Apropos1Click", &TForm1::Apropos1Click),
        handler("FormCloseQuery", &TForm1::FormCloseQuery),
        handler("FormCreate", &TForm1::FormCreate),
        handler("Timer1Timer", &TForm1::Timer1Timer),
        dragDropHandler("Memo1DragDrop", &TForm1::Memo1DragDrop),
        dockDropHandler("FormDockDrop", &TForm1::FormDockDrop),
    };
}

} // namespace velmora::ui
