# zup-cli answers value-date and holiday questions from the shell.
function(expect_output expected)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${expected}\n")
    message(FATAL_ERROR "zup-cli ${ARGN}: exit ${rc}, printed '${out}', expected '${expected}'")
  endif()
endfunction()

expect_output("Martedì 02/04/2024" valuta 29/03/2024 2)
expect_output("Sabato 30/03/2024" valuta 02/04/2024 -1)
expect_output("sì" festivo 01/04/2024)
expect_output("no" festivo 02/04/2024)

execute_process(COMMAND ${CLI} valuta 31/02/2024 1 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "Data non valida")
  message(FATAL_ERROR "an impossible date must be refused (exit ${rc}, '${err}')")
endif()
