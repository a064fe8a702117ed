#!/bin/sh
# Copies the game's executable into an empty folder and starts the copy there,
# away from the art its build made; prints what it said and how it ended.
#   lone-copy.sh GAME FOLDER
game=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
cp "$game" "$dir/hordefall"
"$dir/hordefall" --headless --frames 10 --save-dir "$dir/saves" 2>&1
code=$?
rm -rf "$dir"
echo "lone copy exit code $code"
