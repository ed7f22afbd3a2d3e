// File names of the recorders and the copy of the loaded PDB file put beside their output.
#pragma once
#include <string>

namespace recording {

// The loaded file's name without folder (either separator) and without its extension.
std::string inputBaseName(const std::string& inputPath);

// directory/imageSequence_<base>_ : the prefix that the frame number and ".png" complete.
std::string imageSequencePrefix(const std::string& directory, const std::string& base);
std::string imageSequenceFileName(const std::string& prefix, int counter);

// Writes bytes to path through a private file in the same folder, renamed into place, so that a failed write
// leaves no partial file. Empty on success, else why it failed.
std::string writeFileWhole(const std::string& path, const std::string& bytes);

// Copies the loaded file to directory/<base>.pdb, replacing an older copy. When that path already is the loaded
// file (same folder) nothing is written and the source stays as it is. Empty on success, else the failure text.
std::string copyLoadedPdb(const std::string& sourcePath, const std::string& directory);

} // namespace recording
