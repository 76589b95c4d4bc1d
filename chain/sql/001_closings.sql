-- The central store of a chain of venues: every venue's closings (their
-- records as the closing files hold them), the cash handed in at them and
-- the cash book's totals at each closing, and the sums the owner's report
-- reads.
--
-- Who may do what is kept by the database itself:
--   pultavo_venue   the group of the venues' logins. A venue's rows carry
--                   its login (the column venue, filled by the server), and
--                   row-level security lets a login see and change only
--                   the rows of its own login.
--   pultavo_report  the group of the owner's report logins: reads every row,
--                   changes nothing.
-- The login that applies this file (the owner's) owns the schema; it needs
-- the right to create roles only for the two groups, once per server.
--
-- Amounts are the program's Currency values as whole numbers of ten
-- thousandths (1 Ft = 10000), so that sums are exact; handed-in cash and
-- the cash book totals are whole forints, as the venue records them.

DO $$
BEGIN
    CREATE ROLE pultavo_venue NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL; -- made by an earlier chain on this server
END
$$;
DO $$
BEGIN
    CREATE ROLE pultavo_report NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL;
END
$$;

CREATE SCHEMA IF NOT EXISTS pultavo;
REVOKE ALL ON SCHEMA pultavo FROM PUBLIC;
GRANT USAGE ON SCHEMA pultavo TO pultavo_venue, pultavo_report;

-- The migrations applied, one row a file.
CREATE TABLE pultavo.schema_version (
    version integer PRIMARY KEY,
    name text NOT NULL,
    applied_at timestamptz NOT NULL DEFAULT now()
);

-- A venue: its login and the name it goes by in the chain (Egyseg).
CREATE TABLE pultavo.venue (
    login text PRIMARY KEY DEFAULT current_user,
    name text NOT NULL UNIQUE CHECK (btrim(name) <> '')
);

-- A closing file of a venue, keyed by its year folder and file name. The
-- file's SHA-256 (and that of what was sent with it) tells whether the
-- venue's copy changed; a closing deleted at the venue stays, marked.
CREATE TABLE pultavo.closing (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    venue text NOT NULL DEFAULT current_user,
    year smallint NOT NULL,
    file_name text NOT NULL,
    sha256 bytea NOT NULL,
    extras_sha256 bytea NOT NULL,
    dolgozo text NOT NULL,          -- the worker, from the file name
    closing_date date,              -- the day entered at the closing (from the name)
    month smallint,                 -- its month; null when the name tells none
    clock time,                     -- the clock time of the name
    napok integer NOT NULL,         -- the days the closing covers
    records integer NOT NULL,
    sales bigint NOT NULL,          -- the sum of Ertek
    shortage bigint NOT NULL,       -- stock missing at its prices (the shift account's shortages)
    surplus bigint NOT NULL,        -- stock that appeared (zero or below)
    expenses bigint,                -- the cash book at the closing, forints;
    revenues bigint,                -- null for a closing made before the venue
    invoices bigint,                -- recorded them
    deleted_at timestamptz,         -- deleted at the venue
    sent_at timestamptz NOT NULL DEFAULT now(),
    UNIQUE (venue, year, file_name),
    UNIQUE (id, venue)
);
CREATE INDEX closing_year ON pultavo.closing (year, month) WHERE deleted_at IS NULL;

-- The records of a closing, in file order (rec from 1). A record belongs
-- to a closing of its own venue (the key holds both), so that no venue
-- adds rows to another's closing.
CREATE TABLE pultavo.closing_line (
    closing_id bigint NOT NULL,
    rec integer NOT NULL,
    venue text NOT NULL DEFAULT current_user,
    megnevezes text NOT NULL,
    nyito_keszlet bigint NOT NULL,
    vetelezes bigint NOT NULL,
    vetelezes_datum timestamp,      -- null when the record holds no date
    osszesen bigint NOT NULL,
    maradvany bigint NOT NULL,
    fogyas bigint NOT NULL,
    egysegar bigint NOT NULL,
    ertek bigint NOT NULL,
    PRIMARY KEY (closing_id, rec),
    FOREIGN KEY (closing_id, venue) REFERENCES pultavo.closing (id, venue) ON DELETE CASCADE
);

-- The cash handed in at a closing (atadott.dat), in the order recorded.
CREATE TABLE pultavo.handed_in (
    closing_id bigint NOT NULL,
    seq integer NOT NULL,
    venue text NOT NULL DEFAULT current_user,
    dolgozo text NOT NULL,
    expected bigint,                -- the sheet's value less the expenses; null when unknown
    handed_in bigint NOT NULL,      -- forints
    recorded timestamp,
    PRIMARY KEY (closing_id, seq),
    FOREIGN KEY (closing_id, venue) REFERENCES pultavo.closing (id, venue) ON DELETE CASCADE
);

-- The products' consumption and value a venue and month over its live
-- closings, kept with every closing stored or taken back, so that the
-- report of a year of many venues reads a few thousand rows. month 0: the
-- closing's name tells no month.
CREATE TABLE pultavo.product_month (
    venue text NOT NULL DEFAULT current_user,
    year smallint NOT NULL,
    month smallint NOT NULL,
    megnevezes text NOT NULL,
    fogyas bigint NOT NULL,
    ertek bigint NOT NULL,
    lines integer NOT NULL,
    PRIMARY KEY (venue, year, month, megnevezes)
);

-- Adds a closing's records to the monthly sums (sign 1) or takes them back
-- (sign -1). Runs with the caller's rights, so row-level security holds.
CREATE FUNCTION pultavo.count_closing(p_closing bigint, p_sign integer) RETURNS void
LANGUAGE sql SECURITY INVOKER AS $$
    INSERT INTO pultavo.product_month AS p (venue, year, month, megnevezes, fogyas, ertek, lines)
    SELECT c.venue, c.year, coalesce(c.month, 0), l.megnevezes,
           p_sign * sum(l.fogyas), p_sign * sum(l.ertek), p_sign * count(*)
    FROM pultavo.closing c JOIN pultavo.closing_line l ON l.closing_id = c.id
    WHERE c.id = p_closing
    GROUP BY c.venue, c.year, c.month, l.megnevezes
    ON CONFLICT (venue, year, month, megnevezes) DO UPDATE
        SET fogyas = p.fogyas + excluded.fogyas,
            ertek = p.ertek + excluded.ertek,
            lines = p.lines + excluded.lines;
    DELETE FROM pultavo.product_month p
    USING pultavo.closing c
    WHERE c.id = p_closing AND p.venue = c.venue AND p.year = c.year
      AND p.month = coalesce(c.month, 0) AND p.lines = 0;
$$;
REVOKE ALL ON FUNCTION pultavo.count_closing(bigint, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION pultavo.count_closing(bigint, integer) TO pultavo_venue;

-- Rights: a venue writes its own rows; the report reads all.
GRANT SELECT ON pultavo.schema_version TO pultavo_venue, pultavo_report;
GRANT SELECT, INSERT, UPDATE ON pultavo.venue TO pultavo_venue;
GRANT SELECT, INSERT, UPDATE, DELETE
    ON pultavo.closing, pultavo.closing_line, pultavo.handed_in, pultavo.product_month
    TO pultavo_venue;
GRANT SELECT ON pultavo.venue, pultavo.closing, pultavo.closing_line, pultavo.handed_in,
    pultavo.product_month TO pultavo_report;

ALTER TABLE pultavo.venue ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_rows ON pultavo.venue TO pultavo_venue
    USING (login = current_user) WITH CHECK (login = current_user);
CREATE POLICY all_rows ON pultavo.venue FOR SELECT TO pultavo_report USING (true);

ALTER TABLE pultavo.closing ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_rows ON pultavo.closing TO pultavo_venue
    USING (venue = current_user) WITH CHECK (venue = current_user);
CREATE POLICY all_rows ON pultavo.closing FOR SELECT TO pultavo_report USING (true);

ALTER TABLE pultavo.closing_line ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_rows ON pultavo.closing_line TO pultavo_venue
    USING (venue = current_user) WITH CHECK (venue = current_user);
CREATE POLICY all_rows ON pultavo.closing_line FOR SELECT TO pultavo_report USING (true);

ALTER TABLE pultavo.handed_in ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_rows ON pultavo.handed_in TO pultavo_venue
    USING (venue = current_user) WITH CHECK (venue = current_user);
CREATE POLICY all_rows ON pultavo.handed_in FOR SELECT TO pultavo_report USING (true);

ALTER TABLE pultavo.product_month ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_rows ON pultavo.product_month TO pultavo_venue
    USING (venue = current_user) WITH CHECK (venue = current_user);
CREATE POLICY all_rows ON pultavo.product_month FOR SELECT TO pultavo_report USING (true);
