-- The data-centre lookup of the maker's web service: for a unit's hospital
-- code, the data-centre server it works with and the account it connects with.
-- Hospital codes are public, so no password is kept here: each unit keeps its
-- data-centre password in its own settings (enciphered). A net_password
-- column of an older table is never read.
CREATE TABLE IF NOT EXISTS hospital_host (
  hospcode varchar(9) NOT NULL,
  host varchar(100) NULL,
  port int NULL,
  net_user varchar(50) NULL,
  PRIMARY KEY (hospcode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
