# The shared folder of real PDB files: beside the checkout, or the workplace's copy. Tests that need a
# file from it skip when it is missing; the small ones they need are copied into tests/data.
get_filename_component(_beside ${CMAKE_SOURCE_DIR}/../shared/pdb ABSOLUTE)
if(EXISTS ${_beside})
  set(TESSOMAR_SHARED_PDB ${_beside})
elseif(EXISTS /work/shared/pdb)
  set(TESSOMAR_SHARED_PDB /work/shared/pdb)
else()
  set(TESSOMAR_SHARED_PDB ${_beside})
endif()
