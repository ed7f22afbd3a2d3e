// The probe trajectory as a multi-model PDB file: one water oxygen per sample, 80-column records.
#pragma once
#include <string>
#include <vector>

#include "geometry/Vector3d.h"

namespace recording {

// probeTrajectory_<base>_1_<samples>.pdb
std::string trajectoryFileName(const std::string& base, size_t samples);

// The file's bytes. Samples are centred model units; midPoint (the centroid taken off at load) is added back and
// the sum divided by 10, giving angstrom in the frame of the loaded file. Numbers in the C locale.
std::string trajectoryText(const std::vector<Vector3d>& samples, const Vector3d& midPoint);

} // namespace recording
