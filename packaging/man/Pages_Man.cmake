# Makes the manual pages of kaldo2 and kd2 (cmake -P, at build time): the French pages from what
# the programs print for --help and --aide, kd2's commands found in its own list, the English
# pages from their translation beside this script; each page also gzipped as it is installed.
#
# Variables: KALDO2, KD2 (the programs), GENERATEUR (kaldo_page_man), SOURCES (this folder),
# SORTIE (the pages' folder), VERSION, DATE.

function(aide sortie)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE texte ERROR_VARIABLE erreurs RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0)
    list(JOIN ARGN " " commande)
    message(FATAL_ERROR "« ${commande} » a échoué (${statut}) : ${erreurs}")
  endif()
  set(${sortie} "${texte}" PARENT_SCOPE)
endfunction()

function(page langue source page)
  set(voir_aussi)
  foreach(autre kaldo2 kd2)
    if(NOT page MATCHES "/${autre}\\.1$")
      list(APPEND voir_aussi --voir-aussi ${autre})
    endif()
  endforeach()
  execute_process(COMMAND ${GENERATEUR} --langue ${langue} --version ${VERSION} --date ${DATE} ${voir_aussi}
                          ${source} ${page} RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "La page de manuel ${page} n'a pas pu être écrite.")
  endif()
  # Compressed without name or time stamp, so that the same pages give the same bytes.
  execute_process(COMMAND gzip -9 -n -c ${page} OUTPUT_FILE ${page}.gz.part RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "La page de manuel ${page} n'a pas pu être compressée.")
  endif()
  file(RENAME ${page}.gz.part ${page}.gz)
endfunction()

file(MAKE_DIRECTORY ${SORTIE}/fr)

aide(kaldo2_aide ${KALDO2} --help)
file(WRITE ${SORTIE}/fr/kaldo2.aide "=== kaldo2\n${kaldo2_aide}")

aide(kd2_aide ${KD2} --aide)
set(kd2_source "=== kd2\n${kd2_aide}")
# The commands are those its help lists: "  kd2 COMMANDE ..." at the start of a line.
string(REGEX MATCHALL "\n  kd2 [a-z]+" commandes "\n${kd2_aide}")
foreach(ligne IN LISTS commandes)
  string(REGEX REPLACE "^\n  kd2 " "" commande "${ligne}")
  aide(texte ${KD2} ${commande} --aide)
  string(APPEND kd2_source "=== kd2 ${commande}\n${texte}")
endforeach()
file(WRITE ${SORTIE}/fr/kd2.aide "${kd2_source}")

page(fr ${SORTIE}/fr/kaldo2.aide ${SORTIE}/fr/kaldo2.1)
page(fr ${SORTIE}/fr/kd2.aide ${SORTIE}/fr/kd2.1)
page(en ${SOURCES}/kaldo2.en.txt ${SORTIE}/kaldo2.1)
page(en ${SOURCES}/kd2.en.txt ${SORTIE}/kd2.1)
