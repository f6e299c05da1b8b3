# The archive reader and the LZ decompressor (run-libfuzzer.sh).
tarvik_add_fuzzer(fuzz-archive TARGET fuzzArchive
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/archive LABEL fileio
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArchiveFuzz.cpp
    LIBS tarvik_fileio
    INCLUDES ${PROJECT_SOURCE_DIR}/engine/Modules/FileIO/src)
tarvik_add_fuzzer(fuzz-lz TARGET fuzzDecompress
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/lz LABEL fileio
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DecompressFuzz.cpp
    LIBS tarvik_fileio)
