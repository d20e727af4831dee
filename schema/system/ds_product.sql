-- Unit conversion per item: sub units per main unit.
CREATE TABLE IF NOT EXISTS ds_product (
  icode varchar(7) NOT NULL,
  main_unit_name varchar(50) NULL,
  item_per_main_unit int NULL,
  PRIMARY KEY (icode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
