# Facts the program, its tests and the Wine stand-ins share, each written in one
# place and made into a header of the build tree (QUILLMARSH_GENERATED_DIR):
#   core/version.h                  the project version, from project() above
#   scan/inventory_script_pieces.h  src/scan/inventory_script.ps1, one piece a line
#   os/app_scripts_text.h           src/changes/app_register_script.ps1 and app_remove_script.ps1
set(QUILLMARSH_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

configure_file(${PROJECT_SOURCE_DIR}/src/core/version.h.in ${QUILLMARSH_GENERATED_DIR}/core/version.h @ONLY)

# Each line becomes a raw wide string literal, so the text needs no escapes.
set(inventory_script_source ${PROJECT_SOURCE_DIR}/src/scan/inventory_script.ps1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inventory_script_source})
file(READ ${inventory_script_source} inventory_script)
if(inventory_script MATCHES "\r" OR inventory_script MATCHES "\\)QMSCRIPT\"")
    message(FATAL_ERROR "${inventory_script_source}: a CR or the literal's end marker")
endif()
string(REGEX REPLACE "\n$" "" inventory_script "${inventory_script}")
string(REPLACE "\n" ")QMSCRIPT\",\n    LR\"QMSCRIPT(" inventory_script "${inventory_script}")
# Written through a copy, so an unchanged script leaves the header (and the build) alone.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/inventory_script_pieces.h.new
     "// Generated from src/scan/inventory_script.ps1 by cmake/shared_facts.cmake.\n"
     "#pragma once\n\n"
     "inline constexpr const wchar_t* kInventoryScriptPieces[] = {\n"
     "    LR\"QMSCRIPT(${inventory_script})QMSCRIPT\",\n"
     "};\n")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/inventory_script_pieces.h.new
               ${QUILLMARSH_GENERATED_DIR}/scan/inventory_script_pieces.h COPYONLY)

# The two Store app scripts, format templates of one line each: "%ls" a text, "%d"
# the register flag. They go between the double quotes of the command line, so
# neither may hold one.
set(app_scripts_text "// Generated from src/changes/app_*_script.ps1 by cmake/shared_facts.cmake.\n#pragma once\n\n")
foreach(script register:AppRegisterScript remove:AppRemoveScript)
    string(REPLACE ":" ";" script ${script})
    list(GET script 0 file)
    list(GET script 1 name)
    set(path ${PROJECT_SOURCE_DIR}/src/changes/app_${file}_script.ps1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} text)
    string(REGEX REPLACE "\n$" "" text "${text}")
    if(text MATCHES "[\r\n\"]" OR text MATCHES "\\)QMSCRIPT\"")
        message(FATAL_ERROR "${path}: one line without a double quote, a CR or the literal's end marker")
    endif()
    string(APPEND app_scripts_text "inline constexpr wchar_t ${name}[] = LR\"QMSCRIPT(${text})QMSCRIPT\";\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/app_scripts_text.h.new "${app_scripts_text}")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/app_scripts_text.h.new
               ${QUILLMARSH_GENERATED_DIR}/os/app_scripts_text.h COPYONLY)
