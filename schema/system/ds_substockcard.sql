-- The sub-stock card, local and online: one line per movement, ordered by its
-- key alone. Locally a lot is the main-store receipt line; online it is the
-- item, sub-stock and lot number, so both lookups have an index.
CREATE TABLE IF NOT EXISTS ds_substockcard (
  ds_substockcard_id int NOT NULL,
  department_id int NULL,
  icode varchar(7) NULL,
  inv_datetime datetime NULL,
  inv_type varchar(10) NULL,
  ds_stockin_detail_id int NULL,
  ds_substockin_detail_id int NULL,
  ds_substockout_detail_id int NULL,
  lot_no varchar(50) NULL,
  income int NULL,
  qty_in int NULL,
  qty_free int NULL,
  qty_out int NULL,
  balance int NULL,
  income_bylot int NULL,
  balance_bylot int NULL,
  staff varchar(50) NULL,
  PRIMARY KEY (ds_substockcard_id),
  KEY ix_ds_substockcard_store_item (department_id, icode, ds_substockcard_id),
  KEY ix_ds_substockcard_store_item_lot (department_id, icode, ds_stockin_detail_id, ds_substockcard_id),
  KEY ix_ds_substockcard_store_item_lotno (department_id, icode, lot_no, ds_substockcard_id),
  KEY ix_ds_substockcard_lot (ds_stockin_detail_id, ds_substockcard_id),
  KEY ix_ds_substockcard_item (icode, ds_substockcard_id),
  KEY ix_ds_substockcard_receipt_line (ds_substockin_detail_id),
  KEY ix_ds_substockcard_issue_line (ds_substockout_detail_id),
  KEY ix_ds_substockcard_date (department_id, inv_datetime)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
