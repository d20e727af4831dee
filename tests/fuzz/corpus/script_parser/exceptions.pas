program exceptions;
var
  n: Integer;
  log: string;

procedure Risky(kind: Integer);
begin
  case kind of
    1: raise Exception.Create('custom failure');
    2: n := StrToInt('abc');
    3: n := 10 div (kind - 3);
  end;
end;

function Guarded(kind: Integer): string;
begin
  try
    Risky(kind);
    Result := 'ok';
  except
    on E: EConvertError do
      Result := 'convert: ' + E.Message;
    on E: Exception do
      Result := E.ClassName + ': ' + E.Message;
  end;
end;

begin
  WriteLn(Guarded(0));
  WriteLn(Guarded(1));
  WriteLn(Guarded(2));
  WriteLn(Guarded(3));

  log := '';
  try
    try
      log := log + 'body ';
      raise Exception.Create('inner');
    finally
      log := log + 'finally ';
    end;
  except
    on E: Exception do
      log := log + 'caught ' + E.Message;
  end;
  WriteLn(log);

  try
    try
      raise EConvertError.Create('first');
    except
      raise;
    end;
  except
    on E: Exception do
      WriteLn('re-raised ' + E.ClassName + ' ' + E.Message);
  end;

  try
    n := StrToInt('x1');
  except
    WriteLn('bare except');
  end;

  try
    raise Exception.CreateFmt('code %d of %s', [42, 'test']);
  except
    on E: EConvertError do
      WriteLn('not this');
  else
    WriteLn('else part');
  end;

  for n := 1 to 3 do
  begin
    try
      if n = 2 then
        Continue;
      log := 'loop ' + IntToStr(n);
    finally
      WriteLn('finally ' + IntToStr(n));
    end;
  end;

  raise Exception.Create('stops here');
  WriteLn('never');
end.
