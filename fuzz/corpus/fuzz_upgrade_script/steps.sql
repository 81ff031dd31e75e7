-- upgrade 1.4
CREATE TABLE tblPartys (
  ID COUNTER PRIMARY KEY,
  PartyName TEXT(255)
)
PROCESS;
/* multi
 PROCESS;
*/
ALTER TABLE tblContracts ADD COLUMN Category TEXT(50)
process;
