tessomar_bench(export_bench SOURCES export_bench.cpp LIBS tessomar_export)
