#!/bin/sh
# Builds the fuzz targets in build-fuzz/ (clang, libFuzzer, address and undefined
# behaviour sanitizers) and runs each for SECONDS seconds. Fails when a target crashes,
# leaks, breaks its check or spends more than a second on one input. Corpora grow in
# build-fuzz/fuzz/corpus-*/ from run to run; what failed is in build-fuzz/fuzz/artifacts/.
#   tools/fuzz.sh SECONDS [TARGET...]   (targets: rtf_roundtrip rtf2html plaintext inifile)
# With PT_FUZZ_RUNS=N each target stops after N executions instead (SECONDS still bounds it);
# PT_FUZZ_ARGS adds libFuzzer options (e.g. -max_len=4096 for long runs of small inputs).
set -eu
seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
targets=${*:-rtf_roundtrip rtf2html plaintext inifile}

cmake -S "$root" -B "$build" -DPT_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for t in $targets; do
  cmake --build "$build" -j"$(nproc)" --target "fuzz_$t"
done

data=$root/tests/data
out=$build/fuzz
mkdir -p "$out/artifacts"
seed() { # seed TARGET FILE...: copies seed files into the target's corpus
  dir=$out/corpus-$1
  shift
  mkdir -p "$dir"
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$dir/seed-$(basename "$f")"
  done
  return 0
}

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$out/xdg-runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

failed=""
for t in $targets; do
  case $t in
    rtf_roundtrip|rtf2html)
      seed "$t" "$data"/corpus/*.rtf "$data"/rtf/*.rtf "$data"/rtfwriter/*.rtf "$data"/rtf2html/*.rtf
      dict="-dict=$root/fuzz/rtf.dict" ;;
    plaintext)
      seed "$t" "$data"/ptconvert/* "$data"/rtf/*.rtf "$data"/rtfwriter/czech.rtf
      dict="" ;;
    inifile)
      dir=$out/corpus-inifile
      mkdir -p "$dir"
      printf '/home/eva/Dokumenty' >"$dir/seed-folder"
      printf '/tmp/x\n[Application]\nToolsMain=True' >"$dir/seed-injection"
      printf ' "q" %%0A%%25\r\n' >"$dir/seed-escapes"
      printf 'C:\\new\\rodina' >"$dir/seed-backslashes"
      dict="" ;;
    *) echo "fuzz.sh: no target $t" >&2; exit 2 ;;
  esac
  echo "== fuzz_$t for ${seconds}s"
  # shellcheck disable=SC2086
  if ! "$out/fuzz_$t" -max_total_time="$seconds" ${PT_FUZZ_RUNS:+-runs=$PT_FUZZ_RUNS} ${PT_FUZZ_ARGS:-} -timeout=1 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" $dict \
       "$out/corpus-$t" 2>"$out/$t.log"; then
    failed="$failed $t"
    tail -n 60 "$out/$t.log" >&2
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$out/$t.log" || true
  echo "corpus: $(ls "$out/corpus-$t" | wc -l) inputs"
done
if [ -n "$failed" ]; then
  echo "fuzz.sh: failed:$failed" >&2
  exit 1
fi
echo "fuzz.sh: all targets ran ${seconds}s without a crash, leak or timeout"
