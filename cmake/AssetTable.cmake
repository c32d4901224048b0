# The embedded asset table: every file under assets/ (dot files aside) becomes a row keyed
# "/assets/<path>", stored brotli-compressed behind a perfect-hash index; the monospace font
# rides along as a separate blob. Generated at build time by a host tool.

set(MOGU_MONOSPACE_FONT /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
    CACHE FILEPATH "Font embedded as the generic monospace family")
if(NOT EXISTS ${MOGU_MONOSPACE_FONT})
    message(FATAL_ERROR "Monospace font not found: ${MOGU_MONOSPACE_FONT} (install fonts-dejavu-core)")
endif()

if(CMAKE_CROSSCOMPILING)
    include(${CMAKE_SOURCE_DIR}/cmake/toolchains/HostTools.cmake)
else()
    add_executable(asset_table_builder ${CMAKE_SOURCE_DIR}/shell/tools/asset_table_builder.cpp)
    target_include_directories(asset_table_builder PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(asset_table_builder PRIVATE ${MOGU_WARNINGS})
    target_link_libraries(asset_table_builder PRIVATE PkgConfig::BROTLIENC)
endif()

# CONFIGURE_DEPENDS: adding or removing an asset re-runs the glob and regenerates the table.
file(GLOB_RECURSE MOGU_ASSET_FILES CONFIGURE_DEPENDS LIST_DIRECTORIES false
    RELATIVE ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/assets/*)
list(FILTER MOGU_ASSET_FILES EXCLUDE REGEX "(^|/)\\.")
list(SORT MOGU_ASSET_FILES)

# Each file is compressed by its own step: rebuilt only when it changes, two at a time on -j2.
set(MOGU_ASSET_GEN_DIR ${CMAKE_BINARY_DIR}/generated)
function(mogu_compress_asset plain stored)
    get_filename_component(dir ${stored} DIRECTORY)
    add_custom_command(
        OUTPUT ${stored}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND asset_table_builder compress ${plain} ${stored}
        DEPENDS asset_table_builder ${plain}
        COMMENT "Compressing ${plain}"
        VERBATIM)
endfunction()

set(mogu_asset_rows)
set(mogu_asset_stored)
foreach(name IN LISTS MOGU_ASSET_FILES)
    set(plain ${CMAKE_SOURCE_DIR}/assets/${name})
    set(stored ${MOGU_ASSET_GEN_DIR}/assets/${name}.br)
    mogu_compress_asset(${plain} ${stored})
    list(APPEND mogu_asset_rows --row /assets/${name} ${plain} ${stored})
    list(APPEND mogu_asset_stored ${stored})
endforeach()
set(mogu_font_stored ${MOGU_ASSET_GEN_DIR}/monospace.ttf.br)
mogu_compress_asset(${MOGU_MONOSPACE_FONT} ${mogu_font_stored})

set(MOGU_ASSET_TABLE_CPP ${MOGU_ASSET_GEN_DIR}/asset_table_data.cpp)
add_custom_command(
    OUTPUT ${MOGU_ASSET_TABLE_CPP}
    COMMAND asset_table_builder table --out ${MOGU_ASSET_TABLE_CPP}
        --font ${MOGU_MONOSPACE_FONT} ${mogu_font_stored} ${mogu_asset_rows}
    DEPENDS asset_table_builder ${mogu_asset_stored} ${mogu_font_stored}
    COMMENT "Writing the asset table"
    VERBATIM)

add_library(mogu_asset_table STATIC ${MOGU_ASSET_TABLE_CPP})
target_include_directories(mogu_asset_table PUBLIC ${CMAKE_SOURCE_DIR})
# The data literals are far longer than the minimum length a compiler must accept.
target_compile_options(mogu_asset_table PRIVATE ${MOGU_WARNINGS} -Wno-overlength-strings)
