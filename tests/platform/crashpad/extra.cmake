# The crash-dump test runs this child from a copy beside the library, so reports land
# in a temporary program folder rather than the real one.
add_executable(crashpad_victim ${CMAKE_CURRENT_LIST_DIR}/CrashVictim.cpp)
target_link_libraries(crashpad_victim PRIVATE crashpad)
set_target_properties(crashpad_victim PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/platform/crashpad
    BUILD_RPATH "\$ORIGIN")
target_compile_definitions(tst_crashpad PRIVATE
    CRASHPAD_VICTIM="$<TARGET_FILE:crashpad_victim>"
    CRASHPAD_LIBRARY="$<TARGET_FILE:crashpad>")
add_dependencies(tst_crashpad crashpad_victim)
