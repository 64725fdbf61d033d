# Removes every file MANIFEST (CMake's install_manifest.txt) lists, under the
# DESTDIR that install used, then the
# game's own directories once they are empty. Shared directories (the icon
# theme, applications, man6) are left, even when empty.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (install first, from this build)")
endif()
# The manifest's paths lack the install's DESTDIR; the install kept it beside
# the manifest. A staged install is removed from its stage, never from the
# real prefix, and a DESTDIR given now that is not the install's is refused.
set(destdir "$ENV{DESTDIR}")
if(EXISTS "${MANIFEST}.destdir")
  file(READ "${MANIFEST}.destdir" installed_destdir)
  if(NOT "$ENV{DESTDIR}" STREQUAL "" AND NOT "$ENV{DESTDIR}" STREQUAL "${installed_destdir}")
    message(FATAL_ERROR "The last install went to DESTDIR='${installed_destdir}', not DESTDIR='$ENV{DESTDIR}': "
                        "nothing removed")
  endif()
  set(destdir "${installed_destdir}")
endif()
file(STRINGS "${MANIFEST}" files)
set(own_dirs "")
foreach(file IN LISTS files)
  set(path "${destdir}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
  endif()
  get_filename_component(dir "${path}" DIRECTORY)
  get_filename_component(name "${dir}" NAME)
  if(name STREQUAL "wrenchworks")
    list(APPEND own_dirs "${dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES own_dirs)
foreach(dir IN LISTS own_dirs)
  file(GLOB left "${dir}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
