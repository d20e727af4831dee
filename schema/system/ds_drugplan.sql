-- The hospital's purchase-plan list.
CREATE TABLE IF NOT EXISTS ds_drugplan (
  code1 varchar(30) NOT NULL,
  name varchar(200) NULL,
  content varchar(100) NULL,
  unit varchar(50) NULL,
  PRIMARY KEY (code1)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
