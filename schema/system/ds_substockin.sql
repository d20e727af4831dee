-- One receipt into a sub-stock: locally a delivery note, online the receipt of
-- a main-store issue (type "00") or another receipt (a type and, for "02", a source).
CREATE TABLE IF NOT EXISTS ds_substockin (
  ds_substockin_id int NOT NULL,
  ds_substockin_date datetime NULL,
  department_id int NULL,
  warehouse_id int NULL,
  ds_doc_no varchar(100) NULL,
  vat double NULL,
  input_date datetime NULL,
  staff varchar(50) NULL,
  ds_stockout_id int NULL,
  ds_substockin_type_code varchar(2) NULL,
  ds_substockin_from_code varchar(10) NULL,
  PRIMARY KEY (ds_substockin_id),
  KEY ix_ds_substockin_date (ds_substockin_date),
  KEY ix_ds_substockin_department (department_id, ds_substockin_date),
  KEY ix_ds_substockin_issue (ds_stockout_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
