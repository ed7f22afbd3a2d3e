// Device and molecule start-up and close, the device warnings, the quality change and the way out.
#include <GL/glew.h>

#include "view/COpenGL.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "export/WmvFile.h"
#include "haptics/Haptics.h"
#include "molecule/Atom.h"
#include "molecule/Protein.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "render/overlays/DeviceOverlays.h"
#include "surface/CapacityStop.h"
#include "view/CapacityRecord.h"
#include "view/SphereResolution.h"
#include "view/StartupTexts.h"

namespace OpenGLForm {

namespace {

// The surface build's capacity stops only record, on whichever thread meets them; the UI thread shows them.
CapacityRecord& capacityRecord()
{
    static CapacityRecord record;
    static const bool installed = [] {
        setCapacityStop(&record);
        return true;
    }();
    (void)installed;
    return record;
}

// Vertex buffers at level L: the ARB extension counts only above level 4.
bool vertexBuffersFor(int level)
{
    return (level > 4 && glewGetExtension("GL_ARB_vertex_buffer_object")) ||
           glewGetExtension("GL_EXT_vertex_buffer_object") || glewGetExtension("GL_vertex_buffer_object");
}

}  // namespace

// The warnings' side of the view: its two dialogs and the steps of a Reset answer.
class COpenGL::Warnings final : public WarningHost {
public:
    explicit Warnings(COpenGL& view) : view_(view) {}

    bool slowRateSilenced() override { return view_.hapticSlowError && view_.hapticSlowError->getToggled(); }
    void openWarning(DeviceWarning warning, std::function<void(int)> answer) override
    {
        if (warning == DeviceWarning::RateTooSlow) {
            if (view_.hapticSlowError)
                return view_.hapticSlowError->show(std::move(answer));
        } else if (ResetErrorDialog* box = view_.movingMessageBoxWithResit.get()) {
            box->setTitle(kDeviceWarningTitle);
            box->setText(deviceWarningText(warning));
            box->setLocation(100, 100);
            return box->show(std::move(answer));
        }
        answer(kDialogOK);  // no dialog to ask: nothing may stay waiting
    }
    void restartHaptics() override { view_.restartHaptics(); }
    void setReconfigureMolecule(int f) override { view_.setReconfigureMolecule(f); }
    void scaleProtein(float scale, float offset) override { view_.scaleProtein(scale, offset); }
    void resetALL() override { view_.resetALL(); }

private:
    COpenGL& view_;
};

WarningSequence& COpenGL::warnings()
{
    if (!warnings_) {
        warningHost_ = std::make_unique<Warnings>(*this);
        warnings_ = std::make_unique<WarningSequence>(*warningHost_, waitingForUser);
    }
    return *warnings_;
}

void COpenGL::fatal(const std::string& text, const std::string& caption, int exitCode)
{
    startupServices().fatalExit(*this, text, caption, exitCode);
}

// ---- Device start-up ----

void COpenGL::releaseDevices()
{
    // No answer of an open warning may reach a device object that is about to go.
    if (warnings_)
        warnings_->abandon();
    newErrors = nullptr;
    if (haptics == deviceObjects_.chosen())
        haptics = nullptr;
    usingHaptics = haptics != nullptr && haptics->getUsingDevice();
}

bool COpenGL::initializeHaptics(QProgressBar* statusBarProgressBar)
{
    // The device layer opens a device once, so the objects of an earlier open go first: their servo callbacks
    // unscheduled, their devices closed, their display lists and texture deleted in this context.
    releaseDevices();
    makeCurrent();
    const auto releaseGL = [this](Haptics& device) {
        if (makeCurrent())
            releaseDeviceOverlays(device);
    };
    Haptics* chosen = deviceObjects_.startNew(
        myComponentWidth, myComponentHeight, statusBarProgressBar, [] { return startupServices().chooseDevice(); },
        releaseGL);
    if (chosen != nullptr)
        haptics = chosen;
    if (haptics != nullptr) {
        usingHaptics = haptics->getUsingDevice();
        deviceParams = haptics->getDeviceParams();
        haptics->setHapticLightEnabled(false);
        if (makeCurrent())
            loadTexture(*haptics, ui::executableFolder());
    } else {
        usingHaptics = false;
    }
    return usingHaptics;
}

// ---- Protein load ----

int COpenGL::initializeProtein(int renderingQuality, const std::string& input)
{
    // File > Open closes first; a molecule still here would otherwise stay attached to the device.
    if (protein)
        closeMolecule();
    capacityRecord();
    protein = std::make_unique<Protein>();
    protein->init(input);
    if (!protein->isInit())
        return 0;

    midPointWhenLoaded = *protein->getMidPoint();
    listOfChainIDs.clear();
    maxResNumbers.clear();
    protein->constructChainList(&listOfChainIDs);
    protein->constructMaxResidueInChains(&listOfChainIDs, &maxResNumbers);
    maxResNumber = 0;
    for (int highest : maxResNumbers)
        maxResNumber = std::max(maxResNumber, highest);

    int level = renderingQuality;
    setSphereResolution(&level);
    sphereResolution = level;

    // Without a context there are no buffers: the atoms are drawn one by one (and nothing is drawn at all).
    if (makeCurrent() && vertexBuffersFor(level)) {
        protein->SetVBO(true);
        protein->CreateVBOStructures();
        protein->ConstructVBO(level);
    } else {
        protein->SetVBO(false);
    }

    const float e = protein->getMaxCoord().size();
    translationVector = Vector3d(0.0f, 0.0f, -e - 100.0f);
    initialZoom = newCamZ = currentCamZ = e + 100.0f;
    initialTransform = translationVector;

    // Attached with force feedback off (a new device object starts with it off, closing switches it off): no
    // servo tick queries the surface before the load pass has built the grid.
    if (activeDevice())
        haptics->resetProteinData(protein.get(), translationVector);

    showWorkspace = true;
    finishedLoadingProtein = true;
    return level;
}

void COpenGL::setSphereResolution(int* level)
{
    const int64_t atoms = protein ? protein->GetMyListSize() : 0;
    *level = sphereResolutionFor(atoms, *level);
}

// ---- First frame and surface ----

void COpenGL::RenderSingleFrameAndComputeHapticStructures()
{
    const bool gl = makeCurrent();
    if (gl && shaderYESNO)
        setShadowsUniform(1);
    if (!getProteinState())
        return;

    if (gl) {
        glDrawBuffer(GL_BACK);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (shaderYESNO) {
            if (shader != nullptr)
                shader->use();
            if (shadows)
                setShadowsUniform(1);
        }
        glPushMatrix();
        setLookAt();
        readBackMatrices();
        glPopMatrix();
        if (render3DMode)
            draw3D();
        else
            draw2D();
        // The user sees the molecule before the surface computation starts.
        SwapOpenGLBuffers();
    }

    if (!initProcessWind_)
        initProcessWind_ = startupServices().makeInitialProcessingView();
    protein->initialLoop(*initProcessWind_);
    initProcessWind_->hideWindow();

    if (checkSurfaceBuild())
        return;
    if (!protein->isInit()) {
        // The grid was refused (a stray atom far away, an absurd radius): the molecule cannot be explored.
        finishedLoadingProtein = false;
        fatal(kLoadFailureText, kLoadFailureCaption, kLoadFailureExitCode);
        return;
    }

    if (makeCurrent() && protein->GetVBO() && vertexBuffersFor(sphereResolution)) {
        protein->CreateVBOStructuresHydrogens();
        protein->ConstructVBOHydrogen(sphereResolution);
    }
    fireFloodFillThread();
}

void COpenGL::fireFloodFillThread() { handleToFFThread.start(protein.get()); }

void COpenGL::terminateFloodFillThread() { handleToFFThread.stop(); }

bool COpenGL::checkSurfaceBuild()
{
    const std::optional<CapacityError> error = capacityRecord().take();
    if (error) {
        fatal(capacityErrorText(*error), std::string(), kCapacityExitCode);
        return true;
    }
    // A worker that ran out of memory ends unfinished and leaves its reason; read only once it has returned.
    if (protein && handleToFFThread.exited() && protein->loadFailure) {
        std::fprintf(stderr, "Tessomar Orvu: %s\n", protein->loadFailure);
        fatal(kLoadFailureText, kLoadFailureCaption, kLoadFailureExitCode);
        return true;
    }
    return false;
}

// ---- Close ----

void COpenGL::closeMolecule()
{
    // The worker has ended (and let go of the molecule) when this returns.
    terminateFloodFillThread();
    if (haptics != nullptr) {
        // Under stateLock, so that the tick in progress has finished: no molecule, no contact pointers into it,
        // force feedback off.
        haptics->resetProteinData(nullptr);
        if (activeDevice())
            haptics->resetWorkspace();
    }
    usingHaptics = false;
    finishedLoadingProtein = false;
    // Its vertex buffers and trace lists go with the context current.
    makeCurrent();
    protein.reset();
    // A worker that met a full list while it was being joined only recorded it.
    checkSurfaceBuild();
}

void COpenGL::resetALL()
{
    newCamZ = currentCamZ = initialZoom;
    translationVector = initialTransform;
    Transform = initTransform;
    LastRot = initLastRot;
    ThisRot = initThisRot;
    if (activeDevice())
        haptics->reset(translationVector);
}

void COpenGL::shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    if (warnings_)
        warnings_->abandon();
    // A movie being written is finished, so that the file is complete.
    capturingImages = false;
    wmvFile.reset();
    if (protein)
        closeMolecule();
    // The servo thread ends before the device objects go; nothing ticks while static destructors run.
    const bool gl = makeCurrent();
    deviceObjects_.shutdown([gl](Haptics& device) {
        if (gl)
            releaseDeviceOverlays(device);
    });
    haptics = nullptr;
    usingHaptics = false;
    newErrors = nullptr;
    if (initProcessWind_)
        initProcessWind_->hideWindow();
}

// ---- Device warnings and restart ----

void COpenGL::checkErrorsinHaptics()
{
    if (checkSurfaceBuild())
        return;
    if (waitingForUser || !activeDevice())
        return;
    newErrors = haptics->getMyErrors();
    warnings().check(*newErrors);
}

void COpenGL::restartHaptics()
{
    if (haptics != nullptr)
        haptics->restartHaptics();
}

// ---- Probe radius and quality ----

void COpenGL::setNewSphereSize(float newHapticRadius)
{
    SuperAtom::hapticRadius = SuperAtom::origHapticRadius = SuperAtom::defaultHapticRadius = newHapticRadius * 10.0f;
}

void COpenGL::setGraphicsQuality(int level)
{
    level = graphicsQualityLevel(level);
    sphereResolution = level;
    if (!makeCurrent())
        return;
    SuperAtom::remakeList(level);
    if (protein && protein->GetVBO()) {
        protein->DeleteVBOStructures();
        protein->CreateVBOStructures();
        protein->CreateVBOStructuresHydrogens();
        protein->ConstructVBO(level);
        protein->ConstructVBOHydrogen(level);
    }
}

void COpenGL::scaleHapticRadius(float newScale)
{
    if (!getProteinState())
        return;
    if (haptics != nullptr)
        haptics->calcSubtractionAmount(newScale * 10.0f);
    protein->hapticScale(newScale * 10.0f);
}

// ---- State queries ----

bool COpenGL::getProteinState() const { return protein != nullptr && protein->isInit(); }

bool COpenGL::pollHapticFirstEntry() { return activeDevice() && haptics->getFirstEntry(); }

void COpenGL::getContactAtoms(std::string& oneS, std::string& twoS, std::string& threeS)
{
    if (haptics != nullptr)
        haptics->getContactAtoms(oneS, twoS, threeS);
}

void COpenGL::getContactAtoms(int* atomOneId, int* atomTwoId, int* atomThreeId)
{
    int ids[3] = {-1, -1, -1};
    if (haptics != nullptr)
        haptics->getContactAtoms(ids[0], ids[1], ids[2]);
    *atomOneId = ids[0];
    *atomTwoId = ids[1];
    *atomThreeId = ids[2];
}

Atom* COpenGL::getCurrentAtom() { return haptics != nullptr ? haptics->getCurrentAtom() : nullptr; }

float COpenGL::getHapticRate() { return activeDevice() ? haptics->getLastFrameTimeNEW() : 0.0f; }

void COpenGL::setReconfigureMolecule(int f)
{
    if (getProteinState() && haptics != nullptr)
        haptics->setReconfiguringMolecule(f);
}

int COpenGL::getReconfigureMolecule() { return getProteinState() && haptics != nullptr ? haptics->getStatus() : 0; }

bool COpenGL::showPBar() { return getProteinState() && haptics != nullptr && haptics->getStatus() == 2; }

}  // namespace OpenGLForm
