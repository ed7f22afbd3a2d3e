# The shared folder of real PDB files: ../shared/pdb beside the checkout unless -DTESSOMAR_SHARED_PDB=... names
# another. Tests that need a file from it fail under the test command when it is missing (skip by hand); the
# small ones they need are copied into tests/data.
get_filename_component(_beside ${CMAKE_SOURCE_DIR}/../shared/pdb ABSOLUTE)
set(TESSOMAR_SHARED_PDB ${_beside} CACHE PATH "Folder of the shared PDB files (1ubq.pdb, 2btv.pdb, ...)")
if(NOT EXISTS ${TESSOMAR_SHARED_PDB})
  message(STATUS "Shared PDB files: ${TESSOMAR_SHARED_PDB} does not exist; the tests that need them will say so")
endif()
