# Fixture of the core tests: a child that logs a fatal message.
set(CORE_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/core/fixtures)

add_executable(core_fatal_logger ${CORE_FIXTURES}/FatalLogger.cpp)
target_link_libraries(core_fatal_logger PRIVATE host_core)
set_target_properties(core_fatal_logger PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures)

# The test takes the logger down itself: it must reach the same spdlog registry.
target_link_libraries(tst_hostlogger PRIVATE spdlog::spdlog)
add_dependencies(tst_hostlogger core_fatal_logger)
target_compile_definitions(tst_hostlogger PRIVATE CORE_FATAL_LOGGER="$<TARGET_FILE:core_fatal_logger>")

# The request's test of the user's input sends it through an X server, as a window manager and
# a keyboard send it (tests/core/fixtures/XWindowEvents): it runs under Xvfb, looking for a
# display from a number no engine test or frame test starts from.
find_library(CORE_X11_LIBRARY X11)
find_path(CORE_X11_INCLUDE X11/Xlib.h)
if(CORE_X11_LIBRARY AND CORE_X11_INCLUDE AND XVFB_RUN)
    target_sources(tst_httprequest PRIVATE ${CORE_FIXTURES}/XWindowEvents.cpp)
    target_include_directories(tst_httprequest PRIVATE ${CORE_X11_INCLUDE} ${CORE_FIXTURES})
    target_link_libraries(tst_httprequest PRIVATE ${CORE_X11_LIBRARY})
    math(EXPR CORE_REQUEST_DISPLAY "${XVFB_FIRST_FREE_DISPLAY} + 20")
    set_target_properties(tst_httprequest PROPERTIES CROSSCOMPILING_EMULATOR
        "${XVFB_RUN};-a;-n;${CORE_REQUEST_DISPLAY};-s;-screen 0 1280x1024x24")
    set_tests_properties(tst_httprequest PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=xcb;QTWEBENGINE_DISABLE_SANDBOX=1;QT_LOGGING_RULES=*.debug=false")
else()
    message(WARNING "X11 headers or library (libx11-dev) or xvfb-run missing: tst_httprequest will fail to build")
endif()
