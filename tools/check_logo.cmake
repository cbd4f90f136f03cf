# Draws the logo afresh and compares it with the bitmaps the module embeds.
execute_process(COMMAND ${GENERATOR} ${WORK}/logo140.dib ${WORK}/logo141.dib RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "make_logo failed")
endif()
foreach(name logo140 logo141)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}.dib ${KEPT}/${name}.dib
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name}.dib differs from what make_logo draws; rerun it")
  endif()
endforeach()
