/*
 * Fills the element colour and inflated-radius maps from two fixed tables, on each construction.
 */
#include "molecule/DataTables.h"

#include "molecule/Atom.h"

DataTables::DataTables()
{
    struct Colour {
        const char* element;
        int r, g, b;
    };
    static const Colour colours[] = {
        {"C", 200, 200, 200}, {"O", 240, 0, 0},     {"H", 255, 255, 255}, {"N", 143, 143, 255},
        {"S", 255, 200, 50},  {"P", 255, 165, 0},   {"CL", 0, 255, 0},    {"BR", 165, 42, 42},
        {"ZN", 165, 42, 42},  {"NA", 0, 0, 255},    {"FE", 255, 165, 0},  {"F", 255, 165, 0},
        {"MG", 42, 128, 42},  {"CA", 128, 128, 128},
    };
    // The 0-255 channels become 0 to 1; for example, O's 240 becomes 0.941.
    for (const auto& c : colours)
        colourList[c.element] = {float(c.r / 255.0), float(c.g / 255.0), float(c.b / 255.0)};

    // van der Waals radius in Å x 10, before the probe is added.
    struct Radius {
        const char* element;
        float added;
    };
    static const Radius radii[] = {
        {"AG", 17.2f}, {"AR", 18.8f}, {"AS", 18.5f}, {"AU", 18.0f}, {"B", 18.5f},  {"BR", 18.5f}, {"C", 17.0f},
        {"CD", 15.8f}, {"CL", 17.5f}, {"CU", 14.0f}, {"F", 14.7f},  {"FE", 18.0f}, {"GA", 18.7f}, {"H", 12.0f},
        {"HE", 14.0f}, {"HG", 18.0f}, {"I", 19.8f},  {"IN", 19.3f}, {"K", 27.5f},  {"KR", 20.2f}, {"LI", 18.0f},
        {"MN", 17.3f}, {"MG", 17.3f}, {"N", 15.5f},  {"NA", 22.7f}, {"NE", 15.4f}, {"NI", 16.3f}, {"O", 15.2f},
        {"P", 18.0f},  {"PB", 20.2f}, {"PD", 16.3f}, {"PT", 17.2f}, {"S", 18.0f},  {"SE", 19.0f}, {"SI", 21.0f},
        {"SN", 21.7f}, {"TE", 20.6f}, {"TL", 19.6f}, {"U", 18.6f},  {"XE", 21.6f}, {"ZN", 13.9f},
    };
    // Each radius is the probe radius plus the table value; for C, 15.2 + 17.0 = 32.2.
    // origHapticRadius is read here, so a later change reaches only tables built after it.
    for (const auto& r : radii)
        vdwRadii[r.element] = SuperAtom::origHapticRadius + r.added;
}
