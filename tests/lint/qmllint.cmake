cmake_minimum_required(VERSION 3.25)
# qmllint over every QML file of the app's module, found when the check runs,
# so files added since the last configure are covered too. Any message fails.
#   cmake -DQMLLINT=… -DQML_SOURCE_DIR=… -DQML_IMPORT_DIR=… -P qmllint.cmake
file(GLOB_RECURSE files ${QML_SOURCE_DIR}/*.qml)
if(NOT files)
  message(FATAL_ERROR "no QML files under ${QML_SOURCE_DIR}")
endif()
list(SORT files)
execute_process(
  COMMAND ${QMLLINT} -I ${QML_IMPORT_DIR} ${files}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
list(LENGTH files count)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "qmllint (exit ${result}) over ${count} files:\n${out}")
endif()
# Qt 6.4 makes no list or grid header/footer for a file with `pragma ComponentBehavior: Bound`
# (the item stays null, "Component is not ready" on stderr), and qmllint does not say so.
set(unmade "")
foreach(file ${files})
  file(STRINGS ${file} bound REGEX "^pragma ComponentBehavior: Bound")
  file(STRINGS ${file} views REGEX "^[ \t]*(header|footer):")
  if(bound AND views)
    list(APPEND unmade "${file}: ${views}")
  endif()
endforeach()
if(unmade)
  list(JOIN unmade "\n" unmade)
  message(FATAL_ERROR "header/footer in a Bound file (never made under Qt 6.4):\n${unmade}")
endif()
message(STATUS "qmllint: ${count} files, no messages")
