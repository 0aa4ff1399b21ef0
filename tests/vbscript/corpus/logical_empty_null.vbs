' And, Or, Xor, Eqv, Imp and Not with Empty and Null. Null is a value of unknown bits: the result
' is known where the other operand decides it alone (0 And Null, all bits Or Null, 0 Imp Null, Null
' Imp all bits), in the other operand's type (all bits of a Byte are 255); else it is Null. Empty
' is 0 in the other operand's type (Integer beside a Boolean or another Empty).
' Expected output from the language's operator rules (not recorded with the reference host).
Sub Show(label, v)
    If IsNull(v) Then WScript.Echo label, "Null" Else WScript.Echo label, TypeName(v), v
End Sub
Show "CByte(0) Imp Null", CByte(0) Imp Null
Show "CByte(255) Or Null", CByte(255) Or Null
Show "CByte(1) Or Null", CByte(1) Or Null
Show "CByte(0) And Null", CByte(0) And Null
Show "Null And CByte(3)", Null And CByte(3)
Show "Null Imp CByte(255)", Null Imp CByte(255)
Show "Null Imp CByte(1)", Null Imp CByte(1)
Show "0 And Null", 0 And Null
Show "CLng(0) And Null", CLng(0) And Null
Show "CDbl(0) And Null", CDbl(0) And Null
Show "Null Or -1", Null Or -1
Show "Null Or CLng(-1)", Null Or CLng(-1)
Show "False And Null", False And Null
Show "True Or Null", True Or Null
Show "Null Imp True", Null Imp True
Show "False Imp Null", False Imp Null
Show "True Imp Null", True Imp Null
Show "Empty And Null", Empty And Null
Show "Empty Or Null", Empty Or Null
Show "Empty Imp Null", Empty Imp Null
Show "Null Imp Empty", Null Imp Empty
Show "Null Xor 0", Null Xor 0
Show "Null Eqv 0", Null Eqv 0
Show "Null And Null", Null And Null
Show "Not Null", Not Null
Show "Empty And Empty", Empty And Empty
Show "Empty Or Empty", Empty Or Empty
Show "Empty Eqv Empty", Empty Eqv Empty
Show "Empty Imp Empty", Empty Imp Empty
Show "Not Empty", Not Empty
Show "CByte(5) And Empty", CByte(5) And Empty
Show "CByte(5) Or Empty", CByte(5) Or Empty
Show "Empty Eqv CByte(0)", Empty Eqv CByte(0)
Show "CByte(1) Imp Empty", CByte(1) Imp Empty
Show "True And Empty", True And Empty
Show "True Or Empty", True Or Empty
Show "Empty Xor False", Empty Xor False
Show "CByte(1) And True", CByte(1) And True
Show "CByte(3) Xor 1", CByte(3) Xor 1
Show "CByte(3) Xor CLng(1)", CByte(3) Xor CLng(1)
