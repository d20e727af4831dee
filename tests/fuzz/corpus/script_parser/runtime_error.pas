program runtime;
var
  a, b: Integer;

function Divide(x, y: Integer): Integer;
begin
  Result := x div y;
end;

begin
  a := 10;
  b := 0;
  ShowMessage('before');
  ShowMessage(IntToStr(Divide(a, b)));
  ShowMessage('after');
end.
