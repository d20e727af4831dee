-- Sources of online receipts of a type, per unit.
CREATE TABLE IF NOT EXISTS ds_substockin_from (
  ds_substockin_from_code varchar(10) NOT NULL,
  department_id int NOT NULL,
  name varchar(200) NULL,
  ds_substockin_type_code varchar(2) NULL,
  PRIMARY KEY (ds_substockin_from_code, department_id),
  KEY ix_ds_substockin_from_type (department_id, ds_substockin_type_code)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
