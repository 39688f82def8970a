# cmake -DIMAGE_DIR=<folder of PNG files> -DOUTPUT=<header> -P EmbedImages.cmake
# Writes a header with one byte array per PNG file, named kPng_<file name without .png>, so that the program
# carries its images and reads no files at run time.
file(GLOB images "${IMAGE_DIR}/*.png")
list(SORT images)
# CMake's regular expressions have no counted repetition: spell out the 24 bytes of one line.
set(line_pattern "")
foreach(i RANGE 1 24)
    string(APPEND line_pattern "0x..,")
endforeach()
set(text "#pragma once\n// Generated from demo/res/images by EmbedImages.cmake; do not edit.\n\n")
foreach(image ${images})
    get_filename_component(stem "${image}" NAME_WE)
    file(READ "${image}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")
    string(APPEND text "inline constexpr unsigned char kPng_${stem}[] = {\n    ${bytes}\n};\n\n")
endforeach()
# Write only when the text changed, so that an unchanged image does not rebuild the module.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
    if(previous STREQUAL text)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
