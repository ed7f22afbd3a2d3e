# A long hand script: its parsing, the per-tick lookup and the real-time scheduler's rate while it drives the hand.
tessomar_bench(hand_script SOURCES hand_script.cpp LIBS tessomar_hd)
