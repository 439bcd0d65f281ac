// The expression parser: tokens, operator priorities and the building of the tree.
#include "calc/uCalc.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <numbers>

namespace zc {
namespace {

// End means nothing is left after the spaces.
enum class TTokKind { End, String, Bracket, Operator, Number, Function, Variable, Unknown };

struct TToken {
    TTokKind Kind = TTokKind::End;
    std::string Text;
    // Set only for Function tokens: the list entry whose parameter count and node class ParseCall
    // uses.
    const TZtFuncInfo* Func = nullptr;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// ASCII letters and underscore only. Cyrillic has already been removed before tokenizing, except
// inside quotes.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Any byte at or below the space, including tab and line breaks, counts as blank. High bytes are
// compared unsigned, so Cyrillic letters are not blank.
bool IsBlankText(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

bool IsOperatorWord(std::string_view upper) {
    return upper == "AND" || upper == "OR" || upper == "XOR" || upper == "MOD" || upper == "DIV";
}

// The balance check of a whole expression; returns an error text or empty.
std::string CheckBalance(std::string_view text) {
    // A doubled quote inside a string toggles twice, so it does not end the quote. A `)` that
    // drops the depth below zero stops the scan, and the bracket error then wins over the quote
    // error. For example, "(a))" is reported as bad bracket placement. More than MaxBracketDepth
    // nested brackets is refused here, before any recursion.
    bool inQuote = false;
    int depth = 0, maxDepth = 0;
    for (char c : text) {
        if (c == '\'') {
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (c == '(') {
                maxDepth = std::max(maxDepth, ++depth);
            } else if (c == ')' && --depth < 0) {
                break;
            }
        }
    }
    if (inQuote && depth >= 0) return Ru("Не закрыта кавычка");
    if (depth != 0) return TextByKey("dzsNevernaja_rasst");
    if (maxDepth > MaxBracketDepth) return Ru("слишком глубокая вложенность скобок");
    return {};
}

// Russian words outside quotes go: a bracket group that starts with one goes whole, any other run of
// Cyrillic letters goes alone. So "5 м" reads as 5 and "x*(коэффициент запаса)" as "x*".
std::string RemoveCyrillic(std::string_view text) {
    // This runs after CheckBalance on the original text. The quote state is tracked so that
    // Cyrillic inside a string literal is kept.
    std::string out;
    out.reserve(text.size());
    bool inQuote = false;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'') inQuote = !inQuote;
        if (!inQuote && c == '(' && i + 1 < text.size() &&
            IsCyrillic1251(static_cast<unsigned char>(text[i + 1]))) {
            int depth = 0;
            std::size_t j = i;
            // Skips the whole group, nested brackets included, up to the `)` that closes it.
            for (; j < text.size(); ++j) {
                if (text[j] == '(')
                    ++depth;
                else if (text[j] == ')' && --depth == 0)
                    break;
            }
            // If the group never closes, the rest of the text is dropped.
            i = j < text.size() ? j + 1 : j;
            continue;
        }
        if (!inQuote && IsCyrillic1251(static_cast<unsigned char>(c))) {
            while (i < text.size() && IsCyrillic1251(static_cast<unsigned char>(text[i]))) ++i;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

// Single characters are matched first, then the two-character comparisons, then the words in any
// case. Any other text gives None.
TZtOp OperatorOf(std::string_view text) {
    if (text.size() == 1) {
        switch (text[0]) {
        case '+':
            return TZtOp::Add;
        case '-':
            return TZtOp::Sub;
        case '*':
            return TZtOp::Mul;
        case '/':
            return TZtOp::Div;
        case '^':
            return TZtOp::Pow;
        case '=':
            return TZtOp::Eq;
        case '<':
            return TZtOp::Lt;
        case '>':
            return TZtOp::Gt;
        default:
            return TZtOp::None;
        }
    }
    if (text == "<>") return TZtOp::Ne;
    if (text == "<=") return TZtOp::Le;
    if (text == ">=") return TZtOp::Ge;
    std::string up = UpperCase1251(text);
    if (up == "AND") return TZtOp::And;
    if (up == "OR") return TZtOp::Or;
    if (up == "XOR") return TZtOp::Xor;
    if (up == "DIV") return TZtOp::IntDiv;
    if (up == "MOD") return TZtOp::Mod;
    return TZtOp::None;
}

// The levels here must match TZtOperationNode::Priority, because the parser compares this value
// with the priority of nodes already in the tree.
int OperatorPriority(std::string_view text) {
    if (text.size() == 1) {
        switch (text[0]) {
        case '^':
            return 5;
        case '*':
        case '/':
            return 3;
        case '+':
        case '-':
            return 2;
        case '=':
        case '<':
        case '>':
            return 1;
        default:
            return 0;
        }
    }
    if (text == "<>" || text == "<=" || text == ">=") return 1;
    std::string up = UpperCase1251(text);
    if (up == "DIV" || up == "MOD" || up == "AND") return 4;
    if (up == "OR" || up == "XOR") return 2;
    return 0;
}

// Only the first "%s" is replaced; a pattern without one is returned unchanged.
std::string FormatText(std::string_view pattern, std::string_view arg) {
    std::string out(pattern);
    std::size_t p = out.find("%s");
    if (p != std::string::npos) out.replace(p, 2, arg);
    return out;
}

// Used once per Parse. It builds every node into the one tree and reports errors through the
// engine with the line record.
class TZtParser {
public:
    TZtParser(TZtCalculator& calc, TZtMultiCalcValue* line, TZtTree& tree)
        : calc_(calc), line_(line), tree_(tree) {}

    // One expression (a whole text, a bracket group or an argument). False with failed_ unset means
    // the text held nothing to calculate.
    bool ParseExpr(std::string_view text, TZtNode*& root);
    bool Failed() const { return failed_; }

private:
    TToken NextToken(std::string_view& rest) const;
    static bool CutArgument(std::string_view& rest, std::string_view& arg);
    // Setting failed_ is what separates a real error from a text with nothing to calculate.
    bool Error(const std::string& message) {
        calc_.SetErrorAt(message, line_);
        failed_ = true;
        return false;
    }
    bool MakeNumber(const std::string& text, TZtNode*& node);
    bool ParseCall(const TToken& tok, std::string_view& rest, TZtNode*& node);
    // Recursion for bracket groups and call arguments. Its depth is bounded by the bracket limit
    // CheckBalance has already checked.
    bool ParseSub(std::string_view text, TZtNode*& root) { return ParseExpr(text, root); }

    TZtCalculator& calc_;
    TZtMultiCalcValue* line_;
    TZtTree& tree_;
    bool failed_ = false;
};

TToken TZtParser::NextToken(std::string_view& rest) const {
    TToken t;
    std::size_t i = 0;
    while (i < rest.size() && rest[i] == ' ') ++i;
    rest.remove_prefix(i);
    if (rest.empty()) return t;
    const char c = rest[0];
    std::size_t len = 1;
    // The quotes are not kept, and a doubled quote is one quote: 'it''s' gives it's. An empty
    // string '' gives empty Text, which is why callers test the Kind and not only the Text.
    if (c == '\'') {
        t.Kind = TTokKind::String;
        std::size_t j = 1;
        while (j < rest.size()) {
            if (rest[j] == '\'') {
                if (j + 1 < rest.size() && rest[j + 1] == '\'') {
                    t.Text += '\'';
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            t.Text += rest[j++];
        }
        rest.remove_prefix(j);
        return t;
    }
    // `;` shares the Bracket kind, so the argument loop can check its delimiters by text.
    if (c == '(' || c == ')' || c == ';') {
        t.Kind = TTokKind::Bracket;
    } else if (c == '*' || c == '+' || c == '-' || c == '/' || c == '^') {
        t.Kind = TTokKind::Operator;
    } else if (c == '<' || c == '=' || c == '>') {
        t.Kind = TTokKind::Operator;
        // Only "<>", "<=" and ">=" are two-character operators; "=<" reads as two operators.
        if (rest.size() > 1 &&
            ((c == '>' && rest[1] == '=') || (c == '<' && (rest[1] == '=' || rest[1] == '>'))))
            len = 2;
    } else if (IsLetter(c)) {
        while (len < rest.size() && (IsLetter(rest[len]) || IsDigit(rest[len]))) ++len;
        t.Text.assign(rest.substr(0, len));
        rest.remove_prefix(len);
        // PI becomes a number token carrying pi's decimal text. After the operator words,
        // functions are looked up before a name falls back to being a variable.
        std::string up = UpperCase1251(t.Text);
        if (up == "PI") {
            t.Kind = TTokKind::Number;
            t.Text = FloatToStrGeneral(std::numbers::pi_v<long double>);
        } else if (IsOperatorWord(up)) {
            t.Kind = TTokKind::Operator;
        } else if ((t.Func = calc_.Functions.Find(t.Text)) != nullptr) {
            t.Kind = TTokKind::Function;
        } else {
            t.Kind = TTokKind::Variable;
        }
        return t;
    } else if (IsDigit(c) || c == ',' || c == '.') {
        t.Kind = TTokKind::Number;
        // In a non-decimal base, a token starting with a digit takes every hex digit, whatever the
        // base, and MakeNumber then checks each digit. A value such as FF must therefore start
        // with a digit, as in 0FF, or it reads as a name.
        if (calc_.NumberBase != 2 && IsDigit(c)) {
            while (len < rest.size() && IsHexDigit(rest[len])) ++len;
        } else {
            len = DecimalNumberLength(rest);
        }
    } else {
        t.Kind = TTokKind::Unknown;
    }
    t.Text.assign(rest.substr(0, len));
    rest.remove_prefix(len);
    return t;
}

// An exponent letter ends the separators and allows one sign right after it. For example, "1.5e-3"
// has length 6, and in "1e5-3" the length is 3, because a sign after a digit is not taken. A
// leading "." allows no further separator. A "," does not close the separators; only "." does.
std::size_t DecimalNumberLength(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t len = 1;
    bool digits = true, expLetter = true, seps = text[0] != '.', signs = false;
    while (len < text.size()) {
        char n = text[len];
        bool take = (IsDigit(n) && digits) || ((n == 'E' || n == 'e') && expLetter) ||
                    ((n == ',' || n == '.') && seps) || ((n == '+' || n == '-') && signs);
        if (!take) break;
        ++len;
        if (n == '.') seps = false;
        if (n == 'E' || n == 'e') {
            expLetter = false;
            seps = false;
            signs = true;
        } else {
            signs = false;
        }
    }
    return len;
}

// Finds the first `;` or `)` at bracket depth 0 outside quotes and leaves that delimiter in `rest`
// for the caller. For example, "a;(b;c))" gives the argument "a". It returns false when there is
// no such delimiter.
bool TZtParser::CutArgument(std::string_view& rest, std::string_view& arg) {
    int depth = 0;
    bool inQuote = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '\'') {
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (depth == 0 && (c == ';' || c == ')')) {
                arg = rest.substr(0, i);
                rest.remove_prefix(i);
                return true;
            }
            if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
        }
    }
    return false;
}

bool TZtParser::MakeNumber(const std::string& text, TZtNode*& node) {
    // Longer number texts are refused before conversion, whatever the base.
    if (text.size() > 18) return Error(TextByKey("dzsCHislo_previsha"));
    long double value = 0;
    // In decimal, the text is first passed through NormalizeSeparators with the program's decimal
    // separator and then through TryStrToFloat.
    if (calc_.NumberBase == 2) {
        const char sep = DecimalSeparator();
        if (!TryStrToFloat(NormalizeSeparators(text, sep), sep, value))
            return Error(FormatText(Ru("неверная запись числа \"%s\""), text));
    } else {
        static const int bases[] = {2, 8, 10, 16};
        const int base = bases[calc_.NumberBase & 3];
        // Digit by digit, from the left. In base 16, "1F" gives 1·16 + 15 = 31. In binary, "102"
        // fails at the digit 2, because it is not below the base 2. A non-hex character gets 99
        // and always fails.
        for (char ch : UpperCase1251(text)) {
            int digit = IsDigit(ch) ? ch - '0' : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : 99;
            if (digit >= base) return Error(FormatText(TextByKey("dzsZnachenie_"), text));
            value = value * base + digit;
        }
    }
    auto* v = tree_.Make<TZtValueNode>(&calc_, text, line_);
    v->NumberValue = value;
    node = v;
    return true;
}

bool TZtParser::ParseCall(const TToken& tok, std::string_view& rest, TZtNode*& node) {
    TZtCustomFuncNode* f;
    // The node class comes from the function entry. One child slot is made for each declared
    // parameter.
    if (tok.Func->NodeClass == TZtNodeClass::StdFunc)
        f = tree_.Make<TZtStdFuncNode>(&calc_, tok.Text, line_);
    else
        f = tree_.Make<TZtUserFuncNode>(&calc_, tok.Text, line_);
    f->Info = tok.Func;
    const std::size_t params = tok.Func->Params.size();
    f->Children.assign(params, nullptr);
    node = f;
    // A function without parameters takes no brackets, so "f()" leaves a `(` where an operator is
    // expected, and that is a syntax error.
    if (params == 0) return true;
    TToken open = NextToken(rest);
    if (!(open.Kind == TTokKind::Bracket && open.Text == "("))
        return Error(FormatText(TextByKey("dzsTrebuetsja_skob"), tok.Text));
    // Arguments are separated by `;`. Each argument is cut at its delimiter and parsed on its own,
    // so `f(1;2)` needs f to declare exactly two parameters.
    for (std::size_t k = 0; k < params; ++k) {
        std::string_view arg;
        if (!CutArgument(rest, arg)) return Error(TextByKey("dzsOshibka_sintaks"));
        TZtNode* argRoot = nullptr;
        if (!ParseSub(arg, argRoot)) return false;
        f->Children[k] = argRoot;
        argRoot->Parent = f;
        const bool last = k + 1 == params;
        TToken delim = NextToken(rest);
        const bool isBracket = delim.Kind == TTokKind::Bracket;
        if (!last && isBracket && delim.Text == ";") continue;
        if (last && isBracket && delim.Text == ")") return true;
        // A `)` came before all the arguments were read; the message asks for `;`.
        if (isBracket && delim.Text == ")") return Error(FormatText(TextByKey("dzsTrebuetsja_1"), ";"));
        // A `;` came after the last argument; the message asks for the closing bracket.
        if (isBracket && delim.Text == ";") return Error(TextByKey("dzsTrebuetsja_"));
        return Error(last ? TextByKey("dzsTrebuetsja_") : FormatText(TextByKey("dzsTrebuetsja_1"), ";"));
    }
    return true;
}

// Operands and operators alternate. Each new operator climbs past ancestors of the same or higher
// priority and takes the subtree it reaches as its left child. The result is that equal priorities
// group to the left, so 2-3+4 is (2-3)+4 and 2^3^2 is (2^3)^2.
bool TZtParser::ParseExpr(std::string_view text, TZtNode*& root) {
    root = nullptr;
    if (IsBlankText(text)) return false;
    std::string_view rest = text;
    TZtNode* last = nullptr;
    while (true) {
        // Operand, with an optional prefix operator before it.
        TToken tok = NextToken(rest);
        // An empty non-string token means the text ended where an operand was needed, as in "2+".
        if (tok.Text.empty() && tok.Kind != TTokKind::String) return Error(TextByKey("dzsTrebuetsja_iden"));
        // The NOT check also covers a Function token, so the word works as a prefix even if a
        // function carries that name.
        const bool prefix = (tok.Kind != TTokKind::String && (tok.Text == "+" || tok.Text == "-")) ||
                            ((tok.Kind == TTokKind::Variable || tok.Kind == TTokKind::Function) &&
                             UpperCase1251(tok.Text) == "NOT");
        if (prefix) {
            // A prefix is accepted only before the first operand of an expression or bracket
            // group, so "2*-3" is refused while "2*(-3)" works.
            if (root) return Error(FormatText(TextByKey("dzsNevernoe_poloje"), tok.Text));
            auto* u = tree_.Make<TZtUnarNode>(&calc_, tok.Text, line_);
            root = last = u;
            tok = NextToken(rest);
        }
        TZtNode* operand = nullptr;
        switch (tok.Kind) {
        case TTokKind::Number:
            if (!MakeNumber(tok.Text, operand)) return false;
            break;
        case TTokKind::String: {
            auto* v = tree_.Make<TZtValueNode>(&calc_, tok.Text, line_);
            v->StringValue = tok.Text;
            v->IsString = true;
            operand = v;
            break;
        }
        case TTokKind::Variable: {
            // Every variable name is entered into the list at parse time, defined or not, and is
            // recorded in RegisteredNames when that is set.
            TZtVarInfo& var = calc_.Variables.FindOrAdd(tok.Text);
            if (calc_.RegisteredNames) calc_.RegisteredNames->push_back({tok.Text, &var});
            operand = tree_.Make<TZtVarNode>(&calc_, tok.Text, line_);
            break;
        }
        case TTokKind::Function:
            if (!ParseCall(tok, rest, operand)) return false;
            break;
        case TTokKind::Bracket:
            if (tok.Text == "(") {
                std::string_view inner;
                if (!CutArgument(rest, inner)) return Error(TextByKey("dzsOshibka_sintaks"));
                if (!ParseSub(inner, operand)) return false;
                TToken close = NextToken(rest);
                if (!(close.Kind == TTokKind::Bracket && close.Text == ")"))
                    return Error(TextByKey("dzsOshibka_sintaks"));
            } else {
                return Error(FormatText(TextByKey("dzsNevernoe_poloje1"), tok.Text));
            }
            break;
        default:
            return Error(FormatText(TextByKey("dzsNevernoe_poloje2"), tok.Text));
        }
        // A new operand is attached as the right child of the pending operator or prefix node.
        if (last) {
            last->Children[1] = operand;
            operand->Parent = last;
        } else {
            root = operand;
        }
        last = operand;

        // Operator, or the end.
        tok = NextToken(rest);
        if (tok.Kind == TTokKind::End) return true;
        // Two operands in a row, as in "2 3", end here.
        if (tok.Kind != TTokKind::Operator) return Error(TextByKey("dzsOshibka_sintaks"));
        const int priority = OperatorPriority(tok.Text);
        while (last->Parent && last->Parent->Priority() >= priority) last = last->Parent;
        auto* op = tree_.Make<TZtOperationNode>(&calc_, tok.Text, line_);
        if (TZtNode* parent = last->Parent) {
            parent->Children[1] = op;
            op->Parent = parent;
        } else {
            root = op;
        }
        op->Children[0] = last;
        last->Parent = op;
        last = op;
    }
}

// The steps run in order: blank check, balance, Cyrillic removal, parse, then depth check. A text
// holding only Cyrillic, such as "м", becomes blank after cleaning, so the result is false with an
// empty ErrorText.
bool TZtCalculator::Parse(std::string_view text, TZtMultiCalcValue* lineRecord, TZtTreePtr& root) {
    ErrorText.clear();
    root.reset();
    if (IsBlankText(text)) return false;
    std::string balance = CheckBalance(text);
    if (!balance.empty()) {
        SetErrorAt(balance, lineRecord);
        return false;
    }
    std::string cleaned;
    std::string_view clean = text;
    // The text is copied only when some byte is Cyrillic, quoted ones included.
    for (char c : text)
        if (IsCyrillic1251(static_cast<unsigned char>(c))) {
            cleaned = RemoveCyrillic(text);
            clean = cleaned;
            break;
        }
    auto tree = std::make_unique<TZtTree>();
    TZtParser parser(*this, lineRecord, *tree);
    TZtNode* top = nullptr;
    if (!parser.ParseExpr(clean, top)) return false;
    // Depth of the finished tree, without recursion.
    auto& stack = depthScratch_;
    stack.clear();
    stack.emplace_back(top, 1);
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > MaxTreeDepth) {
            SetErrorAt(Ru("выражение слишком длинное: более ") + std::to_string(MaxTreeDepth) +
                           Ru(" операций в одной цепочке"),
                       lineRecord);
            return false;
        }
        for (TZtNode* c : node->Children)
            if (c) stack.emplace_back(c, depth + 1);
    }
    // The tree is handed over only after it has passed the depth check. On any failure, the nodes
    // built so far are freed with the local tree.
    tree->Root = top;
    root = std::move(tree);
    return true;
}

} // namespace zc
