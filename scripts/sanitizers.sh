# The sanitizer settings of the suite's second run, sourced by test.sh and
# hunt.sh: leak detection on, every report fatal or counted.
sanitizer_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$sanitizer_root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A report that did not change a test's exit code still counts.
sanitizer_reports='ERROR: (Address|Leak)Sanitizer|runtime error:|WARNING: .*Sanitizer'
