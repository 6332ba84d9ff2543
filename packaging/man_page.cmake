# cmake -DSOURCE=page.1 -DOUTPUT=page.1.gz -DVERSION=1.5 -P man_page.cmake
# Writes the man page with "Pellum X.Y" in its .TH line set to VERSION, compressed with gzip -9n
# (no name or time stamp inside, so the same page gives the same bytes).
file(READ ${SOURCE} page)
string(REGEX MATCH "(^|\n)\\.TH [^\n]*" title "${page}")
if(NOT title)
  message(FATAL_ERROR "${SOURCE} has no .TH line")
endif()
string(REGEX REPLACE "Pellum [0-9][0-9.]*" "Pellum ${VERSION}" versioned "${title}")
string(REPLACE "${title}" "${versioned}" page "${page}")
get_filename_component(name ${OUTPUT} NAME_WLE)
set(plain ${OUTPUT}.tmp/${name})
file(WRITE ${plain} "${page}")
execute_process(COMMAND gzip -9nc ${plain} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
file(REMOVE_RECURSE ${OUTPUT}.tmp)
if(failed)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip could not compress ${SOURCE}")
endif()
