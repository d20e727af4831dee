-- One received line of a main-store receipt; each line is one lot.
CREATE TABLE IF NOT EXISTS ds_stockin_detail (
  ds_stockin_detail_id int NOT NULL,
  ds_stockin_id int NULL,
  icode varchar(7) NULL,
  main_qty_in int NULL,
  main_unit_name varchar(50) NULL,
  item_per_main int NULL,
  qty_in int NULL,
  qty_free int NULL,
  sum_price double NULL,
  vat_price double NULL,
  in_price double NULL,
  expire_date date NULL,
  lot_no varchar(50) NULL,
  ds_substockout_detail_id int NULL,
  PRIMARY KEY (ds_stockin_detail_id),
  KEY ix_ds_stockin_detail_doc (ds_stockin_id),
  KEY ix_ds_stockin_detail_icode (icode, ds_stockin_detail_id),
  KEY ix_ds_stockin_detail_return (ds_substockout_detail_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
