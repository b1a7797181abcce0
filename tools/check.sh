#!/usr/bin/env bash
# Source checks that CI enforces beside the tests: formatting; no QTest assertion macros inside
# GoogleTest files (they return from the test without telling GoogleTest, so the test passes
# anyway); the include graph of the folders, and which of them may include which part of Qt.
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
# The list file's scanner has a fallback for machines without SSE2 (arm64, i386): keep it
# building.
if ! "${CXX:-c++}" -std=c++20 -Wall -Wextra -Werror -I. -U__SSE2__ -fsyntax-only formats/ListFile.cpp; then
  echo "check: formats/ListFile.cpp does not build without SSE2 (above)" >&2
  status=1
fi
# The include graph, top down: app -> ui -> words -> formats -> engine, and the platform's parts
# below them; each folder includes only the folders it names. engine/ is pure: only the code page
# beneath it.
allowed_includes() {
  case $1 in
    engine) echo "engine platform/codepage" ;;
    formats) echo "formats engine platform/base platform/codepage platform/text platform/files platform/rowstore" ;;
    words) echo "words formats engine platform/base platform/codepage platform/text platform/files platform/speller" ;;
    ui) echo "ui words formats engine platform" ;;
    app) echo "app ui words formats engine platform" ;;
    # The platform's parts, each above only the parts it names; the components are platform/*.
    platform/base) echo "platform/base" ;;
    platform/codepage) echo "platform/codepage" ;;
    platform/text) echo "platform/text platform/codepage platform/base" ;;
    platform/rowstore) echo "platform/rowstore platform/codepage platform/base" ;;
    platform/files) echo "platform/files platform/text platform/codepage platform/base" ;;
    platform/speller) echo "platform/speller platform/codepage platform/base" ;;
    platform) echo "platform/ platform/rowstore platform/files platform/text platform/codepage platform/base" ;;
    platform/print) echo "platform/print platform/ platform/text platform/codepage platform/base" ;;
  esac
}
folders=(engine formats words ui app platform platform/base platform/codepage platform/text platform/rowstore
  platform/files platform/speller platform/print)
for folder in "${folders[@]}"; do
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
    xargs -r grep -nHoE '^#include "[^"]+"' | sed 's/#include "\(.*\)"/\1/')
done
# Of app/, only the window's start reaches the window.
if grep -nE '^#include "ui/' $(git ls-files 'app/*.cpp' 'app/*.h' | grep -v '^app/Startup\.cpp$'); then
  echo "check: only app/Startup.cpp starts the window; the rest of app/ may not include ui/ (above)" >&2
  status=1
fi
# Qt by folder: the pure folders and parts include none of it (the compiler would find its headers
# anyway, and only the link would fail); the word services, the formats, the text and file parts
# and the command-line verbs stay below Qt Gui; the window and app/ work through the components,
# so no Qt Widgets header there either.
qt_dir="$(pkg-config --variable=includedir Qt6Core 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)"
qt_headers() { ls "$qt_dir/$1" 2>/dev/null | grep -E '^Q[A-Za-z]+$' | paste -sd '|'; }
gui_widgets="$(qt_headers QtGui)|$(qt_headers QtWidgets)|$(qt_headers QtPrintSupport)"
widgets="$(qt_headers QtWidgets)|$(qt_headers QtPrintSupport)"
forbid_includes() { # pattern, what, files...
  local pattern=$1 what=$2
  shift 2
  if [ $# -gt 0 ] && grep -nE "$pattern" "$@"; then
    echo "check: $what (above)" >&2
    status=1
  fi
}
sources_of() { git ls-files "$@" | grep -E '\.(cpp|h)$' || true; }
mapfile -t pure < <(sources_of 'engine/*' 'platform/base/*' 'platform/codepage/*' 'platform/rowstore/*' 'platform/speller/*')
forbid_includes '#include <Q' "engine/ and the platform's base, code page, row store and speller include no Qt" "${pure[@]}"
mapfile -t core < <(sources_of 'formats/*' 'words/*' 'platform/text/*' 'platform/files/*' 'app/Batch.*' 'app/LineStream.*' 'app/PartnersCommand.*')
if [ -d "$qt_dir/QtGui" ]; then
  forbid_includes "#include <($gui_widgets)>" "the formats, the word services, the text and file parts and the command-line verbs include no Qt Gui or Widgets" "${core[@]}"
  mapfile -t window < <(sources_of 'ui/*' 'app/*')
  forbid_includes "#include <($widgets)>" "ui/ and app/ work through the components: no Qt Widgets header" "${window[@]}"
else
  echo "check: no Qt headers at $qt_dir: the Qt rules are left out" >&2
  status=1
fi
# Every handler of the window lives with the window.
if grep -nE '^[^ /#].*\bTForm1::[~A-Za-z_0-9]+\(' $(git ls-files '*.cpp' | grep -v '^ui/'); then
  echo "check: TForm1 defined outside ui/ (above)" >&2
  status=1
fi
exit $status
