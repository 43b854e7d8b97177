# cmake -DSOURCE=<data/demo> -DINSTALL=<installation> -P copy_missing.cmake
# Copies the demo files into the installation where they are missing, and makes the empty
# folders of an installation; files already there are left alone.
file(MAKE_DIRECTORY ${INSTALL}/UTIL/ARCHIVES ${INSTALL}/UTIL/PERSONS ${INSTALL}/PORTRAIT)
file(GLOB demo_files RELATIVE ${SOURCE} ${SOURCE}/BUF ${SOURCE}/ARCHIVES/* ${SOURCE}/PERSONS/*)
foreach(rel IN LISTS demo_files)
  set(target ${INSTALL}/UTIL/${rel})
  if(NOT EXISTS ${target})
    get_filename_component(folder ${target} DIRECTORY)
    file(COPY ${SOURCE}/${rel} DESTINATION ${folder})
  endif()
endforeach()
