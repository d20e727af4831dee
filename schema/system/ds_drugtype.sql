-- Item types of a hospital store.
CREATE TABLE IF NOT EXISTS ds_drugtype (
  drugtype_code varchar(10) NOT NULL,
  warehouse_id int NOT NULL,
  name varchar(200) NULL,
  PRIMARY KEY (drugtype_code, warehouse_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
