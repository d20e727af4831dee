program precedence;
{ Operator precedence and the types arithmetic gives }
var
  i: Integer;
  f: Double;
begin
  WriteLn(IntToStr(2 + 3 * 4));
  WriteLn(IntToStr((2 + 3) * 4));
  WriteLn(IntToStr(-2 * 3 + 10 div 3 - 7 mod 4));
  WriteLn(FloatToStr(7 / 2));
  WriteLn(FloatToStr(1 / 3));
  WriteLn(BoolToStr(not False and False, True));
  WriteLn(BoolToStr((1 < 2) and (3 > 2) or False, True));
  WriteLn(BoolToStr(1 + 1 = 2, True));
  WriteLn(IntToStr(1 shl 4 + 1));
  WriteLn(IntToStr(6 and 3 or 8));
  WriteLn(IntToStr(5 xor 1));
  WriteLn(IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2));
  i := 9223372036854775807;
  WriteLn(IntToStr(i));
  f := 0.1 + 0.2;
  WriteLn(FloatToStr(f));
  WriteLn(FloatToStr(1e20) + ' ' + FloatToStr(0.00001));
  WriteLn('con' + 'cat' + #65#66 + 'it''s');
  WriteLn(BoolToStr(3 in [1, 2..4], True) + ' ' + BoolToStr('x' in ['a', 'b'], True));
  WriteLn(BoolToStr('abc' < 'abd', True));
  // a string meets a number as a number, as variants do
  WriteLn(IntToStr('5' + 2));
end.
