-- A venue's rows belong to the login it connected with, whatever role it
-- takes afterwards. Every member of pultavo_venue may SET ROLE
-- pultavo_venue, and current_user then names the group: rows written that
-- way belonged to no venue, and any other venue could take the group role
-- and change them. session_user stays the login of the connection (only a
-- superuser can change it), so the rows, their defaults and the policies
-- go by it.

-- Rows of a role that cannot log in were written through a group role:
-- they belong to no venue. (A closing takes its records and handed-in cash
-- with it.)
DELETE FROM pultavo.closing WHERE venue IN (SELECT rolname FROM pg_roles WHERE NOT rolcanlogin);
DELETE FROM pultavo.closing_line WHERE venue IN (SELECT rolname FROM pg_roles WHERE NOT rolcanlogin);
DELETE FROM pultavo.handed_in WHERE venue IN (SELECT rolname FROM pg_roles WHERE NOT rolcanlogin);
DELETE FROM pultavo.product_month WHERE venue IN (SELECT rolname FROM pg_roles WHERE NOT rolcanlogin);
DELETE FROM pultavo.month_dirty WHERE venue IN (SELECT rolname FROM pg_roles WHERE NOT rolcanlogin);
DELETE FROM pultavo.venue WHERE login IN (SELECT rolname FROM pg_roles WHERE NOT rolcanlogin);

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
