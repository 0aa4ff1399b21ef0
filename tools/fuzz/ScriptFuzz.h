#pragma once
// The body of the script engine's fuzz target, shared with the unit test that runs the committed
// seeds through it. Each input runs twice. First as script text: parsed, compiled and, when it
// compiles, run under a short time budget. Then as a stream of choices that builds a program
// from the grammar (statements and expressions of every kind, classes with default members and
// members ending on the line of End Class, procedures declared inside blocks and declared again,
// Execute and Eval, with On Error Resume Next sprinkled in), so that mutations reach the virtual
// machine's error paths and not only the parser. Any crash, sanitizer report or hang is a bug;
// VBScript errors are the expected outcome for most inputs.
#include "vbscript/Compiler.h"
#include "vbscript/Engine.h"
#include "vbscript/Parser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace script_fuzz {


inline void RunText(const std::u16string& source)
{
    try {
        vb::Program program = vb::ParseProgram(source);
        vb::Globals globals;
        vb::Builtins builtins;
        vb::RegisterBuiltins(builtins);
        const std::vector<vb::GlobalMemberObject> none;
        vb::Unit unit;
        vb::Compiler(globals, builtins, none, unit).compileScript(program);
    } catch (const vb::VbError&) {
        return;
    }
    vb::Engine engine;
    engine.setTimeBudget(std::chrono::milliseconds(50));
    try {
        engine.addCode(source);
    } catch (const vb::VbError&) {
    }
}

// Builds a program from the grammar, taking each choice from the input's bytes.
class GrammarProgram {
public:
    GrammarProgram(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::string build()
    {
        out_ = "Class C\nPublic V\nPublic Default Property Get D\n";
        out_ += pick(2) ? "Set D = Me\n" : "D = V\n";
        out_ += "End Property\nPublic Property Let P(x)\nV = x\nEnd Property\n"
                "Public Function F(x)\nF = x\nIf x > 3 Then Exit Function\nF = Me\nEnd Function\n";
        if (pick(3) == 0)
            out_ += "Private Sub Class_Initialize\nV = 1 / V\nEnd Sub\n";
        if (pick(3) == 0)
            out_ += "Private Sub Class_Terminate\nV = CStr(Me)\nEnd Sub\n";
        out_ += "End Class\nSub S(ByRef x)\nx = x & 1\nEnd Sub\nDim a, b, o, arr(3), dyn()\n";
        // Procedures whose statements share a line with the header or the End.
        static const char* const oneLine[] = {
            "Sub T() a = 7 End Sub\n", "Sub T() a = 8 : End Sub\n", "Sub T()a = 3:a = a + 1\nEnd Sub\n",
            "Sub T(x) If x Then a = 1 End If End Sub\n"};
        static const char* const oneLineFunction[] = {
            "Function G(x) G = x End Function\n", "Function G(x) G = x : End Function\n",
            "Function G(x)G = x:G = G & 1\nEnd Function\n"};
        out_ += oneLine[pick(4)];
        out_ += oneLineFunction[pick(3)];
        // A class whose last declaration or statement shares a line with the ends of the blocks.
        static const char* const oneLineClassEnd[] = {
            "Class K\nPublic z End Class\n", "Class K\nDim z, w End Class\n",
            "Class K\nPublic z\nFunction R() z = 0 End Function End Class\n",
            "Class K\nPrivate z\nPublic Default Property Get Q() Q = z End Property End Class\n",
            "Class K\nFunction R(v)\nCall S(v)End Function\nEnd Class\n"};
        out_ += oneLineClassEnd[pick(5)];
        while (pos_ < size_ && lines_ < 60)
            statement(0);
        return out_;
    }

private:
    int pick(int count)
    {
        if (pos_ >= size_)
            return 0;
        return data_[pos_++] % count;
    }

    void line(const std::string& text)
    {
        out_ += text;
        out_ += '\n';
        ++lines_;
    }

    std::string variable()
    {
        static const char* const names[] = {"a", "b", "o", "arr(1)", "dyn(0)", "o.V", "arr", "dyn", "x"};
        return names[pick(9)];
    }

    std::string literal()
    {
        static const char* const literals[] = {"0", "1", "-1", "32767", "32768", "&HFFFF", "&H8000&", "&O17", "1.5",
                                               "1E308", "\"\"", "\"12\"", "\"abc\"", "#1/1/2000#", "#31 Dec 9999#",
                                               "Empty", "Null", "Nothing", "True", "New C", "Array(1, Array(2))"};
        return literals[pick(21)];
    }

    std::string expression(int depth)
    {
        if (depth > 4)
            return pick(2) ? literal() : variable();
        static const char* const binary[] = {" + ", " - ", " * ", " / ", " \\ ", " Mod ", " ^ ", " & ", "&",
                                             " = ", " <> ", " >< ", " < ", " =< ", " => ", " Is ", " And ", " Or ",
                                             " Xor ", " Eqv ", " Imp "};
        static const char* const functions[] = {"CStr", "CInt", "CLng", "CDbl", "CBool", "CDate", "Len", "UBound",
                                                "LBound", "IsArray", "TypeName", "VarType", "Eval", "Abs", "Int",
                                                "Year", "Hex", "Trim", "Join"};
        switch (pick(7)) {
        case 0: return literal();
        case 1: return variable();
        case 2: return expression(depth + 1) + binary[pick(21)] + expression(depth + 1);
        case 3: return std::string(pick(2) ? "Not " : "-") + expression(depth + 1);
        case 4: return std::string(functions[pick(19)]) + "(" + expression(depth + 1) + ")";
        case 5: return "(" + expression(depth + 1) + ")";
        default: {
            static const char* const calls[] = {"o.F(", "o(", "DateAdd(\"d\", ", "DateDiff(\"ww\", #1/1/2000#, ",
                                                "Mid(\"abcdef\", ", "arr("};
            return calls[pick(6)] + expression(depth + 1) + ")";
        }
        }
    }

    void block(int depth)
    {
        const int count = 1 + pick(3);
        for (int i = 0; i < count; ++i)
            statement(depth + 1);
    }

    void statement(int depth)
    {
        if (pick(6) == 0)
            line(pick(3) ? "On Error Resume Next" : "On Error GoTo 0");
        const int kind = depth > 3 ? pick(4) : pick(24);
        switch (kind) {
        case 0: line(variable() + " = " + expression(0)); break;
        case 1: line("Set " + variable() + " = " + expression(0)); break;
        case 2: line("S " + variable()); break;
        case 3: line("x = o.F(" + expression(0) + ")"); break;
        case 4:
            line("If " + expression(0) + " Then");
            block(depth);
            if (pick(2)) {
                line("Else");
                block(depth);
            }
            line("End If");
            break;
        case 5: line("If " + expression(0) + " Then a = 1 Else b = 2 End If"); break;
        case 6:
            line("For i" + std::to_string(depth) + " = " + expression(0) + " To " + expression(0)
                 + (pick(2) ? " Step " + expression(0) : ""));
            block(depth);
            line("Next");
            break;
        case 7:
            line("For Each e In " + expression(0));
            block(depth);
            line("Next");
            break;
        case 8:
            if (pick(2)) {
                line("Do While " + expression(0));
                block(depth);
                line("Loop");
            } else {
                line("Do");
                block(depth);
                line("Loop Until " + expression(0));
            }
            break;
        case 9:
            line("Select Case " + expression(0));
            line("Case " + expression(0) + ", " + expression(0));
            block(depth);
            line("Case Else");
            block(depth);
            line("End Select");
            break;
        case 10:
            line("With " + expression(0));
            line(".V = " + expression(0));
            block(depth);
            line("End With");
            break;
        case 11: line("ReDim " + std::string(pick(2) ? "Preserve " : "") + (pick(2) ? "dyn(" : "arr(") + expression(0) + ")"); break;
        case 12: line(pick(2) ? "Erase dyn" : "Erase arr"); break;
        case 13: line("Execute \"a = \" & CStr(" + expression(0) + ")"); break;
        case 14: line("x = Eval(\"" + std::string(pick(2) ? "o.F(1)" : "a + b") + "\")"); break;
        case 15: line("x = o & arr"); break;
        case 16: line("Execute \"Dim q : q = \" & CStr(" + expression(0) + ")"); break;
        case 17: line("x = CStr(o)"); break;
        case 18: line("o.P = " + expression(0)); break;
        case 19: line(pick(2) ? (pick(2) ? "T" : "H " + expression(0)) : "x = G(" + expression(0) + ")"); break;
        case 20:
            // A block If whose last branch ends on the line of its End If.
            line("If " + expression(0) + " Then");
            switch (pick(3)) {
            case 0: line("a = " + expression(0) + " End If"); break;
            case 1: line("a = 1"); line("Else b = " + expression(0) + " End If"); break;
            default: line("a = 1"); line("ElseIf " + expression(0) + " Then b = 2 End If"); break;
            }
            break;
        case 21: {
            // A procedure declared inside a block: declared when the code loads, the last of a name winning.
            static const char* const opens[][2] = {{"If False Then", "End If"}, {"For j = 1 To 0", "Next"},
                                                   {"Do While False", "Loop"}, {"While False", "Wend"}};
            const auto& around = opens[pick(4)];
            line(around[0]);
            const bool isSub = pick(2);
            if (pick(2)) {
                line(std::string(isSub ? "Sub H(x)" : "Function H(x)") + " a = x");
                line(isSub ? "End Sub" : "End Function");
            } else {
                line(std::string(isSub ? "Sub H(x) a = " : "Function H(x) H = ") + expression(0)
                     + (isSub ? " End Sub" : " End Function"));
            }
            line(around[1]);
            break;
        }
        case 22: line("Call (" + std::string(pick(2) ? "New C" : "o") + ").F(" + expression(0) + ")"); break;
        default: line("Stop"); break;
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    int lines_ = 0;
    std::string out_;
};

} // namespace script_fuzz

inline void FuzzScript(const std::uint8_t* data, std::size_t size)
{
    script_fuzz::RunText(vb::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    script_fuzz::RunText(vb::FromUtf8(script_fuzz::GrammarProgram(data, size).build()));
}
