# The panel test watches the stand-in's simulated tick, which the library keeps to itself.
target_include_directories(tst_quillonwidget PRIVATE ${CMAKE_SOURCE_DIR}/platform/quillon/src)
