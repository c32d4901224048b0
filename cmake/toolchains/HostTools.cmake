# When cross-compiling, asset_table_builder must run on the build machine: it is built by a
# separate native CMake project and imported under the same target name.
include(ExternalProject)
set(MOGU_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host_tools)
set(MOGU_HOST_ASSET_TABLE_BUILDER ${MOGU_HOST_TOOLS_DIR}/asset_table_builder)
ExternalProject_Add(mogu_host_tools
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/host_tools
    BINARY_DIR ${MOGU_HOST_TOOLS_DIR}
    CMAKE_ARGS -DMOGU_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${MOGU_HOST_ASSET_TABLE_BUILDER})
add_executable(asset_table_builder IMPORTED)
set_target_properties(asset_table_builder PROPERTIES IMPORTED_LOCATION ${MOGU_HOST_ASSET_TABLE_BUILDER})
add_dependencies(asset_table_builder mogu_host_tools)
