# The savefile test runs this child for what it cannot do in its own process: a write
# killed half-way, and a write into a small file system of its own.
add_executable(savefile_writer ${CMAKE_CURRENT_LIST_DIR}/SaveFileWriter.cpp)
target_link_libraries(savefile_writer PRIVATE savefile)
set_target_properties(savefile_writer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/platform/savefile)
target_compile_options(savefile_writer PRIVATE ${HOST_WARNING_FLAGS})
target_compile_definitions(tst_savefile PRIVATE SAVEFILE_WRITER="$<TARGET_FILE:savefile_writer>")
add_dependencies(tst_savefile savefile_writer)
