-- Kinds of online sub-stock receipt, shared by every unit: "00" the receipt of
-- a main-store issue, "02" a receipt that names its source.
CREATE TABLE IF NOT EXISTS ds_substockin_type (
  ds_substockin_type_code varchar(2) NOT NULL,
  name varchar(200) NULL,
  department_id int NULL,
  PRIMARY KEY (ds_substockin_type_code)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
