-- Stock periods; the sub-stock product list only counts the rows of a month.
CREATE TABLE IF NOT EXISTS ds_period_stock (
  year_stock varchar(4) NOT NULL,
  month_stock varchar(2) NOT NULL,
  PRIMARY KEY (year_stock, month_stock)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
