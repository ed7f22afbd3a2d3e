// A stand-in for the commands' view: records every call as "name args" and gives the answers a test sets;
// the residue commands work on the table of FakeResidueView (chains A, C and a blank chain).
#pragma once
#include <fstream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CallLog.h"
#include "FakeResidueView.h"
#include "app/CommandView.h"

// Prints as "x,y,z", so a colour argument is logged as, for example, " 1,0,0.5".
inline std::ostream& operator<<(std::ostream& out, const Vector3d& v)
{
    return out << v.x << ',' << v.y << ',' << v.z;
}

// Every override appends one entry to the inherited calls, and CallLog::count can then check how
// often an exact entry occurred.
class FakeCommandView : public CommandView, public CallLog {
public:
    // The residue commands forward to this table and add no log entries.
    FakeResidueView residues;
    // The argument text of the last call of that name, or "none".
    std::string last(const std::string& name) const
    {
        // Searches newest first. The name must be the whole first word: "setSlab" does not match
        // "setSlabMode 1", because the next character is 'M' and not a space. An entry with no
        // arguments gives an empty string, which a test can tell apart from "none".
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->rfind(name, 0) == 0 && (it->size() == name.size() || (*it)[name.size()] == ' '))
                return it->size() == name.size() ? std::string() : it->substr(name.size() + 1);
        return "none";
    }

    // Residue calls go straight to the table and are not logged, so their effects can only be
    // checked through the table's answers.
    bool addNewResidue(const std::string& l, Vector3d c, int r) override { return residues.addNewResidue(l, c, r); }
    bool checkResChain(const std::string& l, int r) override { return residues.checkResChain(l, r); }
    bool checkResiduesInAllChains(const std::string& l, int r, Vector3d c) override
    {
        return residues.checkResiduesInAllChains(l, r, c);
    }
    bool addAllResidues(char ch, Vector3d c) override { return residues.addAllResidues(ch, c); }
    bool removeResidue(const std::string& l, int r, bool s) override { return residues.removeResidue(l, r, s); }
    bool removeAllResidues(char ch) override { return residues.removeAllResidues(ch); }
    void removeAllResidues() override { residues.removeAllResidues(); }
    int findMaxRes(char ch) override { return residues.findMaxRes(ch); }
    int maxResidueNumber() override { return residues.maxResidueNumber(); }
    std::string getListOfChains() override { return residues.getListOfChains(); }
    std::string updateLists() override { return residues.updateLists(); }

    // Each answer_ field starts as false or 0 until a test sets it; the call returns it after
    // logging its name.
    bool proteinStatus() override { log(std::string("proteinStatus")); return answer_proteinStatus; }
    bool answer_proteinStatus{};
    bool hasProteinLoaded() override { log(std::string("hasProteinLoaded")); return answer_hasProteinLoaded; }
    bool answer_hasProteinLoaded{};
    // Only the name is logged; the progress bar argument is ignored.
    bool initializeHaptics(QProgressBar* a0) override { (void)a0; log(std::string("initializeHaptics")); return answer_initializeHaptics; }
    bool answer_initializeHaptics{};
    // Example: initializeProtein(2, "x.pdb") logs "initializeProtein 2 x.pdb".
    int initializeProtein(int a0, const std::string& a1) override { log(std::string("initializeProtein") + argText(a0, a1)); return answer_initializeProtein; }
    int answer_initializeProtein{};
    bool falconDevice() override { log(std::string("falconDevice")); return answer_falconDevice; }
    bool answer_falconDevice{};
    void RenderSingleFrameAndComputeHapticStructures() override { log(std::string("RenderSingleFrameAndComputeHapticStructures")); }
    void closeMolecule() override { log(std::string("closeMolecule")); }
    void resetALL() override { log(std::string("resetALL")); }
    void setReconfigureMolecule(int a0) override { log(std::string("setReconfigureMolecule") + argText(a0)); }
    void setNewSphereSize(float a0) override { log(std::string("setNewSphereSize") + argText(a0)); }
    void setGraphicsQuality(int a0) override { log(std::string("setGraphicsQuality") + argText(a0)); }
    // Logs only the name; the path goes to vrmlWrittenTo instead.
    bool writeVRMLfile(const std::string& a0) override
    {
        log(std::string("writeVRMLfile"));
        vrmlWrittenTo = a0;
        // A temporary stream creates or truncates the file at a0 and writes one header line,
        // whatever answer_writeVRMLfile says.
        std::ofstream(a0) << "#VRML V2.0 utf8\n";
        return answer_writeVRMLfile;
    }
    std::string vrmlWrittenTo;
    bool answer_writeVRMLfile{};
    void scrollUpView() override { log(std::string("scrollUpView")); }
    void scrollDownView() override { log(std::string("scrollDownView")); }
    void updateBasedOnCamera() override { log(std::string("updateBasedOnCamera")); }
    // Floats are printed with the stream's default formatting: scaleProtein(0.5f, 1.0f) logs
    // "scaleProtein 0.5 1".
    void scaleProtein(float a0, float a1) override { log(std::string("scaleProtein") + argText(a0, a1)); }
    void set3DMode(bool a0) override { log(std::string("set3DMode") + argText(a0)); }
    void toggleEyeSeperation() override { log(std::string("toggleEyeSeperation")); }
    void setSlabMode(bool a0) override { log(std::string("setSlabMode") + argText(a0)); }
    void setSlabAmount(float a0) override { log(std::string("setSlabAmount") + argText(a0)); }
    // Bools are printed as digits because boolalpha is not set: setHapticsTranslate(true) logs
    // "setHapticsTranslate 1".
    void setHapticsTranslate(bool a0) override { log(std::string("setHapticsTranslate") + argText(a0)); }
    void toggleWorkspace(bool a0) override { log(std::string("toggleWorkspace") + argText(a0)); }
    void toggleHapticsMarker(bool a0) override { log(std::string("toggleHapticsMarker") + argText(a0)); }
    void setShowDeviceDirection(bool a0) override { log(std::string("setShowDeviceDirection") + argText(a0)); }
    void setShowProbeCamView(bool a0) override { log(std::string("setShowProbeCamView") + argText(a0)); }
    void toggleHapticLight(bool a0) override { log(std::string("toggleHapticLight") + argText(a0)); }
    void updateShaders() override { log(std::string("updateShaders")); }
    void setShowProbeShadow(bool a0) override { log(std::string("setShowProbeShadow") + argText(a0)); }
    void setShowProteinShadow(bool a0) override { log(std::string("setShowProteinShadow") + argText(a0)); }
    void setShowBasePlane(bool a0) override { log(std::string("setShowBasePlane") + argText(a0)); }
    void setPlaneHeight(float a0) override { log(std::string("setPlaneHeight") + argText(a0)); }
    void waterAction(bool a0) override { log(std::string("waterAction") + argText(a0)); }
    void hydroAction(bool a0) override { log(std::string("hydroAction") + argText(a0)); }
    void toggleShadows(bool a0) override { log(std::string("toggleShadows") + argText(a0)); }
    // Uses the operator<< above, so a black background logs "setBackgroundColor 0,0,0".
    void setBackgroundColor(Vector3d a0) override { log(std::string("setBackgroundColor") + argText(a0)); }
    void showTrajectory(bool a0) override { log(std::string("showTrajectory") + argText(a0)); }
    // Example: ReSizeGLScene(800, 600) logs "ReSizeGLScene 800 600".
    void ReSizeGLScene(int a0, int a1) override { log(std::string("ReSizeGLScene") + argText(a0, a1)); }
    void setShowCaptureArea(bool a0) override { log(std::string("setShowCaptureArea") + argText(a0)); }
    void setCaptureAreaToWindow(bool a0) override { log(std::string("setCaptureAreaToWindow") + argText(a0)); }
    std::string getCaptureWidth() override { log(std::string("getCaptureWidth")); return answer_getCaptureWidth; }
    // The string answers start as "0000" rather than empty.
    std::string answer_getCaptureWidth{"0000"};
    std::string getCaptureHeight() override { log(std::string("getCaptureHeight")); return answer_getCaptureHeight; }
    std::string answer_getCaptureHeight{"0000"};
    void SetExportToMovie(bool a0) override { log(std::string("SetExportToMovie") + argText(a0)); }
    void SetExportToImages(bool a0) override { log(std::string("SetExportToImages") + argText(a0)); }
    void setShowResidueBeingTouched(bool a0) override { log(std::string("setShowResidueBeingTouched") + argText(a0)); }
    void setShowResidueLabels(bool a0) override { log(std::string("setShowResidueLabels") + argText(a0)); }
    void setShowCloseResidueLabels(bool a0) override { log(std::string("setShowCloseResidueLabels") + argText(a0)); }
    void setVaryTransparency(bool a0) override { log(std::string("setVaryTransparency") + argText(a0)); }
    void setPercentageOfResiduesToLabel(float a0) override { log(std::string("setPercentageOfResiduesToLabel") + argText(a0)); }
    void setFontSizeSmall() override { log(std::string("setFontSizeSmall")); }
    void setFontSizeMedium() override { log(std::string("setFontSizeMedium")); }
    void setFontSizeLarge() override { log(std::string("setFontSizeLarge")); }
    void toggleBackboneColours() override { log(std::string("toggleBackboneColours")); }
    void setSnapShotInterval(float a0) override { log(std::string("setSnapShotInterval") + argText(a0)); }
    void startTakingSnapShots() override { log(std::string("startTakingSnapShots")); }
    void stopTakingSnapShots() override { log(std::string("stopTakingSnapShots")); }
    void resetSnapShotData() override { log(std::string("resetSnapShotData")); }
    int getSnapShotCounterInt() override { log(std::string("getSnapShotCounterInt")); return answer_getSnapShotCounterInt; }
    int answer_getSnapShotCounterInt{};
    std::string getSnapShotCounter() override { log(std::string("getSnapShotCounter")); return answer_getSnapShotCounter; }
    std::string answer_getSnapShotCounter{"0000"};
    // The path is logged, unlike writeVRMLfile, so last("saveSnapShots") returns it.
    bool saveSnapShots(const std::string& a0) override { log(std::string("saveSnapShots") + argText(a0)); return answer_saveSnapShots; }
    bool answer_saveSnapShots{};
    void setImageCaptureInterval(float a0) override { log(std::string("setImageCaptureInterval") + argText(a0)); }
    void startCapturingImages() override { log(std::string("startCapturingImages")); }
    void stopCapturingImages() override { log(std::string("stopCapturingImages")); }
    void resetImageCapture() override { log(std::string("resetImageCapture")); }
    int getImageCaptureCounterInt() override { log(std::string("getImageCaptureCounterInt")); return answer_getImageCaptureCounterInt; }
    int answer_getImageCaptureCounterInt{};
    std::string getImageCaptureCounter() override { log(std::string("getImageCaptureCounter")); return answer_getImageCaptureCounter; }
    std::string answer_getImageCaptureCounter{"0000"};
    // The folder path is logged and the call returns answer_setDestinationFolderForImageDirectory.
    bool setDestinationFolderForImageDirectory(const std::string& a0) override { log(std::string("setDestinationFolderForImageDirectory") + argText(a0)); return answer_setDestinationFolderForImageDirectory; }
    bool answer_setDestinationFolderForImageDirectory{};
    bool saveMovie(const std::string& a0) override { log(std::string("saveMovie") + argText(a0)); return answer_saveMovie; }
    bool answer_saveMovie{};

private:
    // The fold expression puts a space before each argument, so with no arguments the result is
    // empty and the entry is the bare name.
    template <typename... Args>
    static std::string argText(Args... args)
    {
        std::ostringstream s;
        // The classic locale keeps a '.' decimal point and no digit grouping, so 1234.5 is always
        // logged as "1234.5" whatever the machine's locale.
        s.imbue(std::locale::classic());
        ((s << ' ' << args), ...);
        return s.str();
    }
    // Appends to the inherited calls in call order; clear() empties them between test steps.
    void log(const std::string& text) { calls.push_back(text); }
};
