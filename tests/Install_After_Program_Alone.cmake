# Building the program alone, then installing, must work: what the install takes (the gzipped
# manual pages) is made by the program's target too. Run by ctest with BUILD (the build folder)
# and PREFIX (an empty folder to install into).
file(REMOVE_RECURSE ${BUILD}/gzipped ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target trajelo RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the program alone failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "installing after building the program alone failed")
endif()
foreach(path bin/trajelo share/man/man1/trajelo.1.gz share/man/ru/man1/trajelo.1.gz
        share/doc/trajelo/changelog.gz)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
