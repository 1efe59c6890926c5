#!/usr/bin/env bash
# The install scripts under a package manager whose lock another install holds: both wait for it
# (apt-get's lock time-out on every call) and say that they are waiting. apt-get, dpkg-query, fuser,
# sudo and locale are stand-ins on PATH that record what they were asked; nothing is installed.
set -euo pipefail
scripts=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

cat >"$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_LOG"
FAKE
cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
exit 1
FAKE
cat >"$fake/fuser" <<'FAKE'
#!/usr/bin/env bash
exit 0
FAKE
cat >"$fake/sudo" <<'FAKE'
#!/usr/bin/env bash
exec "$@"
FAKE
cat >"$fake/locale" <<'FAKE'
#!/usr/bin/env bash
echo de_DE.utf8
FAKE
chmod +x "$fake"/*

status=0
for run in "install-deps" "install-check-deps fuzz"; do
  export FAKE_LOG="$fake/log"
  : >"$FAKE_LOG"
  out=$(PATH="$fake:$PATH" DPKG_LOCK_TIMEOUT=42 bash $scripts/$run 2>&1)
  if ! grep -q "holds the lock; waiting for it (up to 42 s)" <<<"$out"; then
    echo "$run: does not say that it waits; said: $out"
    status=1
  fi
  calls=$(grep -c '^apt-get ' "$FAKE_LOG" || true)
  waiting=$(grep -c '^apt-get -o DPkg::Lock::Timeout=42 ' "$FAKE_LOG" || true)
  if [ "$calls" -lt 2 ] || [ "$calls" -ne "$waiting" ]; then
    echo "$run: apt-get calls without the lock time-out:"
    cat "$FAKE_LOG"
    status=1
  fi
done
exit $status
