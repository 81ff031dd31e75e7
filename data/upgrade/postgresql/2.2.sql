-- 2.2: the register's identity, a random text given once when the register
-- is made (or reaches this version) and kept by every copy and move of it,
-- so that what is published from the register (calendar events) can name it.
CREATE TABLE tblRegisterIdentity (
  RegisterID TEXT NOT NULL
)
PROCESS;
