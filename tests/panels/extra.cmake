# The panel builder tests also load a stand-in trade library whose module is not a trade widget.
add_dependencies(tst_panelbuild app_fakerevod)
target_compile_definitions(tst_panelbuild PRIVATE PANELS_FAKE_REVOD="$<TARGET_FILE:app_fakerevod>")

# A trade library whose trade panel takes keys and records what the host hands it.
add_library(panels_recordingrevod SHARED ${CMAKE_CURRENT_SOURCE_DIR}/panels/fixtures/RecordingRevod.cpp)
target_link_libraries(panels_recordingrevod PRIVATE revod Qt5::Widgets)
set_target_properties(panels_recordingrevod PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
foreach(user tst_paneleditor tst_modulemessages tst_toolboxlayoutdlg)
    add_dependencies(${user} panels_recordingrevod)
    target_compile_definitions(${user} PRIVATE
        PANELS_RECORDING_REVOD="$<TARGET_FILE:panels_recordingrevod>")
endforeach()
