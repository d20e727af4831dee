-- Receiver categories of sub-stock issues. Local rows belong to no unit
-- (department_id 0); online every unit keeps its own list under the same codes.
CREATE TABLE IF NOT EXISTS ds_paysubto (
  ds_paysubto_code varchar(2) NOT NULL,
  department_id int NOT NULL DEFAULT 0,
  name varchar(200) NULL,
  PRIMARY KEY (ds_paysubto_code, department_id),
  KEY ix_ds_paysubto_department (department_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
