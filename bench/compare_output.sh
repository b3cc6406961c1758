#!/usr/bin/env bash
# compare_output.sh OLD_BINARY NEW_BINARY [BUILD_DIR]
# Checks that two builds write the same bytes: the plain transcript, the
# terminal byte stream on pseudo-terminals of several sizes (wrapping and
# clipping included) and the output file, for short counter tasks and a
# task whose names and symbols hold control and high bytes.
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
build=$(realpath "${3:-build/bench}")
tasks=$(mktemp -d)
trap 'rm -rf "$tasks"' EXIT
"$build/bench/make_counter_task" "$tasks/counter" -m 6
"$build/bench/make_counter_task" "$tasks/extra" -m 4 -x 1000
"$build/bench/make_counter_task" "$tasks/3tapes" -m 4 -b 96 -t 3
mkdir -p "$tasks/odd/work"
printf 'task.txt\n' >"$tasks/odd/work/option.txt"
printf 'rules.txt 1 tapes.txt 2 out.txt 0\n' >"$tasks/odd/task.txt"
printf '#a\001b\377c\033[2J\n' >"$tasks/odd/tapes.txt"
printf 'q\001 #,, -> \\0,\377 RRR q\001\nq\001 ^,, -> \033,, CCC end\nq\001 ,, -> \\0,\\1 RRR q\001\n' \
  >"$tasks/odd/rules.txt"

status=0
check() {
  if cmp -s "$1" "$2"; then
    echo "same      $3"
  else
    echo "DIFFERENT $3"
    status=1
  fi
}
for dir in "$tasks"/*/; do
  name=$(basename "$dir")
  for bin in old new; do
    exe=${!bin}
    (cd "$dir" && "$exe" </dev/null >"$tasks/$name.$bin.plain" || true)
    cp "$dir/out.txt" "$tasks/$name.$bin.out" 2>/dev/null || : >"$tasks/$name.$bin.out"
    for size in "120 40" "20 5" "7 3"; do
      set -- $size
      (cd "$dir" && "$build/bench/pty_run" -c "$1" -r "$2" \
        -o "$tasks/$name.$bin.$1x$2" -- "$exe" >/dev/null 2>&1 || true)
    done
  done
  check "$tasks/$name.old.plain" "$tasks/$name.new.plain" "$name plain"
  check "$tasks/$name.old.out" "$tasks/$name.new.out" "$name output file"
  for size in 120x40 20x5 7x3; do
    check "$tasks/$name.old.$size" "$tasks/$name.new.$size" "$name terminal $size"
  done
done
exit $status
