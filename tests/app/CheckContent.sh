#!/bin/sh
# Runs the game's content check over a folder of damaged content: it must fail and tell of each error on its own line.
set -u
game=$1
folder=$2
output=$("$game" --check-content --assets "$folder" 2>&1)
status=$?
expected="data/empty.yaml:1: the file is empty
scenes/only.yaml:2: Baskit: there is no class named 'Baskit'
scenes/only.yaml:3: size: 'many' is not a number
data/words.yaml:1: translations: 'play' is translated twice, in entries 1 and 2"
if [ "$status" -ne 1 ] || [ "$output" != "$expected" ]; then
    printf 'Exit status %s, and this output:\n%s\n\nExpected status 1, and:\n%s\n' "$status" "$output" "$expected"
    exit 1
fi
"$game" --check-content || { echo "The game's own content has errors"; exit 1; }
