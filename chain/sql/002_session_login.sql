-- A venue's rows belong to the login it connected with, whatever role it
-- takes afterwards. Every member of pultavo_venue may SET ROLE
-- pultavo_venue, and current_user then names the group: rows written that
-- way belonged to no venue, and any other venue could take the group role
-- and change them. session_user stays the login of the connection (only a
-- superuser can change it), so the rows, their defaults and the policies
-- go by it.

-- Rows of a group (a role that cannot log in and has members) were written
-- through the group role: they belong to no venue. A venue's login that was
-- only barred from logging in keeps its rows. (A closing takes its records
-- and handed-in cash with it.)
CREATE TEMPORARY TABLE no_venue AS
    SELECT r.rolname::text AS name FROM pg_roles r
    WHERE NOT r.rolcanlogin AND EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.roleid = r.oid);
DELETE FROM pultavo.closing WHERE venue IN (SELECT name FROM no_venue);
DELETE FROM pultavo.closing_line WHERE venue IN (SELECT name FROM no_venue);
DELETE FROM pultavo.handed_in WHERE venue IN (SELECT name FROM no_venue);
DELETE FROM pultavo.product_month WHERE venue IN (SELECT name FROM no_venue);
DELETE FROM pultavo.month_dirty WHERE venue IN (SELECT name FROM no_venue);
DELETE FROM pultavo.venue WHERE login IN (SELECT name FROM no_venue);
DROP TABLE no_venue;

ALTER TABLE pultavo.venue ALTER COLUMN login SET DEFAULT session_user;
DROP POLICY own_rows ON pultavo.venue;
CREATE POLICY own_rows ON pultavo.venue TO pultavo_venue
    USING (login = session_user) WITH CHECK (login = session_user);

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['closing', 'closing_line', 'handed_in', 'product_month', 'month_dirty'] LOOP
        EXECUTE format('ALTER TABLE pultavo.%I ALTER COLUMN venue SET DEFAULT session_user', t);
        EXECUTE format('DROP POLICY own_rows ON pultavo.%I', t);
        EXECUTE format('CREATE POLICY own_rows ON pultavo.%I TO pultavo_venue '
                       'USING (venue = session_user) WITH CHECK (venue = session_user)', t);
    END LOOP;
END
$$;

-- pultavo.refresh_months() stays as it is: it sums the months of the rows
-- where venue = current_user, and under a group role that names no row the
-- policies let through, so it sums nothing there.
