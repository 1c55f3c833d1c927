# cmake --install staged under DESTDIR, as a package build runs it: without
# a screen or a session bus, the programs register, and their desktop
# entries name the programs where they are installed, not the stage.
# -DBUILD_DIR=<build folder> -DSTAGE=<an empty folder to stage into>
set(prefix /opt/kestrova)
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        --unset=DBUS_SESSION_BUS_ADDRESS "DESTDIR=${STAGE}"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the staged install failed (${result}): ${said}")
endif()
foreach(program dorvin gorva)
  file(READ "${STAGE}${prefix}/share/applications/kestrova-${program}.desktop" entry)
  string(FIND "${entry}" "\nExec=${prefix}/lib/kestrova/${program} %f\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "kestrova-${program}.desktop does not name the installed program:\n${entry}")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
