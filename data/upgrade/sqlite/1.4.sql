-- 1.4: parties and their links to contracts.
CREATE TABLE tblPartys (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PartyName TEXT,
  PartyContactName TEXT,
  PartyAddress TEXT,
  PartyPhone TEXT,
  PartyMobilePhone TEXT,
  PartyFAX TEXT,
  PartyEmail TEXT,
  PartyNotes TEXT,
  PartyDisplay INTEGER DEFAULT 3
)
PROCESS;
CREATE TABLE tblPartyLinks (
  ContractID INTEGER,
  PartyID INTEGER,
  LinkPartyType INTEGER
)
PROCESS;
CREATE INDEX idxPartyLinksContract ON tblPartyLinks (ContractID)
PROCESS;
CREATE INDEX idxPartyLinksParty ON tblPartyLinks (PartyID)
PROCESS;
