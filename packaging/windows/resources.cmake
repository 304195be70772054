# mirutena_add_windows_resources(<target>): gives a Windows program the
# gadget's resources: icon group 1 with icon image 30001 (made from the window
# icon file at build time), the version record and the application manifest.
function(mirutena_add_windows_resources target)
    set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(window_icon ${MIRUTENA_PICTURE_DIR}/symbol4_pig.ico)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    add_custom_command(OUTPUT ${generated}/app_icon.rc
        COMMAND ${CMAKE_COMMAND} -DICON=${window_icon} -DOUTPUT=${generated}/app_icon.rc
                -P ${here}/icon_resources.cmake
        DEPENDS ${window_icon} ${here}/icon_resources.cmake
        COMMENT "Making the application icon resources of ${target}"
        VERBATIM)
    add_custom_target(${target}_icon_resources DEPENDS ${generated}/app_icon.rc)
    add_dependencies(${target} ${target}_icon_resources)

    set(script ${here}/mirutena.rc)
    target_sources(${target} PRIVATE ${script})
    target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${generated}>
                                                 $<$<COMPILE_LANGUAGE:RC>:${here}>)
    set_source_files_properties(${script} TARGET_DIRECTORY ${target}
        PROPERTIES OBJECT_DEPENDS "${generated}/app_icon.rc;${here}/mirutena.manifest")
endfunction()
