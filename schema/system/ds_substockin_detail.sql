-- One received line of a sub-stock receipt; online it is the lot of the unit's
-- sub-stock and carries the unit's own HIS item paired with the hospital item.
CREATE TABLE IF NOT EXISTS ds_substockin_detail (
  ds_substockin_detail_id int NOT NULL,
  ds_substockin_id int NULL,
  icode varchar(7) NULL,
  hosxp_icode varchar(7) NULL,
  drug_name varchar(300) NULL,
  qty_in int NULL,
  qty_free int NULL,
  sum_price double NULL,
  vat_price double NULL,
  in_price double NULL,
  expire_date date NULL,
  lot_no varchar(50) NULL,
  ds_stockin_detail_id int NULL,
  ds_stockout_detail_id int NULL,
  PRIMARY KEY (ds_substockin_detail_id),
  KEY ix_ds_substockin_detail_doc (ds_substockin_id),
  KEY ix_ds_substockin_detail_icode (icode, lot_no),
  KEY ix_ds_substockin_detail_issue_line (ds_stockout_detail_id),
  KEY ix_ds_substockin_detail_lot (ds_stockin_detail_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
