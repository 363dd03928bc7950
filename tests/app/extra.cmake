# Fixtures of the application tests: two stand-in trade libraries with counting
# entry points, and the program itself for the process test.
set(APP_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/app/fixtures)

add_library(app_fakerevod SHARED ${APP_FIXTURES}/FakeRevod.cpp)
add_library(app_partialrevod SHARED ${APP_FIXTURES}/FakeRevod.cpp)
target_compile_definitions(app_partialrevod PRIVATE FAKE_REVOD_PARTIAL)
foreach(fake app_fakerevod app_partialrevod)
    target_link_libraries(${fake} PRIVATE Qt5::Widgets)
    set_target_properties(${fake} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
endforeach()

add_dependencies(tst_hostglobal app_fakerevod app_partialrevod)
target_compile_definitions(tst_hostglobal PRIVATE
    APP_FAKE_REVOD="$<TARGET_FILE:app_fakerevod>"
    APP_PARTIAL_REVOD="$<TARGET_FILE:app_partialrevod>")

add_dependencies(tst_hostprocess Korvex)
# The tests that need a display fail (they never skip) when Xvfb or the X11 headers
# are missing: scripts/setup.sh installs both.
find_library(APP_X11_LIBRARY X11)
find_path(APP_X11_INCLUDE X11/Xlib.h)
find_path(APP_X11_KEYSYM X11/keysym.h)
find_program(APP_XVFB Xvfb)
set(APP_PRESS_RETURN "")
if(APP_X11_LIBRARY AND APP_X11_INCLUDE AND APP_X11_KEYSYM)
    add_executable(app_press_return ${APP_FIXTURES}/PressReturn.cpp)
    target_include_directories(app_press_return PRIVATE ${APP_X11_INCLUDE})
    target_link_libraries(app_press_return PRIVATE ${APP_X11_LIBRARY})
    set_target_properties(app_press_return PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
    add_dependencies(tst_hostprocess app_press_return)
    set(APP_PRESS_RETURN "$<TARGET_FILE:app_press_return>")
else()
    message(WARNING "X11 headers or library missing (libx11-dev): the display tests of tst_hostprocess will fail")
endif()
if(NOT APP_XVFB)
    message(WARNING "Xvfb missing (xvfb): the display tests of tst_hostprocess will fail")
    set(APP_XVFB "")
endif()
target_compile_definitions(tst_hostprocess PRIVATE CORE_PRESS_RETURN="${APP_PRESS_RETURN}" CORE_XVFB="${APP_XVFB}")

# The program itself, started with a web page open and sent SIGTERM.
add_dependencies(tst_webshutdown Korvex)
