/*
 * Defines program-wide options and builds the panel that edits them along with some settings of
 * other modules; a link call names no entry, so each must stay behind the entry it belongs to.
 */
#include "engine/general_options.h"

#include "engine/computation_settings.h"

namespace {

struct Defaults {
    int refreshTime = 1;
    int positionsLimit = 0;
    // Feeds only the check box below: the variable useCompression is defined elsewhere and gets
    // its start value there.
    bool useCompression = true;
    bool traceWithGraphics = true;
};

}

int refreshTime = Defaults().refreshTime;
int positionsLimit = Defaults().positionsLimit;
bool traceWithGraphics = Defaults().traceWithGraphics;

Interface generalOptionsInterface(bool& minimalRecursion)
{
    Interface interface;
    interface.title = "General options";
    // Three columns of short entries, so that the panel fits a window of 800 pixels.
    interface.addLabel("Refresh time (x 100 ms) :", 0, 0);
    // In units of 100 ms, the range runs from 100 ms to one second.
    interface.addInteger(1, 10, Defaults().refreshTime, 0, 1);
    interface.linkInt(refreshTime, "refreshTime");
    interface.addCheckBox("Use the minimal recursive structure (no trace)", false, 2, 0, 1, 2);
    interface.linkBool(minimalRecursion, "minimalRecursion");
    // The false repeats the default in computation_settings.cpp, whose struct is not visible here,
    // so the two must change together.
    interface.addCheckBox("Normal check after random cycles", false, 2, 2);
    interface.linkBool(normalCheckLast, "normalCheckLast");
    interface.addCheckBox("Use compression (Dots-and-Boxes only)", Defaults().useCompression, 0, 2);
    interface.setToolTip("Positions are represented with a more compact string.\n"
                         "This feature is available only for Dots-and-Boxes.");
    interface.linkBool(useCompression, "useCompression");
    interface.addLabel("Positions limit (in millions) :", 1, 0);
    interface.addInteger(0, 1000, Defaults().positionsLimit, 1, 1);
    interface.linkInt(positionsLimit, "positionsLimit");
    interface.addCheckBox("Trace with graphics", Defaults().traceWithGraphics, 1, 2);
    interface.linkBool(traceWithGraphics, "traceWithGraphics");
    return interface;
}
