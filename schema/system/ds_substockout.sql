-- One issue out of a sub-stock to a receiver category and a receiver named in
-- free text; warehouse_id is the store that takes goods back ("คืนคลังใหญ่").
CREATE TABLE IF NOT EXISTS ds_substockout (
  ds_substockout_id int NOT NULL,
  ds_doc_no varchar(100) NULL,
  ds_substockout_date datetime NULL,
  stock_department_id int NULL,
  ds_paysubto_code varchar(2) NULL,
  `to` varchar(250) NULL,
  warehouse_id int NULL,
  input_date datetime NULL,
  staff varchar(50) NULL,
  PRIMARY KEY (ds_substockout_id),
  KEY ix_ds_substockout_date (ds_substockout_date),
  KEY ix_ds_substockout_department (stock_department_id, ds_substockout_date)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
