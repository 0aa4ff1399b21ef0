/*
 * Turns VBScript source into a syntax tree by recursive descent. program() collects classes,
 * procedures and loose statements; statement() picks a branch by the first word, and compound
 * statements come back through block(), which stops before a closing word and leaves it for its
 * caller to check. Procedures met inside blocks of top-level code go into the same Program through
 * program_. The cursor and the expression grammar come from ParserCore. The first error throws, so
 * no partial tree gets out.
 */
#include "vbscript/Parser.h"

#include "vbscript/ParserCore.h"
#include "vbscript/VbError.h"

#include <algorithm>

namespace vb {
namespace {

// An instance is good for one call of program() or singleExpression(): both read from the current
// token to the end of the input, and neither moves the cursor back to the start.
class Parser : public ParserCore {
public:
    using ParserCore::ParserCore;
    Program program()
    {
        Program result;
        // block() adds the procedures it meets to this result, so the pointer has to be set before
        // the first statement is read.
        program_ = &result;
        skipNewlines();
        bool first = true;   // Option Explicit comes before every other statement
        while (!at(K::End)) {
            if (isWord(u"option")) {
                if (!first)
                    fail(1024);
                advance();
                expectWord(u"explicit", 1002);
                result.optionExplicit = true;
                endStatement();
            } else if (isWord(u"class")) {
                result.classes.push_back(classDecl());
            } else if (startsProcedure()) {
                result.procedures.push_back(procedure(false));
            } else {
                statement(result.statements);
                // classDecl() and procedure() check their own line ends. statement() does not,
                // because a single-line If runs it without asking for a separator.
                endStatement();
            }
            // Option Explicit adds to none of the three lists, so first stays true after it and a
            // second one is accepted. A statement, class or procedure turns it false for good.
            first = first && result.statements.empty() && result.classes.empty() && result.procedures.empty();
            skipNewlines();
        }
        return result;
    }

    // Leaves program_ null, as an expression has no place for declarations. Newlines and colons
    // after the expression are skipped; anything else that remains is error 1025.
    ExprPtr singleExpression()
    {
        ExprPtr e = expression();
        skipNewlines();
        if (!at(K::End))
            fail(1025);
        return e;
    }

private:
    // --- declarations -------------------------------------------------------
    bool startsProcedure() const
    {
        // Only looks ahead, so procedure() reads the modifiers again. i counts them: in "Public
        // Default Function F" it reaches 2, the index of Function. In "Public x" it stops at 1 on
        // a word that fits none of the three, and the line is a field or variable.
        std::size_t i = 0;
        if (isWord(u"public", i) || isWord(u"private", i))
            ++i;
        if (isWord(u"default", i))
            ++i;
        // Property is a keyword only where a property is declared: "Property = True" assigns a
        // variable of that name.
        return isWord(u"sub", i) || isWord(u"function", i)
            || (isWord(u"property", i) && (i > 0 || peek(i + 1).kind == K::Word));
    }

    // Reads a Sub, Function or Property from its modifiers through its End line. Default and
    // Property are refused with 1048 unless inClass is set. The checks that depend on the
    // parameters wait until the list has been read.
    ProcedureDecl procedure(bool inClass)
    {
        ProcedureDecl decl;
        decl.position = position();
        if (isWord(u"public") || isWord(u"private")) {
            decl.isPublic = advance().folded == u"public";
        }
        if (isWord(u"default")) {
            if (!inClass)
                fail(1048);
            if (!decl.isPublic)
                fail(1057);
            advance();
            decl.isDefault = true;
        }
        std::u16string endWord;
        if (isWord(u"sub")) {
            decl.kind = ProcedureDecl::Kind::Sub;
            endWord = u"sub";
        } else if (isWord(u"function")) {
            decl.kind = ProcedureDecl::Kind::Function;
            endWord = u"function";
        } else {
            endWord = u"property";
            if (!inClass)
                fail(1048);
            advance();
            if (isWord(u"get"))
                decl.kind = ProcedureDecl::Kind::PropertyGet;
            else if (isWord(u"let"))
                decl.kind = ProcedureDecl::Kind::PropertyLet;
            else if (isWord(u"set"))
                decl.kind = ProcedureDecl::Kind::PropertySet;
            else
                fail(1049);
        }
        // Steps over Sub or Function, or over the Get, Let or Set after Property, so the name
        // comes next in all these cases.
        advance();
        const Token& name = identifier();
        decl.name = name.folded;
        decl.display = name.text;
        bool hasParens = false;
        if (isOperator(u"(")) {
            advance();
            hasParens = true;
            while (!isOperator(u")")) {
                Parameter parameter;
                if (isWord(u"byval") || isWord(u"byref"))
                    parameter.byRef = advance().folded == u"byref";
                const Token& pname = identifier();
                parameter.name = pname.folded;
                parameter.display = pname.text;
                // Empty parentheses after the name mark an array parameter, as in "Sub S(a())"; a
                // bound inside them is error 1006.
                if (isOperator(u"(")) {
                    advance();
                    expectOperator(u")", 1006);
                    parameter.isArray = true;
                }
                decl.params.push_back(std::move(parameter));
                if (!isOperator(u","))
                    break;
                advance();
            }
            expectOperator(u")", 1006);
        }
        // A Let or Set needs at least one parameter to receive the assigned value. The error
        // points at the procedure's name, since the cursor is already past the list.
        if ((decl.kind == ProcedureDecl::Kind::PropertyLet || decl.kind == ProcedureDecl::Kind::PropertySet)
            && decl.params.empty())
            failAt(1054, name);
        if (inClass && (decl.name == u"class_initialize" || decl.name == u"class_terminate") && !decl.params.empty())
            failAt(1053, name);
        if (decl.isDefault && decl.kind != ProcedureDecl::Kind::PropertyGet && decl.kind != ProcedureDecl::Kind::Function
            && decl.kind != ProcedureDecl::Kind::Sub)
            failAt(1058, name);
        // The body may start on the header's line: "Sub Greet() x = 7 End Sub".
        if (!(hasParens && !atStatementEnd()))
            endStatement();
        // While the depth is above zero, block() refuses a further procedure with 1024.
        ++procedureDepth_;
        // block() stops at the first End that no inner statement has consumed, so the word after
        // it still has to be compared with endWord: a Sub closed by "End Function" is error 1016.
        decl.body = block({u"end"});
        --procedureDepth_;
        expectWord(u"end", 1014);
        if (!isWord(endWord))
            fail(endWord == u"sub" ? 1016 : endWord == u"function" ? 1015 : 1050);
        advance();
        // In a class the class's end may follow on the same line: "x = 0 End Function End Class".
        if (!(inClass && isWord(u"end")))
            endStatement();
        return decl;
    }

    ClassDecl classDecl()
    {
        ClassDecl decl;
        decl.position = position();
        advance();
        const Token& name = identifier();
        decl.name = name.folded;
        decl.display = name.text;
        endStatement();
        skipNewlines();
        bool haveDefault = false;
        while (!isWord(u"end")) {
            // An unclosed class gets 1014 here instead of the general 1024 below.
            if (at(K::End))
                fail(1014);
            // Tested before the field branch, because Public and Private can open either.
            if (startsProcedure()) {
                decl.procedures.push_back(procedure(true));
                if (decl.procedures.back().isDefault) {
                    // A class has at most one default member. The cursor is already past the
                    // procedure, so the error points at the last token read, the closing word of
                    // its End line.
                    if (haveDefault)
                        failAt(1052, tokens_[pos_ - 1]);
                    haveDefault = true;
                }
            } else if (isWord(u"dim") || isWord(u"public") || isWord(u"private")) {
                // Dim counts as public; only Private makes a field private. The modifier covers
                // the whole comma list.
                const bool isPublic = advance().folded != u"private";
                for (;;) {
                    decl.fields.push_back({dimItem(), isPublic});
                    if (!isOperator(u","))
                        break;
                    advance();
                }
                if (!isWord(u"end"))   // "Public x End Class"
                    endStatement();
            } else {
                fail(1024);
            }
            skipNewlines();
        }
        advance();
        expectWord(u"class", 1047);
        endStatement();
        return decl;
    }

    // The parentheses make an array, not the bounds: "a()" gives isArray with no bounds, "a(2, 3)"
    // gives two bounds, and plain "a" gives neither.
    DimItem dimItem()
    {
        DimItem item;
        item.position = position();
        const Token& name = identifier();
        item.name = name.folded;
        item.display = name.text;
        if (isOperator(u"(")) {
            advance();
            item.isArray = true;
            while (!isOperator(u")")) {
                item.bounds.push_back(expression());
                if (!isOperator(u","))
                    break;
                advance();
            }
            expectOperator(u")", 1006);
        }
        return item;
    }

    // --- statements ---------------------------------------------------------
    // Parses statements until a line starts with one of the words.
    Block block(std::initializer_list<std::u16string_view> terminators)
    {
        // Counts nested blocks against kMaxNesting, so input nested too deeply ends in error 28.
        NestingGuard guard(*this);
        Block body;
        for (;;) {
            skipNewlines();
            // Input that runs out also returns. The caller's expectWord() then reports the closing
            // word it misses, such as 1018 for Wend or 1019 for Loop.
            if (at(K::End))
                return body;
            // The terminator is left unread because the caller may need to know which one it was:
            // after an If branch it can be ElseIf, Else or End.
            for (const auto word : terminators) {
                if (isWord(word))
                    return body;
            }
            if (isWord(u"class"))
                fail(1024);
            if (startsProcedure()) {
                // A procedure inside a block of the script's own code is declared when the code
                // is loaded, as one at top level; inside a procedure there is none.
                if (procedureDepth_ > 0 || !program_)
                    fail(1024);
                // procedure() has checked the end of its own line, so the loop goes on without
                // endStatement(). The surrounding block gets no node for it.
                program_->procedures.push_back(procedure(false));
                continue;
            }
            statement(body);
            // The closing End may follow the block's last statement on its line: "x = 3 End If".
            if (!(isWord(u"end") && std::find(terminators.begin(), terminators.end(), u"end") != terminators.end()))
                endStatement();
        }
    }

    StmtPtr make(Stmt::Kind kind, Position where)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->position = where;
        return s;
    }

    // Appends one statement to out, or none for Stop, and leaves the separator after it unread.
    // The caller decides what may follow: program() and block() ask for a statement end,
    // singleLine() does not.
    void statement(Block& out)
    {
        const Position where = position();
        const Token& first = peek();
        // A leading dot is allowed for members of a With object, as in ".Name = 1".
        if (first.kind != K::Word && !(first.kind == K::Operator && first.text == u"."))
            fail(1024);
        // A bracketed name gives an empty word, so "[dim] = 1" matches no keyword and goes to
        // assignOrCall().
        const std::u16string word = first.bracketed ? std::u16string() : first.folded;
        // Looks one word further, because "Public Const N = 5" has to reach the Const branch
        // instead of being read as a variable list.
        if (word == u"dim" || ((word == u"public" || word == u"private") && !isWord(u"const", 1))) {
            advance();
            auto s = make(Stmt::Kind::Dim, where);
            for (;;) {
                s->items.push_back(dimItem());
                if (!isOperator(u","))
                    break;
                advance();
            }
            out.push_back(std::move(s));
        } else if (word == u"const" || word == u"public" || word == u"private") {
            if (word != u"const")
                advance();
            advance();
            auto s = make(Stmt::Kind::Const, where);
            for (;;) {
                DimItem item;
                item.position = position();
                const Token& name = identifier();
                item.name = name.folded;
                item.display = name.text;
                expectOperator(u"=", 1011);
                // A constant reuses DimItem and keeps its value as the single entry in bounds:
                // "Const N = 5" leaves just the 5 there, with isArray not set.
                item.bounds.push_back(expression());
                s->items.push_back(std::move(item));
                if (!isOperator(u","))
                    break;
                advance();
            }
            out.push_back(std::move(s));
        } else if (word == u"redim") {
            advance();
            auto s = make(Stmt::Kind::ReDim, where);
            if (isWord(u"preserve")) {
                advance();
                s->preserve = true;
            }
            for (;;) {
                DimItem item = dimItem();
                // Both "ReDim a" and "ReDim a()" are refused, since neither gives a size.
                if (!item.isArray || item.bounds.empty())
                    fail(1005);
                s->items.push_back(std::move(item));
                if (!isOperator(u","))
                    break;
                advance();
            }
            out.push_back(std::move(s));
        } else if (word == u"erase") {
            advance();
            auto s = make(Stmt::Kind::Erase, where);
            s->target = reference();
            out.push_back(std::move(s));
        } else if (word == u"set") {
            advance();
            auto s = make(Stmt::Kind::Set, where);
            s->target = reference();
            expectOperator(u"=", 1011);
            s->value = expression();
            out.push_back(std::move(s));
        } else if (word == u"let") {
            advance();
            auto s = make(Stmt::Kind::Assign, where);
            s->target = reference();
            expectOperator(u"=", 1011);
            s->value = expression();
            out.push_back(std::move(s));
        } else if (word == u"if") {
            out.push_back(ifStatement(where));
        } else if (word == u"select") {
            out.push_back(selectStatement(where));
        } else if (word == u"for") {
            out.push_back(forStatement(where));
        } else if (word == u"do") {
            out.push_back(doStatement(where));
        } else if (word == u"while") {
            advance();
            auto s = make(Stmt::Kind::While, where);
            s->value = expression();
            endStatement();
            s->body = block({u"wend"});
            expectWord(u"wend", 1018);
            out.push_back(std::move(s));
        } else if (word == u"exit") {
            advance();
            auto s = make(Stmt::Kind::Exit, where);
            if (isWord(u"do")) s->exitKind = Stmt::ExitKind::Do;
            else if (isWord(u"for")) s->exitKind = Stmt::ExitKind::For;
            else if (isWord(u"sub")) s->exitKind = Stmt::ExitKind::Sub;
            else if (isWord(u"function")) s->exitKind = Stmt::ExitKind::Function;
            else if (isWord(u"property")) s->exitKind = Stmt::ExitKind::Property;
            else fail(1039);
            advance();
            out.push_back(std::move(s));
        } else if (word == u"on") {
            advance();
            expectWord(u"error", 1002);
            if (isWord(u"resume")) {
                advance();
                expectWord(u"next", 1002);
                out.push_back(make(Stmt::Kind::OnErrorResumeNext, where));
            } else {
                expectWord(u"goto", 1002);
                if (!at(K::Number) || peek().text != u"0")
                    fail(1002);
                advance();
                out.push_back(make(Stmt::Kind::OnErrorGoto0, where));
            }
        } else if (word == u"with") {
            advance();
            auto s = make(Stmt::Kind::With, where);
            s->target = expression();
            endStatement();
            s->body = block({u"end"});
            expectWord(u"end", 1014);
            expectWord(u"with", 1029);
            out.push_back(std::move(s));
        } else if (word == u"randomize") {
            advance();
            auto s = make(Stmt::Kind::Randomize, where);
            if (!atStatementEnd())
                s->value = expression();
            out.push_back(std::move(s));
        } else if (word == u"call") {
            advance();
            auto s = make(Stmt::Kind::Call, where);
            if (isOperator(u"(")) {
                // "Call (New Thing).Method": a member of a parenthesised expression.
                s->target = primary();
                // The result must be a member or a call; another kind of expression, such as a
                // literal in parentheses, is error 1010.
                if (s->target->kind != Expr::Kind::Member && s->target->kind != Expr::Kind::Call)
                    fail(1010);
            } else {
                // The arguments are not marked here. assignOrCall() sets parenthesized for "f
                // (x)", but in "Call f(x)" the parentheses belong to the call syntax.
                s->target = reference();
            }
            out.push_back(std::move(s));
        } else if (word == u"stop") {
            // Stop is accepted and adds nothing to the tree.
            advance();
        } else if (word == u"option") {
            // program() takes Option at top level, so one that gets here stands inside a block or
            // a single-line If.
            fail(1042);
        } else if (!word.empty() && ReservedWords().count(word) && word != u"me") {
            // Reserved words that open no statement end up here; Me is let through because "Me.x =
            // 1" is an assignment. Loop and Next get numbers of their own: they stand without
            // their Do or For, or an inner block is still open when they come.
            if (word == u"loop") fail(1038);
            if (word == u"next") fail(1055);
            fail(1024);
        } else {
            out.push_back(assignOrCall(where));
        }
    }

    // Tells three forms apart by what follows the reference: "=" makes an assignment, a statement
    // end makes a call as written, and anything else begins arguments without parentheses.
    StmtPtr assignOrCall(Position where)
    {
        const std::size_t start = pos_;
        std::size_t lastArgs = 0;
        ExprPtr target = reference(&lastArgs);
        // Tested first, so "a(1) = 2" assigns to an element and is not taken for a call with
        // arguments.
        if (isOperator(u"=")) {
            advance();
            auto s = make(Stmt::Kind::Assign, where);
            s->target = std::move(target);
            s->value = expression();
            return s;
        }
        auto s = make(Stmt::Kind::Call, where);
        if (atStatementEnd()) {
            // "f (a, b)" with nothing after it is error 1044, reported where that argument list
            // begins. Targets of kind Call are exempt.
            if (target->hasParens && target->args.size() > 1 && target->kind != Expr::Kind::Call)
                failAt(1044, tokens_[lastArgs]);
            if (target->hasParens && target->args.size() == 1) {
                target->args[0]->parenthesized = true;   // f (x) passes x by value
            }
            s->target = std::move(target);
            return s;
        }
        // "f (a) + 1, b" or "obj.m a, b": re-read the last arguments as a plain list.
        if (target->hasParens) {
            // reference() took "(a)" for the argument list, but in "f (a) + 1, b" it only begins
            // the first argument. The cursor goes back to the opening parenthesis and the parsed
            // arguments are dropped, or they would appear twice. The loop below then reads "(a) +
            // 1" and "b".
            pos_ = lastArgs;
            target->args.clear();
            target->hasParens = false;
        } else if (pos_ == start) {
            fail(1024);
        }
        for (;;) {
            // An argument left out still takes its position: "f , b" gives Missing and b, "f a, ,
            // c" gives a, Missing and c.
            if (isOperator(u",")) {
                auto missing = std::make_unique<Expr>();
                missing->kind = Expr::Kind::Missing;
                target->args.push_back(std::move(missing));
            } else {
                target->args.push_back(expression());
            }
            if (!isOperator(u","))
                break;
            advance();
        }
        s->target = std::move(target);
        return s;
    }

    // Conditions and their bodies go into branches in source order. The Else part goes into the
    // statement's own body, in the single-line and the block form alike.
    StmtPtr ifStatement(Position where)
    {
        advance();
        auto s = make(Stmt::Kind::If, where);
        ExprPtr condition = expression();
        expectWord(u"then", 1017);
        // Only a line end after Then opens the block form. A colon does not, so "If a Then : x =
        // 1" is still a single-line If.
        if (!at(K::Newline) && !at(K::End)) {
            // Single-line form: statements up to the line end, with an optional Else part.
            Block then;
            singleLine(then);
            s->branches.emplace_back(std::move(condition), std::move(then));
            // An inner single-line If has already taken an Else that follows it, so in "If a Then
            // If b Then x Else y" the Else belongs to b.
            if (isWord(u"else")) {
                advance();
                singleLine(s->body);
            }
            // End If is optional on a single line. It has to be consumed here, or an enclosing
            // block that waits for End would take it as its own.
            if (isWord(u"end") && isWord(u"if", 1)) {
                advance();
                advance();
            }
            return s;
        }
        Block then = block({u"elseif", u"else", u"end"});
        s->branches.emplace_back(std::move(condition), std::move(then));
        for (;;) {
            if (isWord(u"elseif")) {
                advance();
                ExprPtr next = expression();
                expectWord(u"then", 1017);
                Block body = block({u"elseif", u"else", u"end"});
                s->branches.emplace_back(std::move(next), std::move(body));
            } else if (isWord(u"else")) {
                advance();
                // After Else only End stops the block, so no further branch can be added.
                s->body = block({u"end"});
            } else {
                break;
            }
        }
        expectWord(u"end", 1014);
        expectWord(u"if", 1012);
        return s;
    }

    // Stops at the line end, at Else or at End If without consuming it, and leaves the rest to
    // ifStatement(). Colons are skipped, so empty parts as in "x = 1 : : y = 2" add nothing.
    void singleLine(Block& out)
    {
        for (;;) {
            if (at(K::Newline) || at(K::End) || isWord(u"else"))
                return;
            if (at(K::Colon)) {
                advance();
                continue;
            }
            if (isWord(u"end") && isWord(u"if", 1))
                return;
            statement(out);
        }
    }

    // Turns "Case 1, 3 To 5, Is > 9" into three items: the value 1, a Range from 3 to 5, and an Is
    // test with Greater and 9. Only blank lines and colons may stand between the Select line and
    // the first Case.
    StmtPtr selectStatement(Position where)
    {
        advance();
        expectWord(u"case", 1021);
        auto s = make(Stmt::Kind::Select, where);
        s->value = expression();
        endStatement();
        skipNewlines();
        while (isWord(u"case")) {
            advance();
            CaseClause clause;
            if (isWord(u"else")) {
                advance();
            } else {
                for (;;) {
                    CaseItem item;
                    if (isWord(u"is")) {
                        advance();
                        const Token& op = peek();
                        static const std::pair<std::u16string_view, BinaryOp> ops[] = {
                            {u"=", BinaryOp::Equal}, {u"<>", BinaryOp::NotEqual}, {u"<", BinaryOp::Less},
                            {u"<=", BinaryOp::LessEqual}, {u">", BinaryOp::Greater}, {u">=", BinaryOp::GreaterEqual}};
                        bool found = false;
                        for (const auto& [text, binary] : ops) {
                            if (op.kind == K::Operator && op.text == text) {
                                item.op = binary;
                                found = true;
                            }
                        }
                        if (!found)
                            fail(1023);
                        advance();
                        item.kind = CaseItem::Kind::Is;
                        // concatenation() stops before a comparison operator, where expression()
                        // would take it as part of the value.
                        item.first = concatenation();
                    } else {
                        item.first = expression();
                        if (isWord(u"to")) {
                            advance();
                            item.kind = CaseItem::Kind::Range;
                            item.last = expression();
                        }
                    }
                    clause.items.push_back(std::move(item));
                    if (!isOperator(u","))
                        break;
                    advance();
                }
            }
            // Case Else is the clause without items. This is read now because clause is moved away
            // below.
            const bool isElse = clause.items.empty();
            // No line end is asked for after the case list, so the body may start on the line of
            // its Case.
            clause.body = block({u"case", u"end"});
            s->cases.push_back(std::move(clause));
            // Case Else must come last: a further Case is not read as a clause and fails the End
            // check below with 1014.
            if (isElse)
                break;
        }
        expectWord(u"end", 1014);
        expectWord(u"select", 1022);
        return s;
    }

    // For Each fills target and value only. The counting form adds limit, and step stays null when
    // no Step is written.
    StmtPtr forStatement(Position where)
    {
        advance();
        if (isWord(u"each")) {
            advance();
            auto s = make(Stmt::Kind::ForEach, where);
            s->target = variable();
            expectWord(u"in", 1046);
            s->value = expression();
            endStatement();
            s->body = block({u"next"});
            nextClause();
            return s;
        }
        auto s = make(Stmt::Kind::For, where);
        s->target = variable();
        expectOperator(u"=", 1011);
        s->value = expression();
        expectWord(u"to", 1013);
        s->limit = expression();
        if (isWord(u"step")) {
            advance();
            s->step = expression();
        }
        endStatement();
        s->body = block({u"next"});
        nextClause();
        return s;
    }

    void nextClause()
    {
        expectWord(u"next", 1020);
        // A name after Next is skipped without comparing it with the loop variable. Else is no
        // such name: in "If a Then For i = 1 To 3 : x = i : Next Else y = 1" it belongs to the If.
        if (at(K::Word) && !isWord(u"else"))
            advance();
    }

    // The condition may follow Do or Loop but not both; a second one is error 1025. With neither,
    // value stays null. conditionFirst is cleared only for a condition after Loop.
    StmtPtr doStatement(Position where)
    {
        advance();
        auto s = make(Stmt::Kind::Do, where);
        if (isWord(u"while") || isWord(u"until")) {
            s->until = advance().folded == u"until";
            s->value = expression();
        }
        endStatement();
        s->body = block({u"loop"});
        expectWord(u"loop", 1019);
        if (isWord(u"while") || isWord(u"until")) {
            if (s->value)
                fail(1025);
            s->until = advance().folded == u"until";
            s->value = expression();
            s->conditionFirst = false;
        }
        return s;
    }

    // Null when a single expression is parsed. Otherwise it points at a local of program(), so it
    // must not be used after that call returns.
    Program* program_ = nullptr;
    int procedureDepth_ = 0;   // procedures (and class members) being read around the current block
};

} // namespace

Program ParseProgram(std::u16string_view source)
{
    return Parser(source).program();
}

ExprPtr ParseExpression(std::u16string_view source)
{
    return Parser(source).singleExpression();
}

} // namespace vb
