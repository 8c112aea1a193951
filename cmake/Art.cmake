# The game's pictures: SVG sources under content/art/, listed in content/art/pictures.json with
# their size in design units (the 1080 × 1920 canvas) and their nine-slice border. Each one is
# rasterized with anti-aliasing by librsvg's rsvg-convert into the build's content root
# (build/content/art/<name>.png) at TRILANE_ART_PERCENT picture pixels per 100 design units. The
# default 50 suits the 540 × 960 desktop window and headless screenshots, where a picture drawn at its
# largest size lands one picture pixel on one screen pixel (the software renderer samples the
# nearest pixel, so a picture much larger than its drawn size would shimmer); a phone build at
# the full design resolution sets 100. The engine reads the scale back from each picture's size.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(TRILANE_ART_PERCENT 50 CACHE STRING "Picture pixels per 100 design units when the art is rasterized")

set(art_dir ${PROJECT_SOURCE_DIR}/content/art)
set(art_out ${CMAKE_BINARY_DIR}/content/art)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_dir}/pictures.json)
file(READ ${art_dir}/pictures.json art_manifest)
string(JSON art_count LENGTH ${art_manifest} pictures)
set(art_pngs)
math(EXPR art_last "${art_count} - 1")
foreach(i RANGE ${art_last})
  string(JSON name GET ${art_manifest} pictures ${i} name)
  string(JSON w GET ${art_manifest} pictures ${i} size 0)
  string(JSON h GET ${art_manifest} pictures ${i} size 1)
  math(EXPR pw "(${w} * ${TRILANE_ART_PERCENT} + 50) / 100")
  math(EXPR ph "(${h} * ${TRILANE_ART_PERCENT} + 50) / 100")
  set(svg ${art_dir}/${name}.svg)
  set(png ${art_out}/${name}.png)
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${RSVG_CONVERT} --width ${pw} --height ${ph} --format png --output ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Drawing picture ${name} (${pw} × ${ph})"
    VERBATIM)
  list(APPEND art_pngs ${png})
endforeach()
# The list goes beside the pictures, so that this target alone makes a complete art folder (the
# content copy brings the same file).
add_custom_command(
  OUTPUT ${art_out}/pictures.json
  COMMAND ${CMAKE_COMMAND} -E copy ${art_dir}/pictures.json ${art_out}/pictures.json
  DEPENDS ${art_dir}/pictures.json
  VERBATIM)
add_custom_target(art ALL DEPENDS ${art_pngs} ${art_out}/pictures.json)
