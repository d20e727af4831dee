-- One issue from a main store to a sub-stock; online it may answer a requisition.
CREATE TABLE IF NOT EXISTS ds_stockout (
  ds_stockout_id int NOT NULL,
  ds_doc_no varchar(100) NULL,
  ds_stockout_date datetime NULL,
  warehouse_id int NULL,
  stock_department_id int NULL,
  input_date datetime NULL,
  staff varchar(50) NULL,
  ds_subrequisition_id int NULL,
  PRIMARY KEY (ds_stockout_id),
  KEY ix_ds_stockout_date (ds_stockout_date),
  KEY ix_ds_stockout_department (stock_department_id, ds_stockout_date),
  KEY ix_ds_stockout_requisition (ds_subrequisition_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
