-- The main-store card: one line per movement of one lot in one store, ordered
-- by its key alone. The indexes serve the previous-balance reads (store+item,
-- store+item+lot, lot in any store, item in any store), the lot grouping (the
-- store+item+lot-number index holds every column the lot picker sums) and the
-- removal of a document line's card lines.
CREATE TABLE IF NOT EXISTS ds_stockcard (
  ds_stockcard_id int NOT NULL,
  warehouse_id int NULL,
  icode varchar(7) NULL,
  inv_datetime datetime NULL,
  inv_type varchar(10) NULL,
  ds_stockin_detail_id int NULL,
  ds_stockout_detail_id int NULL,
  lot_no varchar(50) NULL,
  income int NULL,
  qty_in int NULL,
  qty_free int NULL,
  qty_out int NULL,
  balance int NULL,
  income_bylot int NULL,
  balance_bylot int NULL,
  staff varchar(50) NULL,
  PRIMARY KEY (ds_stockcard_id),
  KEY ix_ds_stockcard_store_item (warehouse_id, icode, ds_stockcard_id),
  KEY ix_ds_stockcard_store_item_lot (warehouse_id, icode, ds_stockin_detail_id, ds_stockcard_id),
  KEY ix_ds_stockcard_store_item_lotno (warehouse_id, icode, lot_no, ds_stockin_detail_id, inv_datetime, qty_in, qty_out),
  KEY ix_ds_stockcard_lot (ds_stockin_detail_id, ds_stockcard_id),
  KEY ix_ds_stockcard_item (icode, ds_stockcard_id),
  KEY ix_ds_stockcard_issue_line (ds_stockout_detail_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
