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
# Hostile inputs: a forged and a small honest bomb, entries named like the stored files' journal,
# overlong lines and records, and a statement the confinement refuses.
python3 - "$here/corpus/zip" "$here/corpus/update_script" <<'PY'
import sys, zipfile, struct, os
zdir, sdir = sys.argv[1], sys.argv[2]
# A package whose central directory declares 1 GiB for a tiny entry: refused before writing.
z = zipfile.ZipFile(os.path.join(zdir, 'declared-huge.zip'), 'w', zipfile.ZIP_DEFLATED)
z.writestr('big.upd', bytes(4096))
z.close()
p = os.path.join(zdir, 'declared-huge.zip')
d = bytearray(open(p, 'rb').read())
c = d.find(b'PK\x01\x02')
struct.pack_into('<I', d, c + 24, 1 << 30)
open(p, 'wb').write(d)
# A small honest bomb: 4 MiB of zeros in a few KB.
z = zipfile.ZipFile(os.path.join(zdir, 'zeros.zip'), 'w', zipfile.ZIP_DEFLATED)
z.writestr('zeros.upd', bytes(4 << 20))
z.close()
# Entries named like the stored files' journal, old and new, and one aimed at dataf.
z = zipfile.ZipFile(os.path.join(zdir, 'journal.zip'), 'w', zipfile.ZIP_DEFLATED)
name = b'1deklaracia-2026.pdf'.hex().encode()
z.writestr('pending-stored-files.lst', b'us\t1\t4232\nf\t' + name + b'\t78\n')
z.writestr('.mvu-journal.lst', b'marovinta stored files 1\nus\t1\t4232\nf\t' + name + b'\t78\n')
z.writestr('../dataf/.mvu-journal.lst', b'x')
z.writestr('*', b'a pattern for a name')
z.close()
head = b'\x00\x00'
open(os.path.join(sdir, 'long-chain.upd'), 'wb').write(head + b'x' * 20000 + b' B2\nC3|c2b00\n')
open(os.path.join(sdir, 'long-update-line.upd'), 'wb').write(head + b'B2\nC3' + b'y' * 9000 + b'|c2b00\n')
open(os.path.join(sdir, 'record-over-bound.upd'), 'wb').write(
    head + b'B2\nC3|c2b00\n' + struct.pack('>i', (64 << 20) + 2) + b'cdt ' + bytes(100))
stmt = b"dt SELECT fts3_tokenizer('simple')"
open(os.path.join(sdir, 'fts3-tokenizer.upd'), 'wb').write(
    head + b'B2\nC3|c2b00\n' + struct.pack('>i', len(stmt) + 1) + b'x' + stmt)
PY
