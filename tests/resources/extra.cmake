# The catalogue test runs lupdate over the program's sources into a temporary catalogue.
if(TARGET tst_translationcatalogue AND TARGET Qt5::lupdate)
    target_compile_definitions(tst_translationcatalogue PRIVATE HOST_LUPDATE="$<TARGET_FILE:Qt5::lupdate>")
endif()
