-- One delivery received into a main store (a purchase or goods returned by sub-stocks).
CREATE TABLE IF NOT EXISTS ds_stockin (
  ds_stockin_id int NOT NULL,
  ds_stockin_date datetime NULL,
  warehouse_id int NULL,
  ds_doc_no varchar(100) NULL,
  ds_vender_id int NULL,
  vat double NULL,
  in_type varchar(20) NULL,
  input_date datetime NULL,
  staff varchar(50) NULL,
  PRIMARY KEY (ds_stockin_id),
  KEY ix_ds_stockin_date (ds_stockin_date),
  KEY ix_ds_stockin_warehouse (warehouse_id),
  KEY ix_ds_stockin_vender (ds_vender_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
