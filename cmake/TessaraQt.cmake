# tessara_qt_library(NAME SOURCES...): a static library of ours that uses Qt, with AUTOMOC and the shared
# precompiled header.
function(tessara_qt_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/QtPrecompiled.h)
endfunction()
