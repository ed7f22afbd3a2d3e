// The C-alpha trace of the protein: data here, its GL drawing supplied by the render library.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "geometry/Vector3d.h"

struct BackboneData {
    Vector3d caCoord;
    std::string chainID;
    float distanceToNext = 0.0f;
};

class Backbone;

// Implemented by the render library; without one (no GL context), a backbone holds data only.
class BackboneDrawing {
public:
    virtual ~BackboneDrawing() = default;
    virtual void init(Backbone& backbone) = 0;
    virtual void render(Backbone& backbone, std::map<std::string, Vector3d>& coloursAndChains, bool colourChains) = 0;
    virtual void release(Backbone& backbone) = 0;
};

class Backbone {
public:
    unsigned int cylinderList = 0;
    unsigned int sphereList = 0;
    void* cylinderQuadric = nullptr;
    void* sphereQuadric = nullptr;
    std::vector<BackboneData> entries;

    // Set once by the view when a GL context exists.
    static BackboneDrawing* drawing;

    Backbone() = default;
    Backbone(const Backbone&) = delete;
    Backbone& operator=(const Backbone&) = delete;
    ~Backbone();

    void init();
    void addCoord(Vector3d newCoord, std::string newChainID);
    void subtractVectorFromLocalPosition(Vector3d toDo);
    void calcDistances();
    void render(std::map<std::string, Vector3d> coloursAndChains, bool colourChains);

private:
    bool drawingInitialised_ = false;
};
