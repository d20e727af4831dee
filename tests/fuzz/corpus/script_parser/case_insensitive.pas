PROGRAM CaseTest;
VAR
  Counter: INTEGER;
  Name: String;

FUNCTION Double(N: Integer): Integer;
BEGIN
  RESULT := n * 2;
END;

Begin
  counter := 1;
  COUNTER := Counter + DOUBLE(counter);
  name := 'x';
  NAME := Name + NaMe;
  showmessage(INTTOSTR(CoUnTeR) + ' ' + nAmE);
  If TRUE Then ShowMessage(UpperCase('done'));
END.
