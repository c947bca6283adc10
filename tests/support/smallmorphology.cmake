# A small ru.morph converted from a few words into OUTPUT: make_small_morphology
# writes them into DICTS as az lays out its dictionary, and
# pellavine-make-morphology converts them as the build converts the real one.
# The morphology's tests craft damaged files from it; it seeds the fuzzer.
function(pellavine_small_morphology dicts output)
    add_executable(make_small_morphology ${PROJECT_SOURCE_DIR}/tests/support/make_small_morphology.cpp)
    target_link_libraries(make_small_morphology PRIVATE Qt6::Core)
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
        COMMAND make_small_morphology ${dicts}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND pellavine-make-morphology ${dicts} ${output}
        DEPENDS make_small_morphology pellavine-make-morphology
        COMMENT "Converting a few words into a small ru.morph"
        VERBATIM)
    add_custom_target(small_morphology ALL DEPENDS ${output})
endfunction()
