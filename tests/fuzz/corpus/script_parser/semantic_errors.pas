const
  Limit = 10;
var
  n: Integer;

procedure Twice(var v: Integer);
begin
  v := v * 2;
end;

begin
  Limit := 5;
  Twice(3);
  n := Copy('abc');
  Break;
  undeclared := 1;
end.
