-- Schema of the user database: settings and interface texts, and what the user makes.

-- Settings and interface texts by key.
CREATE TABLE Settings (
  Key TEXT,
  Value TEXT
);
CREATE INDEX Settings_Key ON Settings (Key);

-- History of opened documents: opener row pid, version or document dvi, type tp, day dt.
CREATE TABLE od (
  id INTEGER PRIMARY KEY,
  pid INTEGER NOT NULL,
  dvi INTEGER NOT NULL,
  tp INTEGER NOT NULL,
  dt TEXT NOT NULL
);
CREATE INDEX od_dt ON od (dt);

-- Personal folders: a tree by pid, the root has id 1 and pid 0.
CREATE TABLE fv (
  id INTEGER PRIMARY KEY,
  pid INTEGER,
  nm TEXT
);

-- Documents in personal folders.
CREATE TABLE dfv (
  id INTEGER PRIMARY KEY,
  fid INTEGER,
  dvi INTEGER,
  tp INTEGER
);
CREATE INDEX dfv_fid ON dfv (fid);
CREATE INDEX dfv_dvi ON dfv (dvi);

-- Notes, one per document or act version (dvi, tp).
CREATE TABLE dn (
  id INTEGER PRIMARY KEY,
  dvi INTEGER,
  nt TEXT,
  tp INTEGER
);
CREATE INDEX dn_dvi ON dn (dvi, tp);

-- Watch table that an upgraded file of the previous version also gets; the watch list itself
-- lives in document file 0.
CREATE TABLE nd (
  id INTEGER PRIMARY KEY,
  tid INTEGER,
  vid INTEGER,
  cid INTEGER,
  ch TEXT
);
