# Fixture of the core tests: a child that logs a fatal message.
set(CORE_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/core/fixtures)

add_executable(core_fatal_logger ${CORE_FIXTURES}/FatalLogger.cpp)
target_link_libraries(core_fatal_logger PRIVATE host_core)
set_target_properties(core_fatal_logger PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures)

# The test takes the logger down itself: it must reach the same spdlog registry.
target_link_libraries(tst_hostlogger PRIVATE spdlog::spdlog)
add_dependencies(tst_hostlogger core_fatal_logger)
target_compile_definitions(tst_hostlogger PRIVATE CORE_FATAL_LOGGER="$<TARGET_FILE:core_fatal_logger>")
