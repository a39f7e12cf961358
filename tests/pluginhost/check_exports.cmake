# Compares the function symbols a deliverable exports with the expected list.
function(check_exports file expected)
    execute_process(COMMAND ${NM} -D --defined-only ${file}
        OUTPUT_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "nm failed on ${file}")
    endif()
    string(REPLACE "\n" ";" lines "${out}")
    set(found)
    foreach(line IN LISTS lines)
        # Defined functions: text (T), weak (W) and indirect (i) symbols.
        # Instantiations of the standard library's templates are left out: the
        # linker exports those it finds in a shared library too, so that the
        # process keeps one copy. They are no entry points of ours.
        if(line MATCHES "^[0-9a-fA-F]* [TWi] (.+)$")
            set(name ${CMAKE_MATCH_1})
            if(NOT name MATCHES "^_ZZ?N?K?(St|9__gnu_cxx)")
                list(APPEND found ${name})
            endif()
        endif()
    endforeach()
    list(SORT found)
    set(want ${expected})
    list(SORT want)
    if(NOT found STREQUAL want)
        message(FATAL_ERROR "${file} exports\n  ${found}\nexpected\n  ${want}")
    endif()
    message(STATUS "${file}: ${found}")
endfunction()

check_exports(${PROGRAM} "AddView;GetShellBrowser;ChangeViewData;KeyCommandExecute;MouseGesture;OpenNewTab;CloseTab;CloseView;OpenNewTabByMouse")
check_exports(${PLUGIN} "InitializeDLL;TerminationDLL;CreateView;GetCommandStrings")
