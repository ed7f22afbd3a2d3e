// The loaded molecule and everything built from it.
#pragma once
#include <atomic>
#include <cstdint>
#include <ios>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/Vector3d.h"
#include "molecule/Atom.h"
#include "molecule/Backbone.h"
#include "platform/files/RegularFile.h"
#include "molecule/SurfaceStore.h"

class AtomLinkedList;
class IntersectionPoint;
namespace GLSL {
class GLShader;
}
namespace freetype {
struct font_data;
}

// Reads a T from s after applying f; text after the number is ignored.
template <class T>
bool from_string(T& t, const std::string& s, std::ios_base& (*f)(std::ios_base&))
{
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    return !(in >> f >> t).fail();
}

class Protein {
public:
    Vector3d maxCoord;
    Vector3d minCoord;
    Vector3d midPoint;
    std::vector<Atom*> heavyAtomList;
    bool colourBackboneByChain = false;
    // Cleared by a refused load pass on the UI thread while the servo tick of the attached device reads it.
    std::atomic<bool> initialised{false};
    std::vector<Atom*> myList;
    Atom** theListPtr = nullptr;
    // [chain][residue number]; empty until built. x: -2 absent, -1 present without colour.
    std::vector<std::vector<Vector3d>> residueColourTable;
    int32_t maxResidueNumber = 0;
    int32_t numberOfChains = 0;
    std::vector<std::string> chainNames;
    int32_t myListSize = 0;
    std::string inputFilename = "myPDB.pdb";

    // Atom grid and surface build state.
    AtomLinkedList** gridCells = nullptr;
    Vector3d* boundaryCells = nullptr;
    int32_t cellCount = 0;
    int32_t boundaryCellCount = 0;
    int32_t residueSearchPosition = 0;
    std::vector<IntersectionPoint*> globalPointList;
    float cellsX = 0, cellsY = 0, cellsZ = 0, cellsYZ = 0;
    float inverseCellSize[3] = {0, 0, 0};
    float gridOrigin[3] = {0, 0, 0};
    float gridMax[3] = {0, 0, 0};
    float gridOriginCopy[3] = {0, 0, 0};
    bool needsGridUpdate = false;
    // Pooled storage of the grid and the surface; null until the load pass builds them.
    std::unique_ptr<SurfaceStore> surfaceStore;

    Backbone myBackbone;

    // Vertex buffers of the sphere model (filled by the render library).
    // --- drawing fields (render library) ---
    bool useVBO = false;
    // Heavy-atom mesh: buffers of positions, colours and normals, then of triangle indices.
    unsigned int vboIDs[3] = {0, 0, 0};
    unsigned int indexVBO = 0;
    std::vector<uint32_t> meshIndices;
    std::vector<float> meshVertices;
    std::vector<float> meshNormals;
    std::vector<float> meshColours;
    int64_t triangleCount = 0;
    int64_t vertexCount = 0;
    int32_t heavyAtomCount = 0;
    unsigned int vboIDsHydrogen[3] = {0, 0, 0};
    unsigned int indexVBOHydrogen = 0;
    std::vector<uint32_t> meshIndicesHydrogen;
    std::vector<float> meshVerticesHydrogen;
    std::vector<float> meshNormalsHydrogen;
    std::vector<float> meshColoursHydrogen;
    int64_t triangleCountHydrogen = 0;
    int64_t vertexCountHydrogen = 0;
    int32_t hydrogenCount = 0;
    // Level each mesh was last built at, 0 while it holds nothing.
    int meshLevel = 0;
    int meshLevelHydrogen = 0;

    // Releases the GL side of the vertex buffers; set by the render library.
    static void (*deleteVBOStructures)(Protein&);

    Protein() = default;
    Protein(const Protein&) = delete;
    Protein& operator=(const Protein&) = delete;
    ~Protein();

    void init(std::string input);
    void constructChainList(std::vector<char>* chainIDs);
    bool isInit() const { return initialised; }
    Atom* getAtom(int index) const;
    int getAmountOfAtoms() const { return int(myList.size()); }
    int GetMyListSize() const { return myListSize; }
    Vector3d* getMidPoint() { return &midPoint; }
    Vector3d getMaxCoord() const { return maxCoord; }
    Vector3d getMinCoord() const { return minCoord; }
    std::string getInputFilename() const { return inputFilename; }
    Vector3d getAtomColour(Atom* t) const;
    void hapticScale(float newValue) { SuperAtom::origHapticRadius = newValue; }
    void SetVBO(bool vbo) { useVBO = vbo; }
    bool GetVBO() const { return useVBO; }

    // Residue table and residue searches.
    void constructMaxResidueInChains(std::vector<char>* chainIDs, std::vector<int>* maxRes);
    bool checkResidue(int chain, int res) const;
    bool AtomHasBeenColoured(int chain, int res) const;
    void setResidueColour(int chain, int res, Vector3d colour);
    bool removeResidueColour(int chain, int res);
    void clearResidueList();
    std::string constructStringOfResidues() const;
    bool checkForChainIDExist(std::string residueLabel, std::string testChainID, bool& carryOn);
    bool checkForConstantResidueExist(std::string residueLabel, std::string testChainID, bool& carryOn);
    bool checkForResidueExist(std::string residueLabel);

    // Backbone trace.
    void renderBackboneTrace(std::map<std::string, Vector3d> coloursAndChains)
    {
        myBackbone.render(std::move(coloursAndChains), colourBackboneByChain);
    }
    void toggleBackboneColours() { colourBackboneByChain = !colourBackboneByChain; }

    // Residue number of a residue text: a decimal prefix, 0 without digits.
    static int residueNumberOf(const std::string& text);

    // --- surface (defined by the surface library) ---
    // A grid needing more cells than this is refused: the load pass then clears `initialised` (the load-failure
    // path) instead of allocating for a stray atom far away or an absurd radius.
    static constexpr double kMaxGridCells = 8.0 * 1024 * 1024;
    // Threads the load pass and the worker spread the build over; 0 means one per core. The surface is the same
    // for every count. Set while no build runs.
    static int surfaceThreads;

    // Load pass on the UI thread; the worker's sweep, which returns as soon as stillActive is false and is true
    // when it ran to its end.
    bool initialLoop(class ProgressWindow& initProcessWind);
    void calculateIntersectionsGrid(const std::vector<Atom*>& theList, class ProgressWindow& initProcessWind);
    void updateGridCell(int c);
    bool floodFillQueue(float timeClamp, const std::atomic<bool>& stillActive);
    // Why the load or the build failed (for tools; the view shows its load-failure message); null otherwise. A
    // fixed text, so that setting it needs no memory.
    const char* loadFailure = nullptr;
    // Why the file could not be opened (none when it was), and the errno behind it; for the tools' messages.
    FileRefusal openRefusal = FileRefusal::none;
    int openError = 0;
    unsigned long long openReadBytes = 0; // for a read error: the bytes read before it
    // Arrays, so that each text has one address that can be compared.
    static constexpr char kOutOfMemoryReading[] = "not enough memory to read the file";
    static constexpr char kOutOfMemoryBuilding[] = "not enough memory to build the surface";
    static constexpr char kGridTooLarge[] = "the structure needs an unreasonably large grid";

    // Atom grid. constructRegularGridOfAtoms is false (and builds nothing) when the grid would be refused.
    bool constructRegularGridOfAtoms(Vector3d minCoord, Vector3d maxCoord);
    void setUpAccessor();
    void findBoundaryCells();
    void getBoundingBox(float& mX, float& mY, float& mZ, float& MX, float& MY, float& MZ) const;
    void setNeedsGridUpdate(bool newState);
    bool readNeedsGridUpdate() const;
    bool isPrimitiveIntersectingOctreeCell(const float Bmin[3], const float Bmax[3], int primitiveIndex) const;
    void resetAtomLists();
    int flatCellIndex(float x, float y, float z) const;
    // Point location: the cell coordinates of p, false when p lies outside the grid.
    bool locateCell(const Vector3d& p, int cell[3]) const;

    // Probe queries of the servo tick: they read with acquire loads, allocate nothing and take no lock.
    Atom* collisionCheck(Vector3d HIP, bool& res) const;
    Atom* collisionCheck_Threshold(Vector3d HIP, bool& res) const;
    bool penetrationCheck(const Vector3d* HIP, Atom* inContact) const;

    // --- drawing (defined by the render library) ---
    // Vertex buffers exist only while useVBO is set. The builders size the arrays for the level (at most 22) and,
    // when the meshes do not fit in memory, release everything and clear useVBO: the atoms are then drawn one by one.
    void CreateVBOStructures();
    void CreateVBOStructuresHydrogens();
    void ConstructVBO(int level);
    void ConstructVBOHydrogen(int level);
    // Colours of the heavy-atom mesh as last built; `level` is that mesh's level.
    void updateColours(int level);
    void DeleteVBOStructures();
    void renderProteinVBO(GLSL::GLShader* shader);
    void renderProteinVBOHydrogen(GLSL::GLShader* shader);
    void render(GLSL::GLShader* shader, bool hydrogens, bool waters, bool shadows, bool grid, bool hapticLight);
    void renderOutsideOfShader(bool hydrogens, bool waters, bool shadows, bool grid, bool hapticLight);
    void renderH20(bool shadows, bool grid, bool hydrogens);
    void renderHAPTIC(bool shadows);
    void renderGridOverlay();
    // Grid cells: wire boxes and the atoms each cell lists.
    void drawBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) const;
    void drawCurrentCell(Vector3d HIP) const;
    void renderCell(bool hydrogens, bool waters, bool shadows, bool grid, bool hapticLight);
    void renderSingleCell(int32_t index, bool hydrogens, bool waters, bool shadows, bool grid, bool hapticLight);
    // Atom labels: heavyAtomList in depth order from the camera, and the three label routines.
    void sortAtomsToCamera(const float camera[3]);
    void renderAllAtomLabels(bool camView, int size, float percent, const float localSCP[3], bool varyTransparency,
                             const float camera[3], const freetype::font_data& font, const double modelView[16],
                             const double projection[16], const int viewport[4], float yoffset, int atomOneId,
                             int atomTwoId, int atomThreeId) const;
    void renderClosestAtomLabels(bool camView, int size, bool varyTransparency, const float camera[3],
                                 const float localSCP[3], const freetype::font_data& our_font,
                                 const double modelView[16], const double projection[16], const int viewport[4],
                                 float yoffset, int atomOneId, int atomTwoId, int atomThreeId) const;
    void renderCurrentAtomLabel(bool camera, const float cameraPos[3], const float localSCP[3], int size,
                                const freetype::font_data& font, const double modelView[16],
                                const double projection[16], const int viewport[4], float yoffset, int atomOneId,
                                int atomTwoId, int atomThreeId) const;

    // --- export (defined by the export library) ---
    // Probe radius (model units) the atom radii were inflated with: the reader takes it during init, which the
    // view calls right after construction.
    float loadedProbeRadius = SuperAtom::origHapticRadius;
    // The atoms as a VRML97 scene of spheres; false when the file could not be written.
    bool writeVRMLFile(const std::string& filename) const;
    // A copy of the input file with a marker atom at the model position (probeX, probeY, probeZ).
    bool writePDBFile(const std::string& filename, float probeX, float probeY, float probeZ) const;

private:
    const Vector3d* residueEntry(int chain, int res) const;
    // The load sequence of init.
    void load(const std::string& input);
    // The worker's sweep one cell at a time, when the build could not be spread over threads.
    bool sweepCells(const std::atomic<bool>& stillActive);
};
