# Fails when kaldo_engine links anything but threads and the scheduler of its parallel passes
# (oneTBB), in particular a toolkit or GDAL, or when its objects reference their symbols.
string(REGEX MATCH "(Qt|gdal|GDAL|QCustomPlot)" trouve "${LIENS}")
if(trouve)
  message(FATAL_ERROR "kaldo_engine est lié à : ${LIENS}")
endif()
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST) in a script
string(REPLACE "\"" "" LIENS "${LIENS}")  # the test passes the list quoted
set(permis "Threads::Threads" "TBB::tbb" "kaldo_avertissements")
foreach(lien ${LIENS})
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lien "${lien}")
  if(NOT lien IN_LIST permis)
    message(FATAL_ERROR "kaldo_engine est lié à ${lien}, qui n'est ni les fils d'exécution ni oneTBB")
  endif()
endforeach()
execute_process(COMMAND nm -C --undefined-only "${CIBLE}" OUTPUT_VARIABLE symboles RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm a échoué sur ${CIBLE}")
endif()
string(REGEX MATCH "(QString|QObject|QWidget|QImage|GDAL[A-Za-z]+|OGR[A-Za-z]+|CPL[A-Za-z]+)" symbole "${symboles}")
if(symbole)
  message(FATAL_ERROR "kaldo_engine référence ${symbole}")
endif()
message(STATUS "kaldo_engine ne dépend ni de Qt ni de GDAL (liens : ${LIENS})")
