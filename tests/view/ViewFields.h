// The view's input fields as a plain struct, with the defaults of a freshly built view, for the input logic.
#pragma once

namespace viewtest {

struct ViewFields {
    // Camera.
    float currentCamZ = 0.0f, newCamZ = 0.0f, zoomT = 0.0f;
    bool hapticsTransformations = false;
    float oldMolXtrans = 0.0f, oldMolYtrans = 0.0f;

    // Mouse and handles.
    int currentMouseX = 0, currentMouseY = 0, mouseX = 0, mouseY = 0;
    float prevCamWidth = 0, prevCamHeight = 0;
    float prevVidMinX = 0, prevVidMinY = 0, prevVidMaxX = 0, prevVidMaxY = 0;
    bool leftMouseButtonProbeCamHandle = false;
    bool leftMouseButtonOnBottomLeftVideoHandle = false, leftMouseButtonOnBottomRightVideoHandle = false;
    bool leftMouseButtonOnTopLeftVideoHandle = false, leftMouseButtonOnTopRightVideoHandle = false;
    bool leftMouseButtonOnMovingVideoHandle = false;
    int videoMinX = 0, videoMinY = 0, videoMaxX = 1280, videoMaxY = 360;
    bool fitToWindow = false, showCaptureArea = false;
    float camViewWidth = 380.0f, camViewHeight = 172.0f;
    bool showProbeCamView = false;
    bool capturingImages = false;
    int imageCaptureCounter = 0;
};

} // namespace viewtest
