# The shared folder of real PDB files: the environment's TESSOMAR_SHARED_PDB, else beside the checkout. Tests that need a
# file from it skip when it is missing; the small ones they need are copied into tests/data.
get_filename_component(_beside ${CMAKE_SOURCE_DIR}/../shared/pdb ABSOLUTE)
if(DEFINED ENV{TESSOMAR_SHARED_PDB} AND EXISTS "$ENV{TESSOMAR_SHARED_PDB}")
  set(TESSOMAR_SHARED_PDB "$ENV{TESSOMAR_SHARED_PDB}")
else()
  set(TESSOMAR_SHARED_PDB ${_beside})
endif()
