/*
 * Holds the C-alpha coordinates and passes all GL work to the static drawing hook, only when one
 * is set. init records whether the hook has seen this backbone, so render and the destructor call
 * the hook only then.
 */
#include "molecule/Backbone.h"

BackboneDrawing* Backbone::drawing = nullptr;

Backbone::~Backbone()
{
    // release goes only to a backbone that init handed to the drawing.
    if (drawingInitialised_ && drawing)
        drawing->release(*this);
}

void Backbone::init()
{
    if (drawing) {
        drawing->init(*this);
        drawingInitialised_ = true;
    }
}

void Backbone::addCoord(Vector3d newCoord, std::string newChainID)
{
    entries.push_back(BackboneData{newCoord, std::move(newChainID), 0.0f});
}

void Backbone::subtractVectorFromLocalPosition(Vector3d toDo)
{
    for (auto& e : entries)
        e.caCoord = e.caCoord - toDo;
}

void Backbone::calcDistances()
{
    // Each entry gets the distance to the next one in Å (model units divided by 10); for example,
    // 38 units gives 3.8. The last entry keeps 0, and consecutive entries of different chains are
    // measured too.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        entries[i].distanceToNext = (entries[i].caCoord / 10.0f).euclideanDistance(entries[i + 1].caCoord / 10.0f);
}

void Backbone::render(std::map<std::string, Vector3d> coloursAndChains, bool colourChains)
{
    if (drawing && drawingInitialised_)
        drawing->render(*this, coloursAndChains, colourChains);
}
