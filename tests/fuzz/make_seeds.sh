#!/usr/bin/env bash
# Remakes the seeds of the fuzz targets: small archives by zip and Python's zipfile, and update
# scripts by the package builder (mvupack in the build folder given as the first argument).
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p sub && printf 'first\r\nsecond\n' > a.txt && printf 'x%.0s' {1..300} > sub/b.txt
zip -q -0 "$here/corpus/zip/stored.zip" a.txt sub/b.txt
zip -q -9 "$here/corpus/zip/deflated.zip" a.txt sub/b.txt
zip -q -fd "$here/corpus/zip/descriptor.zip" a.txt
python3 - "$here/corpus/zip/python.zip" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('закон.txt', b'utf-8 name')
z.writestr('../evil.txt', b'evil')
z.comment = b'comment'
z.close()
PY
printf 'payload\0\x98%%0' > content.bin
cat > s1.sql <<'SQL'
-- mvu chain: B2
-- mvu update: C3|c2b00
REPLACE INTO dt VALUES (2, 1, 'x', '', '', '', 2, 3);
UPDATE de3 SET ct='y' WHERE id=1;
DELETE FROM ds3 WHERE id=1;
-- mvu file: 7|1|a.pdf|p1.gif|i|content.bin
SQL
"$build/tools/mvupack" pkg.mvu s1.sql
cp pkg.mvu "$here/corpus/zip/package.mvu"
unzip -q -o pkg.mvu && cp s1.upd "$here/corpus/update_script/s1.upd"
