#!/usr/bin/env bash
# The help compiler's command line: several sources into one file, messages with file and
# line, no file written after an error, exit status 1 for errors and 2 for misuse.
xothelp=${1:?xothelp binary}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "xothelp_cli: $*"; exit 1; }

printf '@topic 0\nSee {more:5}.\n' >"$dir/a.txt"
printf '# more\n@topic 5\nMore, with caf\xc3\xa9.\n' >"$dir/b.txt"
"$xothelp" -o "$dir/OUT.HLP" "$dir/a.txt" "$dir/b.txt" 2>"$dir/err" || fail "good sources refused: $(cat "$dir/err")"
[ -s "$dir/OUT.HLP" ] || fail "no help file written"
[ ! -s "$dir/err" ] || fail "messages for good sources: $(cat "$dir/err")"
head -c 4 "$dir/OUT.HLP" | grep -q FBHF || fail "no help file signature"
grep -q "caf$(printf '\x82')" "$dir/OUT.HLP" || fail "e acute not turned into code page 437"

# An error names the file and the line; the old output stays as it was.
cp "$dir/OUT.HLP" "$dir/before"
printf '@topic 0\nx\n@topic 5\ny\n' >"$dir/c.txt"
"$xothelp" -o "$dir/OUT.HLP" "$dir/c.txt" "$dir/b.txt" 2>"$dir/err"
[ $? -eq 1 ] || fail "a duplicate context did not give exit status 1"
grep -q "^$dir/b.txt:2: error: context 5 has a topic already, at $dir/c.txt:line 3$" "$dir/err" ||
  fail "unexpected message: $(cat "$dir/err")"
cmp -s "$dir/OUT.HLP" "$dir/before" || fail "the output was changed after an error"

# A warning writes the file, unless --strict.
printf '@topic 5\ny\n' >"$dir/d.txt"
"$xothelp" -o "$dir/W.HLP" "$dir/d.txt" 2>"$dir/err" || fail "a warning failed the compile"
grep -q "warning: no topic for context 0" "$dir/err" || fail "no warning: $(cat "$dir/err")"
"$xothelp" --strict -o "$dir/S.HLP" "$dir/d.txt" 2>/dev/null && fail "--strict let a warning pass"
[ ! -e "$dir/S.HLP" ] || fail "--strict wrote a file"

"$xothelp" --help | grep -q "{shown words:N}" || fail "--help does not describe the format"
"$xothelp" "$dir/a.txt" 2>/dev/null
[ $? -eq 2 ] || fail "no output name: not exit status 2"
"$xothelp" --bogus -o x "$dir/a.txt" 2>/dev/null
[ $? -eq 2 ] || fail "unknown option: not exit status 2"
"$xothelp" -o "$dir/N.HLP" "$dir/missing.txt" 2>/dev/null
[ $? -eq 1 ] || fail "missing source: not exit status 1"
exit 0
