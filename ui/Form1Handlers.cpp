#include "ui/Form1Handlers.h"

#include "ui/TForm1.h"

namespace velmora::ui {

using platform::dockDropHandler;
using platform::dragDropHandler;
using platform::handler;

// Each entry with what runs it: the menu entry's caption (menu > entry) or
// the event.
std::vector<platform::HandlerInfo> form1Handlers()
{
    return {
        handler("nouveau1Click", &TForm1::nouveau1Click), // Fichier > Nouveau
        handler("Ovrire1Click", &TForm1::Ovrire1Click), // Fichier > Ovrire...
        handler("Enregistrer1Click", &TForm1::Enregistrer1Click), // Fichier > Enregistrer
        handler("EnregistrerSous1Click", &TForm1::EnregistrerSous1Click), // Fichier > Enregistrer Sous...
        handler("Miseenpage1Click", &TForm1::Miseenpage1Click), // Fichier > Mise en page...
#ifndef VELMORA_REDUCED_BUILD
        handler("I1Click", &TForm1::I1Click), // Fichier > Imprimer...
#endif
        handler("Quitter1Click", &TForm1::Quitter1Click), // Fichier > Quitter
        handler("Defair1Click", &TForm1::Defair1Click), // Edition > Annuler
        handler("Couper1Click", &TForm1::Couper1Click), // Edition > Couper
        handler("Copier1Click", &TForm1::Copier1Click), // Edition > Copier
        handler("Coller1Click", &TForm1::Coller1Click), // Edition > Coller
        handler("Recherche1Click", &TForm1::Recherche1Click), // Edition > Recherche...
        handler("N4Click", &TForm1::N4Click), // Edition > Remplacer...
        handler("Attiendre1Click", &TForm1::Attiendre1Click), // Edition > Attiendre...
        handler("Slecitionnertout1Click", &TForm1::Slecitionnertout1Click), // Edition > Sélecitionner tout
        handler("h1Click", &TForm1::h1Click), // Edition > Heure/Date
        // Format > Retoure automatique à la ligne
        handler("Retoureautomatiquelaligne1Click", &TForm1::Retoureautomatiquelaligne1Click),
        handler("Font1Click", &TForm1::Font1Click), // Format > Polic...
        handler("Apropos1Click", &TForm1::Apropos1Click), // ? > A propos de Scribane
        handler("FormCloseQuery", &TForm1::FormCloseQuery), // the window's close request
        handler("FormCreate", &TForm1::FormCreate), // the window's creation
        handler("Timer1Timer", &TForm1::Timer1Timer), // each tick of the selection watch
        dragDropHandler("Memo1DragDrop", &TForm1::Memo1DragDrop), // a drop on the memo
        dockDropHandler("FormDockDrop", &TForm1::FormDockDrop), // a dock drop on the window
    };
}

} // namespace velmora::ui
