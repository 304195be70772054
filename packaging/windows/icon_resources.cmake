# Writes the application icon as two raw resources, read from the window icon
# file: icon group 1 (type 14) with one entry naming icon image 30001 (type 3),
# whose bytes are the file's one image unchanged. A plain ICON statement would
# number the image itself, so the resource script includes this output instead.
#
#   cmake -DICON=<file.ico> -DOUTPUT=<app_icon.rc> -P icon_resources.cmake

set(group_id 1)
set(image_id 30001)

if(NOT ICON OR NOT OUTPUT)
    message(FATAL_ERROR "usage: cmake -DICON=<file.ico> -DOUTPUT=<file.rc> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
file(READ "${ICON}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR file_size "${hex_length} / 2")

# Little-endian unsigned integer of `width` bytes at byte `offset`.
function(read_le out offset width)
    set(value 0)
    math(EXPR last "${width} - 1")
    foreach(i RANGE ${last} 0 -1)
        math(EXPR at "(${offset} + ${i}) * 2")
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR value "(${value} << 8) + 0x${byte}")
    endforeach()
    set(${out} ${value} PARENT_SCOPE)
endfunction()

if(file_size LESS 22)
    message(FATAL_ERROR "${ICON}: ${file_size} bytes, too short for an icon file")
endif()
read_le(reserved 0 2)
read_le(type 2 2)
read_le(count 4 2)
if(NOT reserved EQUAL 0 OR NOT type EQUAL 1 OR NOT count EQUAL 1)
    message(FATAL_ERROR "${ICON}: expected an icon file with exactly one image")
endif()
read_le(width 6 1)
read_le(height 7 1)
read_le(colours 8 1)
read_le(image_size 14 4)
read_le(image_offset 18 4)
math(EXPR image_end "${image_offset} + ${image_size}")
if(image_size LESS 40 OR image_end GREATER file_size)
    message(FATAL_ERROR "${ICON}: the image (${image_size} bytes at ${image_offset}) lies outside the file")
endif()
math(EXPR odd "${image_size} % 2")
if(odd)
    message(FATAL_ERROR "${ICON}: an image of an odd size cannot be written as 16-bit words")
endif()

# The directory entry of the stored icons leaves planes and bit count 0; the
# group entry takes them from the image's own information header.
math(EXPR planes_at "${image_offset} + 12")
math(EXPR bits_at "${image_offset} + 14")
read_le(planes ${planes_at} 2)
read_le(bits ${bits_at} 2)

function(hex_word out value)
    math(EXPR text "${value}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${text}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    while(length LESS 4)
        string(PREPEND digits "0")
        math(EXPR length "${length} + 1")
    endwhile()
    string(TOUPPER "${digits}" digits)
    set(${out} "0x${digits}" PARENT_SCOPE)
endfunction()

# The image as 16-bit little-endian words, twelve a line.
set(lines "")
set(line "")
math(EXPR last_word "${image_size} / 2 - 1")
foreach(w RANGE 0 ${last_word})
    math(EXPR at "${image_offset} + 2 * ${w}")
    read_le(value ${at} 2)
    hex_word(word ${value})
    if(w LESS last_word)
        string(APPEND word ",")
    endif()
    list(APPEND line "${word}")
    list(LENGTH line on_line)
    if(on_line EQUAL 12 OR w EQUAL last_word)
        list(JOIN line " " joined)
        string(APPEND lines "    ${joined}\n")
        set(line "")
    endif()
endforeach()

math(EXPR size_bytes "${width} + (${height} << 8)")
math(EXPR colours_word "${colours}")
hex_word(size_word ${size_bytes})
hex_word(colours_word ${colours_word})
get_filename_component(icon_name "${ICON}" NAME)
file(WRITE "${OUTPUT}.tmp" "\
// Made from ${icon_name} at build time; do not edit.

// Icon group: reserved, type 1 (icon), 1 entry; then the entry: width and
// height (bytes), colour count and reserved (bytes), planes, bits per pixel,
// image size (32 bits) and the number of the icon image.
${group_id} 14
BEGIN
    0x0000, 0x0001, 0x0001,
    ${size_word}, ${colours_word}, ${planes}, ${bits}, ${image_size}L, ${image_id}
END

// Icon image: the file's image, ${image_size} bytes.
${image_id} 3
BEGIN
${lines}END
")
# Replace only on change, so that an unchanged icon does not rebuild the resources.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
