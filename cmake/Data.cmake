# The game's data, made by the build from the sources under data/:
#   data/engine  -> Data/engine.pack  (the engine's own files)
#   data/game    -> Data/Data.pack    (screens, settings, units, levels, pictures)
#   data/sounds  -> Data/Sounds.pack  (effects and music, synthesised)
set(VRX_DATA_DIR ${CMAKE_BINARY_DIR}/Data)
set(VRX_STAGE_DIR ${CMAKE_BINARY_DIR}/data-stage)
set(VRX_PACK_TOOL ${CMAKE_SOURCE_DIR}/tools/data/build_pack.sh)

# Tools that generators call (for example the effect compiler) register themselves here.
# (set_property(GLOBAL APPEND PROPERTY VRX_DATA_TOOLS target) before this file is included.)
# Their folders, put before the PATH of a pack's making (the data tests make packs the same way).
get_property(VRX_DATA_TOOLS GLOBAL PROPERTY VRX_DATA_TOOLS)
set(tool_dirs "")
foreach(tool ${VRX_DATA_TOOLS})
    list(APPEND tool_dirs "$<TARGET_FILE_DIR:${tool}>")
endforeach()
string(REPLACE ";" ":" VRX_DATA_TOOL_PATH "${tool_dirs}")

function(vrx_pack source output)
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${source}/*)
    get_filename_component(name ${output} NAME)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E env "PATH=${VRX_DATA_TOOL_PATH}:$ENV{PATH}" "VRX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                sh ${VRX_PACK_TOOL} ${source} ${VRX_STAGE_DIR}/${name} ${output}
        DEPENDS ${inputs} ${VRX_PACK_TOOL} ${VRX_DATA_TOOLS}
        COMMENT "Making ${name}"
        VERBATIM)
endfunction()

file(MAKE_DIRECTORY ${VRX_DATA_DIR})
vrx_pack(${CMAKE_SOURCE_DIR}/data/engine ${VRX_DATA_DIR}/engine.pack)
vrx_pack(${CMAKE_SOURCE_DIR}/data/game ${VRX_DATA_DIR}/Data.pack)
vrx_pack(${CMAKE_SOURCE_DIR}/data/sounds ${VRX_DATA_DIR}/Sounds.pack)
set(VRX_DATA_OUTPUTS ${VRX_DATA_DIR}/engine.pack ${VRX_DATA_DIR}/Data.pack ${VRX_DATA_DIR}/Sounds.pack)
add_custom_target(game_data ALL DEPENDS ${VRX_DATA_OUTPUTS})
