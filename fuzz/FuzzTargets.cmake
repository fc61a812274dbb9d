# The fuzz targets of the program's loaders (fuzz/Fuzz<name>.cpp, each linked
# with the model), shared by the clang fuzz build (fuzz/CMakeLists.txt) and
# the seed-corpus replay of the normal test build (tests/fuzz/CMakeLists.txt).
# The generator's target, FuzzTriangleInput.cpp, links the generator instead.
set(KP_FUZZ_MODEL_TARGETS ProjectFile ProjectXml ProbeTypeXml HeatpumpList TimeSeries WorldFile MeshFiles)
