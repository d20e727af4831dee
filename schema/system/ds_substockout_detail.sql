-- One issued line of a sub-stock issue: locally the main-store lot, online the
-- sub-stock receipt line the goods come from and the unit price of the issue.
CREATE TABLE IF NOT EXISTS ds_substockout_detail (
  ds_substockout_detail_id int NOT NULL,
  ds_substockout_id int NULL,
  icode varchar(7) NULL,
  ds_stockin_detail_id int NULL,
  lot_no varchar(50) NULL,
  qty_out int NULL,
  ds_substockin_detail_id int NULL,
  out_price double NULL,
  PRIMARY KEY (ds_substockout_detail_id),
  KEY ix_ds_substockout_detail_doc (ds_substockout_id),
  KEY ix_ds_substockout_detail_receipt_line (ds_substockin_detail_id),
  KEY ix_ds_substockout_detail_lot (ds_stockin_detail_id),
  KEY ix_ds_substockout_detail_icode (icode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
