# The tables that the media generator reads are also compiled into the program and the media
# checker: each becomes a header of constant rows, tables/<Name>.h, made again whenever the
# table changes (the section tables with cmake/Sections.cmake, from the helpers here). A row
# with a field too many or too few stops the build.
set(ZORVIK_TABLES_DIR ${CMAKE_BINARY_DIR}/generated)
add_library(zk_tables INTERFACE)
target_include_directories(zk_tables INTERFACE ${ZORVIK_TABLES_DIR})

# The rows of a tab-separated file, without blanks and comments, each as "line<TAB>fields";
# CMake's list separators are kept out of the fields until zorvik_literal writes them.
function(zorvik_table_rows file out)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(rows "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    list(APPEND rows "${number}\t${line}")
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# A field as a C++ string literal.
function(zorvik_literal field out)
  string(REPLACE "<semicolon>" ";" field "${field}")
  string(REPLACE "<open>" "[" field "${field}")
  string(REPLACE "<close>" "]" field "${field}")
  set(${out} "R\"zk(${field})zk\"" PARENT_SCOPE)
endfunction()

# Writes tables/<name>.h: what it is made from, the declarations, and the rows as
# tables::k<name>[] of <name>Row with their count k<name>Rows. It is touched only when its
# text changes.
function(zorvik_table_header name from declarations rows)
  set(header "// Made by the build from ${from}: change it there, not here.
#pragma once

namespace tables {

${declarations}

inline constexpr ${name}Row k${name}[] = {
${rows}};
inline constexpr int k${name}Rows = sizeof(k${name}) / sizeof(k${name}[0]);

}  // namespace tables
")
  zorvik_write_table(${name}.h "${header}")
endfunction()

# Writes a generated file of tables/, touching it only when its text changes.
function(zorvik_write_table file text)
  file(WRITE ${ZORVIK_TABLES_DIR}/tables/${file}.new "${text}")
  configure_file(${ZORVIK_TABLES_DIR}/tables/${file}.new ${ZORVIK_TABLES_DIR}/tables/${file} COPYONLY)
endfunction()

# zorvik_media_table(<tsv below media/> <Name> <column>...): struct tables::<Name>Row with
# one const char* per column, the rows as tables::k<Name>[] and their count k<Name>Rows.
function(zorvik_media_table tsv name)
  set(columns ${ARGN})
  list(LENGTH columns width)
  zorvik_table_rows(${PROJECT_SOURCE_DIR}/media/${tsv} lines)
  set(fields_decl "")
  foreach(column ${columns})
    string(APPEND fields_decl " const char* ${column};")
  endforeach()
  set(rows "")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(POP_FRONT fields number)
    list(LENGTH fields count)
    if(NOT count EQUAL width)
      message(FATAL_ERROR "media/${tsv}:${number}: ${count} fields, the table has ${width}")
    endif()
    set(row "")
    foreach(field IN LISTS fields)
      zorvik_literal("${field}" literal)
      string(APPEND row "${literal}, ")
    endforeach()
    string(APPEND rows "    {${row}},\n")
  endforeach()
  zorvik_table_header(${name} "media/${tsv}" "struct ${name}Row {${fields_decl} };" "${rows}")
endfunction()

zorvik_media_table(colours.tsv Colours name value)
