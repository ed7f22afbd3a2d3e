// Names of the snapshot PDB files written for the samples of a probe trajectory.
#pragma once
#include <string>

// directoryName/<input file name without folder and extension><index in at least 4 digits>.pdb
std::string snapShotFileName(const std::string& directoryName, const std::string& inputFilename, int index);
