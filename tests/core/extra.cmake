# Fixtures of the core tests: a child that logs a fatal message, two stand-in trade
# libraries with counting entry points, and the program itself for the process test.
set(CORE_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/core/fixtures)

add_executable(core_fatal_logger ${CORE_FIXTURES}/FatalLogger.cpp)
target_link_libraries(core_fatal_logger PRIVATE hostlib)
set_target_properties(core_fatal_logger PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures)

add_library(core_fakerevod SHARED ${CORE_FIXTURES}/FakeRevod.cpp)
add_library(core_partialrevod SHARED ${CORE_FIXTURES}/FakeRevod.cpp)
target_compile_definitions(core_partialrevod PRIVATE FAKE_REVOD_PARTIAL)
foreach(fake core_fakerevod core_partialrevod)
    target_link_libraries(${fake} PRIVATE Qt5::Widgets)
    set_target_properties(${fake} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
endforeach()

if(TARGET tst_hostlogger)
    add_dependencies(tst_hostlogger core_fatal_logger)
    target_compile_definitions(tst_hostlogger PRIVATE CORE_FATAL_LOGGER="$<TARGET_FILE:core_fatal_logger>")
endif()
if(TARGET tst_hostglobal)
    add_dependencies(tst_hostglobal core_fakerevod core_partialrevod)
    target_compile_definitions(tst_hostglobal PRIVATE
        CORE_FAKE_REVOD="$<TARGET_FILE:core_fakerevod>"
        CORE_PARTIAL_REVOD="$<TARGET_FILE:core_partialrevod>")
endif()
if(TARGET tst_hostprocess)
    add_dependencies(tst_hostprocess Host)
endif()

find_library(CORE_X11_LIBRARY X11)
find_path(CORE_X11_INCLUDE X11/Xlib.h)
find_program(CORE_XVFB Xvfb)
if(CORE_X11_LIBRARY AND CORE_X11_INCLUDE)
    add_executable(core_press_return ${CORE_FIXTURES}/PressReturn.cpp)
    target_include_directories(core_press_return PRIVATE ${CORE_X11_INCLUDE})
    target_link_libraries(core_press_return PRIVATE ${CORE_X11_LIBRARY})
    set_target_properties(core_press_return PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
endif()
if(TARGET tst_hostprocess)
    if(TARGET core_press_return AND CORE_XVFB)
        add_dependencies(tst_hostprocess core_press_return)
        target_compile_definitions(tst_hostprocess PRIVATE
            CORE_PRESS_RETURN="$<TARGET_FILE:core_press_return>" CORE_XVFB="${CORE_XVFB}")
    endif()
endif()
