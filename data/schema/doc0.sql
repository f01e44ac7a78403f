-- Schema of document file 0: the shared tables of the document database.

-- Documents: acts (tp 1), court decisions (tp 5), stored files (tp 7) and other single texts.
-- tid is the element file (1 to 5) of the document's elements, lvi the latest version of an
-- act or the one element of any other document.
CREATE TABLE dt (
  id INTEGER PRIMARY KEY,
  tp INTEGER,
  tt TEXT,
  st TEXT,
  ar TEXT,
  dt TEXT,
  lvi INTEGER,
  tid INTEGER
);
CREATE INDEX dt_lvi ON dt (lvi);
CREATE INDEX dt_tp_tid ON dt (tp, tid);
CREATE INDEX dt_dt ON dt (dt);
CREATE INDEX dt_ar ON dt (ar);

-- Act versions: State Gazette issue dv, date code vtd, change code st ("5" repealed).
CREATE TABLE dv (
  id INTEGER PRIMARY KEY,
  dti INTEGER,
  dv INTEGER,
  vtd TEXT,
  st TEXT
);
CREATE INDEX dv_dti ON dv (dti);
-- By date, and issue within a date: the newest version is the first entry, newest issue first.
CREATE INDEX dv_vtd_dv ON dv (vtd, dv);

-- Links from an element (sei in element file sti) to a document dti and its label dtr;
-- irf marks citations ('Y' in the header of a court decision).
CREATE TABLE el (
  id INTEGER PRIMARY KEY,
  sti INTEGER,
  sei INTEGER,
  slt TEXT,
  dti INTEGER,
  dtr TEXT,
  irf TEXT
);
CREATE INDEX el_source ON el (sti, sei);
CREATE INDEX el_dti ON el (dti);

-- Stored files kept in the folder dataf: tp 'i' page picture, 'f' named by nm.
CREATE TABLE bf (
  id INTEGER PRIMARY KEY,
  tid INTEGER,
  nm TEXT,
  fn TEXT,
  tp TEXT
);
CREATE INDEX bf_tid ON bf (tid);

-- Staging row of a stored file while an update installs it, with its content bd.
CREATE TABLE bft (
  id INTEGER,
  tid INTEGER,
  nm TEXT,
  fn TEXT,
  bd TEXT,
  tp TEXT
);

-- Categories: a tree by pid, py the place among the siblings.
CREATE TABLE cs (
  id INTEGER PRIMARY KEY,
  nm TEXT,
  pid INTEGER,
  py INTEGER
);
CREATE INDEX cs_pid ON cs (pid, py);

-- Category tabs: the root category rid of each tab, ae 'Y' on the default tab.
CREATE TABLE cts (
  rid INTEGER,
  ae TEXT
);

-- Documents in categories.
CREATE TABLE dc (
  cid INTEGER,
  did INTEGER
);
CREATE INDEX dc_cid ON dc (cid);
CREATE INDEX dc_did ON dc (did);

-- Calendar: tp 1 tax, 2 social insurance, 3 labour, 4 incidental deadlines, 5 holidays.
CREATE TABLE tc (
  dt TEXT,
  nt TEXT,
  tp INTEGER
);
CREATE INDEX tc_dt ON tc (dt);

-- Dictionary: the term wd as the act named dt defines it in dn.
CREATE TABLE dy (
  wd TEXT,
  dt TEXT,
  dn TEXT
);
CREATE INDEX dy_wd ON dy (wd);

-- Base interest rates: olp percent for the period that ends on the date code my.
CREATE TABLE cl (
  id INTEGER PRIMARY KEY,
  my TEXT,
  olp TEXT
);
CREATE INDEX cl_my ON cl (my);

-- Applied updates: update id uti, content date cdt, applied on adt.
CREATE TABLE us (
  id INTEGER PRIMARY KEY,
  uti TEXT,
  cdt TEXT,
  adt TEXT,
  tp TEXT
);

-- Watched articles: element cid of act tid, watched in version vid; ch 'Y' once it changed.
CREATE TABLE nd (
  id INTEGER PRIMARY KEY,
  tid INTEGER,
  vid INTEGER,
  cid INTEGER,
  ch TEXT
);
CREATE INDEX nd_vid ON nd (vid);
