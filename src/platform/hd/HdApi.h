// HD-API-shaped device layer over the simulated haptic device (see Simulator.h).
#pragma once
#include <cstdint>

namespace hd {

using HHD = unsigned int;
using HDenum = unsigned int;
using HDerror = unsigned int;
using HDCallbackCode = unsigned int;
using HDSchedulerHandle = unsigned long;
using HDushort = unsigned short;
using HDint = int;
using HDdouble = double;
using HDstring = const char*;

using HDSchedulerCallback = HDCallbackCode (*)(void* pUserData);

struct HDErrorInfo {
    HDerror errorCode;
    int internalErrorCode;
    HHD hHD;
};

inline constexpr HDstring HD_DEFAULT_DEVICE = nullptr;
inline constexpr HHD HD_INVALID_HANDLE = 0xFFFFFFFFu;
inline constexpr HDSchedulerHandle HD_INVALID_SCHEDULER_HANDLE = ~0ul;

// Error codes.
inline constexpr HDerror HD_SUCCESS = 0x0000;
inline constexpr HDerror HD_INVALID_ENUM = 0x0100;
inline constexpr HDerror HD_INVALID_VALUE = 0x0101;
inline constexpr HDerror HD_INVALID_OPERATION = 0x0102;
inline constexpr HDerror HD_BAD_HANDLE = 0x0103;
inline constexpr HDerror HD_DEVICE_FAULT = 0x0200;
inline constexpr HDerror HD_DEVICE_ALREADY_INITIATED = 0x0201;
inline constexpr HDerror HD_COMM_ERROR = 0x0202;
inline constexpr HDerror HD_ILLEGAL_BEGIN = 0x0300;
inline constexpr HDerror HD_ILLEGAL_END = 0x0301;
inline constexpr HDerror HD_SCHEDULER_FULL = 0x0400;
inline constexpr HDerror HD_SCHEDULER_NOT_RUNNING = 0x0401;
inline constexpr HDerror HD_TIMER_ERROR = 0x0402;

// Scheduler callback results and priorities.
inline constexpr HDCallbackCode HD_CALLBACK_DONE = 0;
inline constexpr HDCallbackCode HD_CALLBACK_CONTINUE = 1;
inline constexpr HDushort HD_MIN_SCHEDULER_PRIORITY = 0;
inline constexpr HDushort HD_MAX_SCHEDULER_PRIORITY = 0xFFFF;
inline constexpr HDushort HD_DEFAULT_SCHEDULER_PRIORITY = 0x7FFF;

// Capabilities for hdEnable / hdDisable / hdIsEnabled.
inline constexpr HDenum HD_FORCE_OUTPUT = 0x4000;

// Parameters of hdGet* / hdSetDoublev.
inline constexpr HDenum HD_CURRENT_BUTTONS = 0x2000;          // int: button bit mask
inline constexpr HDenum HD_CURRENT_POSITION = 0x2050;         // 3 doubles, mm
inline constexpr HDenum HD_CURRENT_VELOCITY = 0x2051;         // 3 doubles, mm/s
inline constexpr HDenum HD_CURRENT_TRANSFORM = 0x2052;        // 16 doubles, column-major
inline constexpr HDenum HD_CURRENT_FORCE = 0x2700;            // 3 doubles, N
inline constexpr HDenum HD_UPDATE_RATE = 0x2600;              // int, Hz
inline constexpr HDenum HD_INSTANTANEOUS_UPDATE_RATE = 0x2601; // double, Hz
inline constexpr HDenum HD_USABLE_WORKSPACE_DIMENSIONS = 0x2550; // 6 doubles: min xyz, max xyz, mm
inline constexpr HDenum HD_MAX_WORKSPACE_DIMENSIONS = 0x2551;    // 6 doubles
inline constexpr HDenum HD_NOMINAL_MAX_FORCE = 0x2603;        // double, N
inline constexpr HDenum HD_NOMINAL_MAX_STIFFNESS = 0x2604;    // double, N/mm
inline constexpr HDenum HD_DEVICE_MODEL_TYPE = 0x2501;        // string
inline constexpr HDenum HD_DEVICE_VENDOR = 0x2502;            // string
inline constexpr HDenum HD_DEVICE_DRIVER_VERSION = 0x2503;    // string

inline constexpr HDint HD_DEVICE_BUTTON_1 = 1 << 0;
inline constexpr HDint HD_DEVICE_BUTTON_2 = 1 << 1;

HHD hdInitDevice(HDstring deviceName);
void hdDisableDevice(HHD hHD);
void hdMakeCurrentDevice(HHD hHD);
HHD hdGetCurrentDevice();

// Pops the most recent error of the calling thread; HD_SUCCESS when there is none.
HDErrorInfo hdGetError();
inline bool hdIsError(const HDErrorInfo& e) { return e.errorCode != HD_SUCCESS; }
const char* hdGetErrorString(HDerror code);

void hdEnable(HDenum cap);
void hdDisable(HDenum cap);
bool hdIsEnabled(HDenum cap);

// Scheduler: one servo thread for all devices. Asynchronous callbacks run every tick in priority
// order until they return HD_CALLBACK_DONE or are unscheduled; synchronous ones run once on the servo
// thread while the caller waits (at once when the caller is the servo thread itself).
HDSchedulerHandle hdScheduleAsynchronous(HDSchedulerCallback callback, void* pUserData, HDushort priority);
void hdScheduleSynchronous(HDSchedulerCallback callback, void* pUserData, HDushort priority);
// Removes a callback; from another thread it returns only when the callback is not running.
void hdUnschedule(HDSchedulerHandle handle);
void hdStartScheduler();
// Stops the servo thread and waits for the tick in progress.
void hdStopScheduler();

void hdBeginFrame(HHD hHD);
void hdEndFrame(HHD hHD);

void hdGetDoublev(HDenum pname, HDdouble* params);
void hdGetIntegerv(HDenum pname, HDint* params);
void hdSetDoublev(HDenum pname, const HDdouble* params);
HDstring hdGetString(HDenum pname);

// The performance counter of the machine (steady clock, nanoseconds); the simulator can inject a stall.
int64_t performanceCounter();
int64_t performanceFrequency();

} // namespace hd
