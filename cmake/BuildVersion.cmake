# rb_build_version_header(TARGET FOLDER): a target that writes FOLDER/rb_build_version.h at every
# build (cmake/WriteBuildVersion.cmake), with the project's version and the commit built.
function(rb_build_version_header target folder)
  add_custom_target(${target}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
            -DOUT=${folder}/rb_build_version.h -P ${PROJECT_SOURCE_DIR}/cmake/WriteBuildVersion.cmake
    BYPRODUCTS ${folder}/rb_build_version.h
    COMMENT "Noting the version and commit of the build")
endfunction()
