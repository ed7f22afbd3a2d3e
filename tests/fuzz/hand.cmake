# Hand-script parser fuzzer: the user's script files, as the simulated device reads them.
tessomar_fuzzer(fuzz_hand_script SOURCE fuzz_hand_script.cpp LIBS tessomar_hd
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/hand)
