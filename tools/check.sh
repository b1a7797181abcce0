#!/usr/bin/env bash
# Source checks that CI enforces beside the tests: formatting; no QTest assertion macros inside
# GoogleTest files (they return from the test without telling GoogleTest, so the test passes
# anyway); no Qt widget reached from the window code.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "check: files above differ from .clang-format (run clang-format -i on them)" >&2
  status=1
fi
mapfile -t gtest_files < <(grep -rlE '\b(TEST|TEST_F|TEST_P)\s*\(' tests || true)
if [ ${#gtest_files[@]} -gt 0 ]; then
  if grep -nE '\b(QVERIFY|QVERIFY2|QCOMPARE|QFAIL|QTRY_[A-Z_]+)\s*\(' "${gtest_files[@]}"; then
    echo "check: QTest assertion macros in GoogleTest files report nothing; use the support waits" >&2
    status=1
  fi
fi
# The window code works through the components alone: no Qt widget of its own, no test route.
if grep -nE '#include <Q(Widget|MainWindow|Action|Menu|MenuBar|LineEdit|PushButton|Label|ListView|StatusBar)>|platform/TestAccess\.h' \
    $(git ls-files 'ui/*' 'engine/*' 'list/*' 'app/*' | grep -E '\.(cpp|h)$'); then
  echo "check: the window code reaches past the components (above); add an operation to platform/" >&2
  status=1
fi
# The list file's scanner has a fallback for machines without SSE2 (arm64, i386): keep it
# building.
if ! "${CXX:-c++}" -std=c++20 -Wall -Wextra -Werror -I. -U__SSE2__ -fsyntax-only list/ListFile.cpp; then
  echo "check: list/ListFile.cpp does not build without SSE2 (above)" >&2
  status=1
fi
# The include graph reads app -> ui -> {engine, list} -> platform: each folder includes only the
# folders below it; engine/ is pure, list/ reaches only the platform's parts without widgets.
allowed_includes() {
  case $1 in
    engine) echo "engine" ;;
    list) echo "list platform/base platform/text platform/files platform/rowstore" ;;
    ui) echo "ui engine list platform" ;;
    app) echo "app ui engine list platform" ;;
    # The platform's parts, each above only the parts it names; the components are platform/*.
    platform/base) echo "platform/base" ;;
    platform/text) echo "platform/text platform/base" ;;
    platform/rowstore) echo "platform/rowstore platform/text platform/base" ;;
    platform/files) echo "platform/files platform/text platform/base" ;;
    platform/speller) echo "platform/speller platform/text platform/base" ;;
    platform) echo "platform/ platform/rowstore platform/text platform/base" ;;
    platform/print) echo "platform/print platform/ platform/text platform/base" ;;
  esac
}
for folder in engine list ui app platform platform/base platform/text platform/rowstore \
  platform/files platform/speller platform/print; do
  read -ra allowed <<<"$(allowed_includes $folder)"
  while IFS=: read -r file line include; do
    ok=0
    for a in "${allowed[@]}"; do
      case $a in
        platform/) [[ $include == platform/* && $include != platform/*/* ]] && ok=1 ;;
        platform/*) [[ $include == "$a"/* && $include != "$a"/*/* ]] && ok=1 ;;
        *) [[ $include == "$a"/* ]] && ok=1 ;;
      esac
    done
    if [ $ok = 0 ]; then
      echo "$file:$line: includes \"$include\""
      echo "check: $folder/ may include only: ${allowed[*]}" >&2
      status=1
    fi
  done < <(git ls-files "$folder/*.cpp" "$folder/*.h" | grep -E "^$folder/[^/]+\$" |
    xargs grep -nHoE '^#include "[^"]+"' | sed 's/#include "\(.*\)"/\1/')
done
widgets_dir="$(pkg-config --variable=includedir Qt6Widgets 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)/QtWidgets"
if [ -d "$widgets_dir" ]; then
  mapfile -t widget_headers < <(ls "$widgets_dir" | grep -E '^Q[A-Za-z]+$')
  pattern="#include <($(IFS='|'; echo "${widget_headers[*]}"))>"
  if grep -nE "$pattern" $(git ls-files 'engine/*' 'list/*' | grep -E '\.(cpp|h)$'); then
    echo "check: engine/ and list/ are libraries without widgets (above)" >&2
    status=1
  fi
fi
# Every handler of the window lives with the window.
if grep -nE '^[^ /#].*\bTForm1::[~A-Za-z_0-9]+\(' $(git ls-files '*.cpp' | grep -v '^ui/'); then
  echo "check: TForm1 defined outside ui/ (above)" >&2
  status=1
fi
exit $status
