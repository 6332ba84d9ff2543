# Exit codes and output of pellum-dumpgen, run as a separate process.
# cmake -DTOOL=<pellum-dumpgen> -DWORK=<scratch folder> -DEXAMPLE=<committed example> -P ...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_exit code)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "pellum-dumpgen ${ARGN}: exit ${rc}, expected ${code}\n${out}${err}")
  endif()
  if(code EQUAL 2 AND NOT err MATCHES "--help")
    message(FATAL_ERROR "pellum-dumpgen ${ARGN}: no hint on bad arguments: ${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

expect_exit(0 --help)
if(NOT last_out MATCHES "Usage: pellum-dumpgen" OR NOT last_out MATCHES "--dump-last"
   OR NOT last_out MATCHES "realsong OUT.mid --seed N")
  message(FATAL_ERROR "--help gives no usage: ${last_out}")
endif()

# Bad arguments.
expect_exit(2)
expect_exit(2 convert ${WORK}/a.mid)
expect_exit(2 example)
expect_exit(2 example ${WORK}/a.mid extra)
expect_exit(2 song ${WORK}/a.mid --size 100)
expect_exit(2 dense ${WORK}/a.mid)
expect_exit(2 dense --size 5000)
expect_exit(2 dense ${WORK}/a.mid --size)
expect_exit(2 dense ${WORK}/a.mid --size 5k)
expect_exit(2 dense ${WORK}/a.mid --size -5)
expect_exit(2 dense ${WORK}/a.mid --size 10)
expect_exit(2 dense ${WORK}/a.mid --size 5000 --tracks 0)
expect_exit(2 dense ${WORK}/a.mid --size 5000 --tracks 65536)
expect_exit(2 dense ${WORK}/a.mid --size 5000 --loud)
expect_exit(2 realsong ${WORK}/a.mid)
expect_exit(2 realsong ${WORK}/a.mid --seed)
expect_exit(2 realsong ${WORK}/a.mid --seed x7)
expect_exit(2 realsong ${WORK}/a.mid --seed 7 --loud)
if(EXISTS ${WORK}/a.mid)
  message(FATAL_ERROR "a refused command wrote its output")
endif()

# A file that cannot be written.
expect_exit(3 example ${WORK}/no-such-folder/a.mid)
expect_exit(3 dense ${WORK} --size 5000)

# Written files.
expect_exit(0 dense ${WORK}/dense.mid --size 5000 --tracks 2)
file(SIZE ${WORK}/dense.mid size)
if(NOT size EQUAL 5000)
  message(FATAL_ERROR "dense --size 5000 wrote ${size} bytes")
endif()
expect_exit(0 example ${WORK}/example.mid)
file(SHA256 ${WORK}/example.mid made)
file(SHA256 ${EXAMPLE} committed)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "the example written now differs from ${EXAMPLE}")
endif()

# A song as a sequencer writes it: the same for a seed on every run, and what it holds said.
expect_exit(0 realsong ${WORK}/real-a.mid --seed 25)
if(NOT last_out MATCHES "the dump in track" OR NOT last_out MATCHES "cannot be followed: ")
  message(FATAL_ERROR "realsong --seed 25 does not say what the song holds: ${last_out}")
endif()
expect_exit(0 realsong ${WORK}/real-b.mid --seed 25)
file(SHA256 ${WORK}/real-a.mid first)
file(SHA256 ${WORK}/real-b.mid second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "realsong --seed 25 wrote two different songs")
endif()
