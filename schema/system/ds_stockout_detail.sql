-- One issued lot quantity of a main-store issue. price, qty_free and has_stock
-- are filled by the hospital side for the units' online receipt.
CREATE TABLE IF NOT EXISTS ds_stockout_detail (
  ds_stockout_detail_id int NOT NULL,
  ds_stockout_id int NULL,
  icode varchar(7) NULL,
  ds_stockin_detail_id int NULL,
  lot_no varchar(50) NULL,
  qty_out int NULL,
  qty_free int NULL,
  price double NULL,
  has_stock char(1) NULL,
  PRIMARY KEY (ds_stockout_detail_id),
  KEY ix_ds_stockout_detail_doc (ds_stockout_id),
  KEY ix_ds_stockout_detail_lot (ds_stockin_detail_id),
  KEY ix_ds_stockout_detail_icode (icode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
