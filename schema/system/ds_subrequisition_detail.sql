-- One requested item of a requisition. cost, sum_price and vat_price are
-- written by the hospital side.
CREATE TABLE IF NOT EXISTS ds_subrequisition_detail (
  ds_subrequisition_detail_id int NOT NULL,
  ds_subrequisition_id int NULL,
  icode varchar(7) NULL,
  product_name varchar(300) NULL,
  unit_name varchar(50) NULL,
  item_min int NULL,
  balance int NULL,
  qty_in int NULL,
  cost double NULL,
  sum_price double NULL,
  vat_price double NULL,
  PRIMARY KEY (ds_subrequisition_detail_id),
  KEY ix_ds_subrequisition_detail_doc (ds_subrequisition_id),
  KEY ix_ds_subrequisition_detail_icode (icode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
