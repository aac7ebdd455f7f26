# The tables of media/ that the media generator reads are also compiled into the program
# and the media checker: each TSV becomes a header of constant rows, tables/<Name>.h, made
# again whenever the TSV changes. A row with a field too many or too few stops the build.
set(ZORVIK_TABLES_DIR ${CMAKE_BINARY_DIR}/generated)
add_library(zk_tables INTERFACE)
target_include_directories(zk_tables INTERFACE ${ZORVIK_TABLES_DIR})

# zorvik_media_table(<tsv below media/> <Name> <column>...): struct tables::<Name>Row with
# one const char* per column, the rows as tables::k<Name>[] and their count k<Name>Rows.
function(zorvik_media_table tsv name)
  set(columns ${ARGN})
  list(LENGTH columns width)
  set(source ${PROJECT_SOURCE_DIR}/media/${tsv})
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  # Keep the list separators of CMake out of the fields.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(fields_decl "")
  foreach(column ${columns})
    string(APPEND fields_decl " const char* ${column};")
  endforeach()
  set(rows "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL width)
      message(FATAL_ERROR "media/${tsv}:${number}: ${count} fields, the table has ${width}")
    endif()
    set(row "")
    foreach(field IN LISTS fields)
      string(REPLACE "<semicolon>" ";" field "${field}")
      string(REPLACE "<open>" "[" field "${field}")
      string(REPLACE "<close>" "]" field "${field}")
      string(APPEND row "R\"zk(${field})zk\", ")
    endforeach()
    string(APPEND rows "    {${row}},\n")
  endforeach()

  set(header "// Made by the build from media/${tsv}: change that file, not this one.
#pragma once

namespace tables {

struct ${name}Row {${fields_decl} };

inline constexpr ${name}Row k${name}[] = {
${rows}};
inline constexpr int k${name}Rows = sizeof(k${name}) / sizeof(k${name}[0]);

}  // namespace tables
")
  file(WRITE ${ZORVIK_TABLES_DIR}/tables/${name}.h.new "${header}")
  configure_file(${ZORVIK_TABLES_DIR}/tables/${name}.h.new ${ZORVIK_TABLES_DIR}/tables/${name}.h
                 COPYONLY)
endfunction()

zorvik_media_table(colours.tsv Colours name value)
