# The test of frames across screens needs a desktop of two screens, which the
# offscreen platform of Qt 5 cannot give: it runs under Xvfb with two X screens, looking
# for a display from a number no engine test starts from.
if(XVFB_RUN)
    set_target_properties(tst_framescreens PROPERTIES CROSSCOMPILING_EMULATOR
        "${XVFB_RUN};-a;-n;${XVFB_FIRST_FREE_DISPLAY};-s;-screen 0 1280x1024x24 -screen 1 1280x1024x24")
    set_tests_properties(tst_framescreens PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=xcb;QTWEBENGINE_DISABLE_SANDBOX=1;QT_LOGGING_RULES=*.debug=false")
    # Which window is in front is the X server's to say: the offscreen platform stacks nothing.
    math(EXPR FRAME_STACKING_DISPLAY "${XVFB_FIRST_FREE_DISPLAY} + 10")
    set_target_properties(tst_framestacking PROPERTIES CROSSCOMPILING_EMULATOR
        "${XVFB_RUN};-a;-n;${FRAME_STACKING_DISPLAY};-s;-screen 0 1280x1024x24")
    set_tests_properties(tst_framestacking PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=xcb;QTWEBENGINE_DISABLE_SANDBOX=1;QT_LOGGING_RULES=*.debug=false")
    # Where the server shows a dialog is the server's to say, as is a frame round it.
    math(EXPR FRAME_PLACES_DISPLAY "${XVFB_FIRST_FREE_DISPLAY} + 20")
    set_target_properties(tst_framedialogplaces PROPERTIES CROSSCOMPILING_EMULATOR
        "${XVFB_RUN};-a;-n;${FRAME_PLACES_DISPLAY};-s;-screen 0 1920x1080x24")
    set_tests_properties(tst_framedialogplaces PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=xcb;QTWEBENGINE_DISABLE_SANDBOX=1;QT_LOGGING_RULES=*.debug=false")
else()
    message(WARNING "xvfb-run missing (xvfb): tst_framescreens, tst_framestacking and tst_framedialogplaces will fail")
endif()

# The input routing test places a stand-in trade library's widget inside the window.
add_dependencies(tst_inputrouting app_fakerevod)
target_compile_definitions(tst_inputrouting PRIVATE FRAME_FAKE_REVOD="$<TARGET_FILE:app_fakerevod>")
