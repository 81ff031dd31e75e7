-- 1.7: the access-control list. Empty means access control is off.
CREATE TABLE tblAccessControl (
  SID TEXT,
  AccessRights INTEGER
)
PROCESS;
