-- The data-centre lookup of the maker's web service: for a unit's hospital
-- code, the data-centre server it works with and the account it connects with.
-- net_password is a credential handed to the unit at login: the portal keeps
-- this table readable by its own lookup only and never shows it elsewhere.
CREATE TABLE IF NOT EXISTS hospital_host (
  hospcode varchar(9) NOT NULL,
  host varchar(100) NULL,
  port int NULL,
  net_user varchar(50) NULL,
  net_password varchar(255) NULL,
  PRIMARY KEY (hospcode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
