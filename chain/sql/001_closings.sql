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
-- closings, so that the report of a year of many venues reads a few
-- thousand rows. month 0: the closing's name tells no month. Kept by the
-- venue's sends: each closing stored, replaced or marked deleted notes its
-- month in month_dirty (in the closing's own transaction), and the end of
-- the send sums the noted months anew at once (refresh_months), which costs
-- far less than adding up every closing's records one by one. A month
-- still noted (a send cut short) is summed by the report from the records.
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

CREATE TABLE pultavo.month_dirty (
    venue text NOT NULL DEFAULT current_user,
    year smallint NOT NULL,
    month smallint NOT NULL,
    PRIMARY KEY (venue, year, month)
);

-- Sums the login's noted months anew and clears the notes; the number of
-- months summed. Runs with the caller's rights, so row-level security holds.
CREATE FUNCTION pultavo.refresh_months() RETURNS integer
LANGUAGE plpgsql SECURITY INVOKER AS $$
DECLARE
    months integer;
BEGIN
    DELETE FROM pultavo.product_month p
    USING pultavo.month_dirty d
    WHERE d.venue = current_user AND p.venue = d.venue AND p.year = d.year AND p.month = d.month;
    INSERT INTO pultavo.product_month (venue, year, month, megnevezes, fogyas, ertek, lines)
    SELECT c.venue, c.year, coalesce(c.month, 0), l.megnevezes, sum(l.fogyas), sum(l.ertek), count(*)
    FROM pultavo.month_dirty d
    JOIN pultavo.closing c ON c.venue = d.venue AND c.year = d.year AND coalesce(c.month, 0) = d.month
                           AND c.deleted_at IS NULL
    JOIN pultavo.closing_line l ON l.closing_id = c.id
    WHERE d.venue = current_user
    GROUP BY 1, 2, 3, 4;
    DELETE FROM pultavo.month_dirty WHERE venue = current_user;
    GET DIAGNOSTICS months = ROW_COUNT;
    RETURN months;
END
$$;
REVOKE ALL ON FUNCTION pultavo.refresh_months() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION pultavo.refresh_months() TO pultavo_venue;

-- Rights: a venue writes its own rows; the report reads all.
GRANT SELECT ON pultavo.schema_version TO pultavo_venue, pultavo_report;
GRANT SELECT, INSERT, UPDATE ON pultavo.venue TO pultavo_venue;
GRANT SELECT, INSERT, UPDATE, DELETE
    ON pultavo.closing, pultavo.closing_line, pultavo.handed_in, pultavo.product_month, pultavo.month_dirty
    TO pultavo_venue;
GRANT SELECT ON pultavo.venue, pultavo.closing, pultavo.closing_line, pultavo.handed_in,
    pultavo.product_month, pultavo.month_dirty TO pultavo_report;

ALTER TABLE pultavo.venue ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_rows ON pultavo.venue TO pultavo_venue
    USING (login = current_user) WITH CHECK (login = current_user);
CREATE POLICY all_rows ON pultavo.venue FOR SELECT TO pultavo_report USING (true);

-- Every table of a venue's rows: the venue's login sees and writes the rows
-- of its login, the report's login reads them all.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['closing', 'closing_line', 'handed_in', 'product_month', 'month_dirty'] LOOP
        EXECUTE format('ALTER TABLE pultavo.%I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('CREATE POLICY own_rows ON pultavo.%I TO pultavo_venue '
                       'USING (venue = current_user) WITH CHECK (venue = current_user)', t);
        EXECUTE format('CREATE POLICY all_rows ON pultavo.%I FOR SELECT TO pultavo_report USING (true)', t);
    END LOOP;
END
$$;
