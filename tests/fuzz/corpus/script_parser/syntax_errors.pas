program broken;
var
  x, y: Integer;
begin
  x := 1 +;
  y := 2;
  if x > then
    y := 3;
  WriteLn('unreached')
end.
