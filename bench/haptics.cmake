# One servo tick in contact, and the real-time scheduler's rate (10 seconds).
tessomar_bench(haptics_tick SOURCES haptics_tick.cpp LIBS tessomar_haptic_sweep tessomar_haptics tessomar_surface)
tessomar_bench(haptics_scheduler SOURCES haptics_scheduler.cpp
  LIBS tessomar_haptic_sweep tessomar_haptics tessomar_surface)
