-- 1.2: files linked to a contract.
CREATE TABLE tblLinkedFiles (
  ContractID INTEGER,
  FilePath TEXT
)
PROCESS;
CREATE INDEX idxLinkedFilesContract ON tblLinkedFiles (ContractID)
PROCESS;
