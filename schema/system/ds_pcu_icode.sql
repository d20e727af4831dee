-- Pairing of a hospital item with the unit's own HIS item, per unit.
CREATE TABLE IF NOT EXISTS ds_pcu_icode (
  icode varchar(7) NOT NULL,
  department_id int NOT NULL,
  pcu_icode varchar(7) NULL,
  icode_match char(1) NULL,
  PRIMARY KEY (icode, department_id),
  KEY ix_ds_pcu_icode_department (department_id, pcu_icode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
