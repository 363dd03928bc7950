# The program's translations (Chinese source texts) and Qt's own catalogues,
# compiled into the core's resources under :/QM/<locale>/<name>.
set(HOST_TS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/resources/translations)
set(HOST_QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/translations)
set(QT_CATALOGUE_DIR /usr/share/qt5/translations)
file(MAKE_DIRECTORY ${HOST_QM_DIR})

set(HOST_TS_FILES
    ${HOST_TS_DIR}/host_en_US.ts
    ${HOST_TS_DIR}/host_zh_CN.ts
    ${HOST_TS_DIR}/host_zh_TW.ts)
set_source_files_properties(${HOST_TS_FILES} PROPERTIES OUTPUT_LOCATION ${HOST_QM_DIR})
qt5_add_translation(HOST_QM_FILES ${HOST_TS_FILES})

# locale -> entries: name=file (Qt's catalogues where Debian ships them).
set(HOST_QM_en_US "host=${HOST_QM_DIR}/host_en_US.qm" "qt=${QT_CATALOGUE_DIR}/qtbase_en.qm"
    "qtwebengine=${QT_CATALOGUE_DIR}/qtwebengine_en.qm")
set(HOST_QM_zh_CN "host=${HOST_QM_DIR}/host_zh_CN.qm" "qt=${QT_CATALOGUE_DIR}/qtbase_zh_CN.qm"
    "qtwebengine=${QT_CATALOGUE_DIR}/qtwebengine_zh_CN.qm")
set(HOST_QM_zh_TW "host=${HOST_QM_DIR}/host_zh_TW.qm" "qt=${QT_CATALOGUE_DIR}/qtbase_zh_TW.qm"
    "qtwebengine=${QT_CATALOGUE_DIR}/qtwebengine_zh_TW.qm")

set(HOST_QM_QRC_TEXT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n")
foreach(locale en_US zh_CN zh_TW)
    string(APPEND HOST_QM_QRC_TEXT "    <qresource prefix=\"/QM/${locale}\">\n")
    foreach(entry ${HOST_QM_${locale}})
        string(REGEX REPLACE "=.*$" "" name "${entry}")
        string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
        # Generated catalogues always exist at build time; Qt's only when Debian ships them.
        if(path MATCHES "^${HOST_QM_DIR}" OR EXISTS "${path}")
            string(APPEND HOST_QM_QRC_TEXT "        <file alias=\"${name}\">${path}</file>\n")
        endif()
    endforeach()
    string(APPEND HOST_QM_QRC_TEXT "    </qresource>\n")
endforeach()
string(APPEND HOST_QM_QRC_TEXT "</RCC>\n")
file(GENERATE OUTPUT ${HOST_QM_DIR}/host_translations.qrc CONTENT "${HOST_QM_QRC_TEXT}")

set_source_files_properties(${HOST_QM_DIR}/host_translations.qrc PROPERTIES SKIP_AUTORCC ON GENERATED ON)
add_custom_command(
    OUTPUT ${HOST_QM_DIR}/qrc_host_translations.cpp
    COMMAND Qt5::rcc --name host_translations --output ${HOST_QM_DIR}/qrc_host_translations.cpp
            ${HOST_QM_DIR}/host_translations.qrc
    DEPENDS ${HOST_QM_DIR}/host_translations.qrc ${HOST_QM_FILES}
    COMMENT "Embedding the translations")
target_sources(host_core PRIVATE ${HOST_QM_FILES} ${HOST_QM_DIR}/qrc_host_translations.cpp)
set_source_files_properties(${HOST_QM_DIR}/qrc_host_translations.cpp PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON GENERATED ON)
