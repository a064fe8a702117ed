#!/bin/sh
# Starts the game on a save folder, then a second copy on the same folder
# while the first runs; prints what the second said and how it ended.
#   second-copy.sh GAME SAVE_DIR
game=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
"$game" --headless --frames 100000000 --save-dir "$dir" >/dev/null 2>&1 &
first=$!
i=0
while [ ! -s "$dir/hordefall.lock" ] && [ $i -lt 400 ]; do
  sleep 0.05
  i=$((i + 1))
done
"$game" --headless --frames 10 --save-dir "$dir" 2>&1
code=$?
kill "$first"
wait "$first" 2>/dev/null
echo "second copy exit code $code"
