var
  Total: Integer;

procedure AddUp(N: Integer);
begin
  Total := Total + N;
end;

procedure main;
var
  I: Integer;
begin
  for I := 1 to 3 do
    AddUp(I);
  ShowMessage('total ' + IntToStr(Total));
end;
