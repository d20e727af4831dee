-- Item groups of a unit's sub-stock (two-digit codes, per unit).
CREATE TABLE IF NOT EXISTS ds_subdrugtype (
  sub_drugtype_code varchar(2) NOT NULL,
  department_id int NOT NULL,
  name varchar(200) NULL,
  PRIMARY KEY (sub_drugtype_code, department_id),
  KEY ix_ds_subdrugtype_department (department_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
