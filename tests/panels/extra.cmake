# The panel builder tests also load a stand-in trade library whose module is not a trade widget.
add_dependencies(tst_panelbuild app_fakerevod)
target_compile_definitions(tst_panelbuild PRIVATE PANELS_FAKE_REVOD="$<TARGET_FILE:app_fakerevod>")
