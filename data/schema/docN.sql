-- Schema of document files 1 to 5: the elements and the version structure of the documents
-- whose element file is {k}. The fixture tool puts the file number in for {k}.

-- Elements: label tid (for an insert, kind '10', the host element id), title tt, text ct,
-- kind tp, owning document dti.
CREATE TABLE de{k} (
  id INTEGER PRIMARY KEY,
  dti INTEGER,
  tid TEXT,
  tt TEXT,
  ct TEXT,
  tp TEXT
);
CREATE INDEX de{k}_dti ON de{k} (dti);
CREATE INDEX de{k}_tid ON de{k} (tid);
-- The page finds its inserts (kind '10') by kind.
CREATE INDEX de{k}_tp ON de{k} (tp);

-- Structure of each act version: place id (page order), version dvi, element eid, parent pid.
CREATE TABLE ds{k} (
  id INTEGER PRIMARY KEY,
  dvi INTEGER,
  eid INTEGER,
  pid INTEGER
);
CREATE INDEX ds{k}_dvi ON ds{k} (dvi);
CREATE INDEX ds{k}_eid ON ds{k} (eid);
