# The registry src/sections.tsv and the section.tsv of each folder it names, made into headers
# of constant rows beside those of MediaTables.cmake: the menu's options in the order of the
# menu's table (tables/Menu.h), the windows they open (tables/MenuWindows.h), the effect sounds
# (tables/Effects.h, with the shared ones of media/effects.tsv) and the data files the folders
# need (tables/SectionData.h). The media generator reads the same files. A row that does not
# fit stops the configuration with the file and line to mend.
set(ZORVIK_REGISTRY ${PROJECT_SOURCE_DIR}/src/sections.tsv)

set(_described "src/sections.tsv and the section.tsv files it names")
set(_made "// Made by the build from ${_described}")

# A row of zorvik_table_rows as _line and the list _f of its fields, of which `file` has `count`.
macro(zorvik_row_fields row file count)
  string(REPLACE "\t" ";" _f "${row}")
  list(POP_FRONT _f _line)
  list(LENGTH _f _n)
  if(NOT _n EQUAL ${count})
    message(FATAL_ERROR "${file}:${_line}: ${_n} fields, the table has ${count}")
  endif()
endmacro()

# ---- the registry

zorvik_table_rows(${ZORVIK_REGISTRY} _registry)
set(ZORVIK_SECTION_FOLDERS "")
set(ZORVIK_SECTION_LIBRARIES "")
set(ZORVIK_SECTION_INPUTS ${ZORVIK_REGISTRY})
foreach(_entry IN LISTS _registry)
  zorvik_row_fields("${_entry}" src/sections.tsv 2)
  list(GET _f 0 _folder)
  list(GET _f 1 _library)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${_folder}/section.tsv)
    message(FATAL_ERROR "src/sections.tsv:${_line}: src/${_folder} has no section.tsv")
  endif()
  list(APPEND ZORVIK_SECTION_FOLDERS ${_folder})
  if(NOT _library STREQUAL "-")
    list(APPEND ZORVIK_SECTION_LIBRARIES ${_library})
  endif()
endforeach()

# A folder that describes itself but is not registered would be left out without a word.
file(GLOB_RECURSE _descriptions CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
     ${PROJECT_SOURCE_DIR}/src/*/section.tsv)
foreach(_file IN LISTS _descriptions)
  get_filename_component(_folder ${_file} DIRECTORY)
  if(NOT _folder IN_LIST ZORVIK_SECTION_FOLDERS)
    message(FATAL_ERROR "src/${_file}: its folder is not in src/sections.tsv; add the line "
                        "\"${_folder}<TAB>its library\" there")
  endif()
endforeach()

# ---- each folder's rows

set(_effects "")
set(_data "")
set(_headers "")
set(_windows "")
set(_places 0)
set(_categories "")
set(_category_needs "")
zorvik_table_rows(${PROJECT_SOURCE_DIR}/media/effects.tsv _shared)
foreach(_row IN LISTS _shared)
  zorvik_row_fields("${_row}" media/effects.tsv 3)
  list(APPEND _effects "${_row}")
endforeach()

foreach(_folder IN LISTS ZORVIK_SECTION_FOLDERS)
  set(_desc src/${_folder}/section.tsv)
  zorvik_table_rows(${PROJECT_SOURCE_DIR}/${_desc} _rows)
  list(APPEND ZORVIK_SECTION_INPUTS ${PROJECT_SOURCE_DIR}/${_desc})
  foreach(_row IN LISTS _rows)
    string(REPLACE "\t" ";" _f "${_row}")
    list(POP_FRONT _f _line _kind)
    list(LENGTH _f _n)
    set(_at "${_desc}:${_line}")
    if(_kind STREQUAL "option")
      if(NOT _n EQUAL 13)
        message(FATAL_ERROR "${_at}: an option has 13 fields after \"option\", this one ${_n}")
      endif()
      list(GET _f 0 _place)
      list(GET _f 5 _opens)
      list(GET _f 6 _window)
      if(NOT _place MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${_at}: the place in the menu's table is a number, not \"${_place}\"")
      endif()
      if(DEFINED _option_${_place})
        message(FATAL_ERROR "${_at}: place ${_place} of the menu's table is taken by "
                            "${_option_at_${_place}}")
      endif()
      if(NOT _opens MATCHES "^(slide|show|ends-run)$")
        message(FATAL_ERROR "${_at}: an option opens with slide, show or ends-run, not \"${_opens}\"")
      endif()
      if(_window STREQUAL "-")
        if(NOT _opens STREQUAL "ends-run")
          message(FATAL_ERROR "${_at}: an option that opens a window names it")
        endif()
      elseif(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${_folder}/${_window}.h)
        message(FATAL_ERROR "${_at}: the window ${_window} is not declared in src/${_folder}/${_window}.h")
      elseif(NOT _window IN_LIST _windows)
        list(APPEND _windows ${_window})
        list(APPEND _headers "${_folder}/${_window}.h")
      endif()
      set(_option_${_place} "${_f}")
      set(_option_at_${_place} "${_at}")
      math(EXPR _places "${_places} + 1")
    elseif(_kind STREQUAL "scene" OR _kind STREQUAL "text")
      if(_kind STREQUAL "scene" AND NOT _n EQUAL 2)
        message(FATAL_ERROR "${_at}: a scene is its file in Data/ and its source, ${_n} fields here")
      endif()
      if(_kind STREQUAL "text" AND NOT _n EQUAL 3)
        message(FATAL_ERROR "${_at}: a text is its file in Data/, its source and how its lines "
                            "are read, ${_n} fields here")
      endif()
      list(GET _f 0 _file)
      list(GET _f 1 _source)
      if(_kind STREQUAL "text")
        list(GET _f 2 _lines)
        if(NOT _lines MATCHES "^(alphabet|words|-)$")
          message(FATAL_ERROR "${_at}: a text's lines are alphabet, words or -, not \"${_lines}\"")
        endif()
      endif()
      if(NOT (_kind STREQUAL "text" AND _source STREQUAL "-"))
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${_folder}/${_source})
          message(FATAL_ERROR "${_at}: no source src/${_folder}/${_source}")
        endif()
        list(APPEND ZORVIK_SECTION_INPUTS ${PROJECT_SOURCE_DIR}/src/${_folder}/${_source})
      endif()
      list(APPEND _data "${_file}\t${_kind}\t${_desc}")
    elseif(_kind STREQUAL "sound")
      if(NOT _n EQUAL 3)
        message(FATAL_ERROR "${_at}: a sound is its file, its sox arguments and its words, ${_n} fields here")
      endif()
      string(REPLACE ";" "\t" _fields "${_f}")
      list(APPEND _effects "${_line}\t${_fields}")
    elseif(_kind STREQUAL "category")
      if(NOT _n EQUAL 6)
        message(FATAL_ERROR "${_at}: a word category is its number, title, word file, digit, "
                            "scene and colour, ${_n} fields here")
      endif()
      list(GET _f 0 _number)
      list(LENGTH _categories _count)
      if(NOT _number STREQUAL "${_count}")
        message(FATAL_ERROR "${_at}: the word categories are numbered from 0 in order; "
                            "this one is ${_count}")
      endif()
      list(GET _f 1 _title)
      list(GET _f 2 _file)
      list(GET _f 3 _digit)
      list(GET _f 4 _scene)
      list(GET _f 5 _colour)
      if(NOT _colour MATCHES "^[0-9]+,[0-9]+,[0-9]+$")
        message(FATAL_ERROR "${_at}: a category's colour is red,green,blue, not \"${_colour}\"")
      endif()
      if(_digit STREQUAL "-")
        set(_digit 0)
      elseif(_digit MATCHES "^[0-9]$")
        set(_digit "'${_digit}'")
      else()
        message(FATAL_ERROR "${_at}: the digit that ends a category's lines is one digit or -")
      endif()
      list(APPEND _category_needs "${_at}\t${_scene}\t${_file}")
      zorvik_literal("${_title}" _title)
      zorvik_literal("${_file}" _file)
      zorvik_literal("${_scene}" _scene)
      list(APPEND _categories "{${_title}, ${_file}, ${_digit}, ${_scene}, tk::RGB(${_colour})},")
    else()
      message(FATAL_ERROR "${_at}: a row is an option, scene, text, sound or category, not "
                          "\"${_kind}\"")
    endif()
  endforeach()
endforeach()

# A category's scene and word file are files that some folder lists.
foreach(_need IN LISTS _category_needs)
  string(REPLACE "\t" ";" _f "${_need}")
  list(GET _f 0 _at)
  foreach(_i 1 2)
    list(GET _f ${_i} _file)
    set(_listed FALSE)
    foreach(_row IN LISTS _data)
      if(_row MATCHES "^${_file}\t")
        set(_listed TRUE)
      endif()
    endforeach()
    if(NOT _listed)
      message(FATAL_ERROR "${_at}: ${_file} is no scene or text row of a section.tsv")
    endif()
  endforeach()
endforeach()

# ---- tables/Menu.h and tables/MenuWindows.h, in the order of the menu's table

set(_menu "")
set(_openers "")
math(EXPR _last "${_places} - 1")
foreach(_place RANGE ${_last})
  if(NOT DEFINED _option_${_place})
    message(FATAL_ERROR "src/sections.tsv: the menu's table has ${_places} options, but no "
                        "section.tsv of its folders has one at place ${_place} (they run from 0)")
  endif()
  set(_f "${_option_${_place}}")
  list(GET _f 1 _code)
  list(GET _f 2 _left)
  list(GET _f 3 _top)
  list(GET _f 4 _size)
  list(GET _f 5 _opens)
  list(GET _f 6 _window)
  list(GET _f 7 _category)
  foreach(_number _left _top _size)
    if(NOT "${${_number}}" MATCHES "^[0-9]+(\\.[0-9]+)?$"
       AND NOT (_number STREQUAL "_left" AND "${${_number}}" STREQUAL "follows-width"))
      message(FATAL_ERROR "${_option_at_${_place}}: \"${${_number}}\" is no place in twips")
    endif()
  endforeach()
  if(_left STREQUAL "follows-width")
    set(_left kFollowsWidth)
  endif()
  string(REPLACE "ends-run" "EndsRun" _opens "${_opens}")
  string(REPLACE "slide" "Slide" _opens "${_opens}")
  string(REPLACE "show" "Show" _opens "${_opens}")
  if(_category STREQUAL "-")
    set(_category -1)
  elseif(NOT _category MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${_option_at_${_place}}: the word category is a number or -")
  endif()
  set(_texts "")
  foreach(_i 1 8 9 10 11 12)
    list(GET _f ${_i} _field)
    zorvik_literal("${_field}" _literal)
    string(APPEND _texts "${_literal}, ")
  endforeach()
  string(APPEND _menu "    {${_texts}${_left}, ${_top}, ${_size}, MenuOpens::${_opens}, ${_category}, \"${_option_at_${_place}}\"},\n")
  if(_window STREQUAL "-")
    string(APPEND _openers "      nullptr,\n")
  elseif(_category EQUAL -1)
    string(APPEND _openers "      Open<${_window}>::Window,\n")
  else()
    string(APPEND _openers "      Open<${_window}>::WithCategory,\n")
  endif()
endforeach()

zorvik_table_header(Menu "${_described}" "enum class MenuOpens { Slide, Show, EndsRun };
// A left that follows the window's width: (width - 1080) / 2 + 720.
inline constexpr double kFollowsWidth = -1;

// One option of the menu, at its place in the menu's table.
struct MenuRow {
  const char* code;     // names its pictures: code & \"n.emf\", \"o.emf\", \"d.emf\"
  const char* picture;  // the emoji on its tile
  const char* colour;   // the tile's colour
  const char* intro;    // its spoken introduction in Waves/Comment/
  const char* says;     // what the introduction says
  const char* name;     // what assistive technology calls it: what it opens
  double left, top, size;  // in twips
  MenuOpens opens;
  int category;      // the word category it opens, or -1
  const char* from;  // the section.tsv and line that describe it
};" "${_menu}")

set(_includes "")
foreach(_header IN LISTS _headers)
  string(APPEND _includes "#include \"${_header}\"\n")
endforeach()
set(_types "")
foreach(_window IN LISTS _windows)
  string(APPEND _types "&typeid(${_window}), ")
endforeach()
zorvik_write_table(MenuWindows.h "${_made}: change it there, not here.
#pragma once
#include <array>
#include <typeinfo>

${_includes}#include \"tables/Menu.h\"
#include \"toolkit/Form.h\"

namespace tables {

// What row k of kMenu opens: Open<W>::Window(category) makes the window W, and
// Open<W>::WithCategory(category) makes it and gives it its word category; nullptr opens none.
template <template <class> class Open>
constexpr std::array<tk::Form& (*)(int), kMenuRows> MenuWindows() {
  return {{
${_openers}  }};
}

// Every window the options open, once each.
inline const std::type_info* const kMenuWindowTypes[] = {${_types}};

}  // namespace tables
")

# ---- tables/Effects.h and tables/SectionData.h

set(_rows "")
foreach(_row IN LISTS _effects)
  string(REPLACE "\t" ";" _f "${_row}")
  list(POP_FRONT _f _line)
  set(_texts "")
  foreach(_field IN LISTS _f)
    zorvik_literal("${_field}" _literal)
    string(APPEND _texts "${_literal}, ")
  endforeach()
  string(APPEND _rows "    {${_texts}},\n")
endforeach()
zorvik_table_header(Effects "${_described} and media/effects.tsv" "// An effect sound in Data/: sox makes it from the recipe, and the voice says its words after it.
struct EffectsRow { const char* file; const char* recipe; const char* says; };" "${_rows}")

set(_rows "")
foreach(_row IN LISTS _data)
  string(REPLACE "\t" ";" _f "${_row}")
  list(GET _f 0 _file)
  list(GET _f 1 _kind)
  list(GET _f 2 _from)
  zorvik_literal("${_file}" _literal)
  if(_kind STREQUAL "scene")
    set(_kind Scene)
  else()
    set(_kind Text)
  endif()
  string(APPEND _rows "    {${_literal}, DataKind::${_kind}, \"${_from}\"},\n")
endforeach()
zorvik_table_header(SectionData "${_described}" "enum class DataKind { Scene, Text };

// A file of Data/ that a folder's windows read: a scene (JPEG) or a text.
struct SectionDataRow {
  const char* file;
  DataKind kind;
  const char* from;  // the section.tsv that names it
};" "${_rows}")

# The word categories' rows, for the table of shell/WordCategories.h.
set(_rows "")
foreach(_row IN LISTS _categories)
  string(REPLACE "<semicolon>" ";" _row "${_row}")
  string(APPEND _rows "    ${_row}\n")
endforeach()
zorvik_write_table(WordCategories.inc "${_made}: change it there, not here.
${_rows}")
