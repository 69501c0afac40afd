#!/usr/bin/env bash
# Fails when the game's own code could start a process or a shell: links open
# through SDL's URL opener and nothing else runs commands, so any call of
# system(), popen(), the exec family, posix_spawn() or fork(), or a path to a
# shell, is a finding. Comments are skipped; string literals are not, since a
# shell path inside a string is exactly what this looks for.
#   tools/check_no_shell.sh [ROOT]      (default: the repository)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

files=()
for d in engine platform game app; do
  [ -d "$d" ] || continue
  while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$d" -type f \
    \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' \) -print0)
done
while IFS= read -r -d '' f; do files+=("$f"); done < <(find tools -maxdepth 1 -type f \
  \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' \) -print0 2>/dev/null)

if [ ${#files[@]} -eq 0 ]; then
  echo "check_no_shell: no sources found under $root" >&2
  exit 2
fi

# Block comments are removed across lines, then line comments; line numbers
# are kept so a finding points at the real line.
findings=$(perl -0777 -ne '
  my $src = $_;
  $src =~ s{/\*.*?\*/}{ my $c = $&; $c =~ tr/\n//cd; $c }gse;
  my $n = 0;
  for my $line (split /\n/, $src, -1) {
    ++$n;
    (my $code = $line) =~ s{(?<!:)//.*$}{};
    if ($code =~ /(?<![\w.>])(?:std::|::)?(system|popen|_popen|exec[lv]p?e?|execvpe|fexecve|posix_spawnp?|fork|vfork|wordexp)\s*\(/
        || $code =~ m{/bin/(?:ba|da|z|k|c|tc)?sh\b}) {
      print "$ARGV:$n: $line\n";
    }
  }
' "${files[@]}")

if [ -n "$findings" ]; then
  echo "check_no_shell: FAILED - code that starts a process or a shell:"
  echo "$findings"
  exit 1
fi
echo "check_no_shell: ${#files[@]} files, no system/popen/exec/spawn/fork calls and no shell paths"
