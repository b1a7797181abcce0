#!/bin/sh
# Builds the artwork generator and redraws every image in ui/art/.
# The tool is built through a small project of its own around tools/, so that drawing the images
# does not depend on the rest of the tree being buildable at the time.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${ARTGEN_BUILD_DIR:-$root/build-artgen}"
mkdir -p "$build/project"
cat >"$build/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(artgen LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_compile_options(-Wall -Wextra)
add_subdirectory("$root/tools" tools)
CMAKE
cmake -S "$build/project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target artgen
QT_QPA_PLATFORM=offscreen "$build/tools/artgen" "$root/ui/art"
