#!/usr/bin/env bash
# Fails when a core library holds a writable process-wide value: an object in a .data or .bss
# section (.data.rel.ro, written once by the loader and read-only afterwards, does not count),
# or a value of one thread (.tbss, .tdata), which would be context hidden from the callers. Two
# process-wide values of the file layer are allowed, each for its reason (see `allowed`).
#   check-writable-data.sh LIBRARY.a...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: check-writable-data.sh LIBRARY.a..." >&2; exit 2; }
command -v objdump >/dev/null || { echo "check-writable-data: objdump is not installed" >&2; exit 1; }

symbols=$(objdump -t "$@")
# Columns: value, flags, section, size, name. The compiler's own reference to the exception
# personality routine is data of every object that can unwind; it is not the program's.
writable=$(awk 'NF >= 5 && $NF != "DW.ref.__gxx_personality_v0" && $(NF-2) ~ /^\.(data|bss)/ &&
                $(NF-2) !~ /^\.data\.rel\.ro/ && $0 ~ / O / { print $NF }' <<<"$symbols" |
           c++filt | sort -u)
perThread=$(awk 'NF >= 5 && $(NF-2) ~ /^\.t(bss|data)/ { print $NF }' <<<"$symbols" | c++filt | sort -u)

allowed=(
  # the temporary files being written: the handler of the ending signals can reach nothing else
  "platform::(anonymous namespace)::registry"
  # the file layer's test seam (atomic), set by a test for whichever thread writes
  "platform::(anonymous namespace)::injectedFault"
)
for name in "${allowed[@]}"; do
  writable=$(grep -vxF "$name" <<<"$writable" || true)
done

echo "check-writable-data: allowed process-wide values of the file layer: ${#allowed[@]}"
if [ -n "$perThread" ]; then
  echo "check-writable-data: values of one thread:" >&2
  sed 's/^/  /' <<<"$perThread" >&2
fi
if [ -n "$writable" ]; then
  echo "check-writable-data: writable process-wide values:" >&2
  sed 's/^/  /' <<<"$writable" >&2
fi
[ -z "$perThread$writable" ] || exit 1
echo "check-writable-data: no writable process-wide value in $# libraries"
