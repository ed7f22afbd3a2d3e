// Texts the main window shows for the recorders: counters and the capture size.
#pragma once
#include <string>

namespace recording {

// At least 4 digits, zero-filled ("0007"); above 9999 "ERR0".
std::string counterText(int counter);
// At least 4 digits, zero-filled.
std::string captureSizeText(int pixels);

} // namespace recording
