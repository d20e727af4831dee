program routines;
var
  a, b: Integer;
  total: Integer;

procedure Swap(var x, y: Integer);
var
  t: Integer;
begin
  t := x;
  x := y;
  y := t;
end;

function Fact(n: Integer): Integer;
begin
  if n <= 1 then
    Result := 1
  else
    Result := n * Fact(n - 1);
end;

function Fib(n: Integer): Integer;
begin
  if n < 2 then
    Fib := n
  else
    Fib := Fib(n - 1) + Fib(n - 2);
end;

function Greet(const name: string; greeting: string = 'Hello'): string;
begin
  Result := greeting + ', ' + name;
end;

function FirstNegative(n: Integer): string;
begin
  Result := 'none';
  if n < 0 then
    Exit('negative');
  Exit;
  Result := 'never';
end;

procedure AddTo(var sum: Integer; n: Integer);
  procedure AddOne;
  begin
    sum := sum + 1;
  end;
var
  i: Integer;
begin
  for i := 1 to n do
    AddOne;
end;

procedure NoArgs;
begin
  WriteLn('no arguments');
end;

begin
  a := 1;
  b := 2;
  Swap(a, b);
  WriteLn(IntToStr(a) + ' ' + IntToStr(b));
  WriteLn(IntToStr(Fact(10)));
  WriteLn(IntToStr(Fib(15)));
  WriteLn(Greet('World'));
  WriteLn(Greet('Somchai', 'Sawasdee'));
  WriteLn(FirstNegative(-1) + ' ' + FirstNegative(1));
  total := 10;
  AddTo(total, 5);
  WriteLn(IntToStr(total));
  NoArgs;
  NoArgs();
end.
