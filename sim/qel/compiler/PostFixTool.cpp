/*
 * Turns one infix statement into postfix words by giving each token a numeric priority and linking
 * the tokens into trees. ParseAndPrio fills tokens, carrying a leading minus (pending_minus) and
 * the strength of the last '*', '/' or '^' (raise) over to the next token added. AssembleTree
 * links tokens by index, so the vector must not change from there on. ProduceFinalStack starts
 * from the tokens left without a parent and so has to follow it. The words gather in final_words
 * back to front until produce_postfix turns them round.
 */
#include "compiler/PostFixTool.h"

#include <algorithm>
#include <cstring>

#include "io/PathAccess.h"

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Each bracket raises the level of what stands inside it by this much, so
// that anything inside binds before anything outside.
constexpr int kBracketLevel = 5;

// The words the emitter puts in place of token forms.
const char* const SIGN_CHANGE = "CHS";
const char* const GET_VALUE = "VAL";
const char* const GET_ADDRESS = "PICK";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsAndOr(const std::string& text)
{
    if (text.size() == 2)
        return (text[0] | 0x20) == 'o' && (text[1] | 0x20) == 'r';
    if (text.size() == 3)
        return (text[0] | 0x20) == 'a' && (text[1] | 0x20) == 'n' && (text[2] | 0x20) == 'd';
    return false;
}

}  // namespace

bool PostFixTool::Process(IOPath* errors, const char* statement, std::vector<std::string>& words)
{
    tokens.clear();
    final_words.clear();
    pending_minus = 0;
    raise = 0;
    const std::size_t length = statement ? std::strlen(statement) : 0;
    if (length > kMaxStatement) {
        output(errors, "Infix statement longer than %u characters\n",
               static_cast<unsigned>(kMaxStatement));
        return false;
    }
    statement_copy.assign(statement, statement + length);
    statement_copy.push_back('\0');

    switch (ParseAndPrio()) {
    case kScanOk:
        break;
    case kScanUnterminated:
        output(errors, "Unterminated string or array designator in '%s'\n", statement_copy.data());
        return false;
    default:
        output(errors, "Mismatched () in '%s'\n", statement_copy.data());
        return false;
    }

    // The assignment form: the target's address and "=" end the output.
    if (tokens.size() >= 2 && tokens[1].text == "=") {
        // Pushed first to come out last: "x=5" collects "=", "&x", "5" and yields "5 &x =". Both
        // tokens are erased before linking starts, so no index is upset.
        push_final("=");
        push_final("&" + tokens[0].text);
        tokens.erase(tokens.begin(), tokens.begin() + 2);
    }

    AssembleTree();
    ProduceFinalStack();
    produce_postfix(words);
    return true;
}

// --- scanner ---------------------------------------------------------------

int PostFixTool::ParseAndPrio()
{
    std::size_t pos = 0;
    bool reading = false;        // an operand is being read
    std::size_t start = 0;       // where it started
    bool expectOperand = true;
    int level = 1;

    auto closeOperand = [&](int priority) {
        if (reading)
            add_token(start, pos, priority, kOperand);
        reading = false;
    };

    while (At(pos) != '\0') {
        const char c = At(pos);
        switch (c) {
        case ' ':
        case '\t':
            // A blank does not end an operand: inner blanks stay in its text, and add_token trims
            // those at the end.
            ++pos;
            break;

        case '!':
            // The statement ends after the character that follows the mark.
            if (At(pos + 1) != '\0')
                statement_copy[pos + 1] = '\0';
            ++pos;
            break;

        case '"':
        case '{': {
            closeOperand(level);
            const std::size_t close = close_quote_or_brace(pos);
            if (close == kNotFound)
                return kScanUnterminated;
            add_token(pos, close + 1, level, kOperand);
            pos = close + 1;
            expectOperand = false;
            break;
        }

        case '(':
            // The call takes on the strength of the operator behind its ')'. In "f(2) ^ 3" f gets
            // 1 + 2 = 3 and links the 2 first, so '^' then finds f; at priority 1, f would lose
            // its argument to '^'.
            if (reading) {
                // A name before '(' is always a call.
                add_token(start, pos, level + next_op_goose(pos), kPrefix);
                reading = false;
                expectOperand = true;
            }
            // In a bracket opened at level 1, '+' gets 6 and ',' gets 5, both above the 3 of a '^'
            // outside.
            level += kBracketLevel;
            ++pos;
            break;

        case ')':
        case ']':
            closeOperand(level);
            level -= kBracketLevel;
            expectOperand = false;
            ++pos;
            break;

        case '[':
            if (reading) {
                std::string name(&statement_copy[start], &statement_copy[pos]);
                while (!name.empty() && IsBlank(name.back()))
                    name.pop_back();
                // "a[i+1]" becomes a prefix '[' at 1 over a ',' at 5, which joins the name at 6
                // and the '+' at 6. A '&' before the name moves to the bracket, since it asks for
                // the element's address.
                std::string bracket = "[";
                if (!name.empty() && name.front() == '&') {
                    name.erase(name.begin());
                    bracket = "[&";
                }
                add_token(bracket, level + next_op_goose(pos), kPrefix);
                level += kBracketLevel;
                add_token(name, level, kOperand);
                add_token(",", level - 1, kBinary);
                reading = false;
                expectOperand = true;
            }
            ++pos;
            break;

        case ',':
            closeOperand(level);
            add_token(",", level - 1, kBinary);
            expectOperand = true;
            ++pos;
            break;

        case '*':
        case '/':
            // The left operand closes at the operator's own strength, and raise lifts what
            // follows: in "a+b*c" b and '*' have 2 and c gets 1 + 1 = 2, while a and '+' stay at
            // 1.
            closeOperand(level + 1);
            add_token(pos, pos + 1, level + 1, kProduct);
            raise += 1;
            expectOperand = true;
            ++pos;
            break;

        case '^':
            closeOperand(level + 2);
            add_token(pos, pos + 1, level + 2, kPower);
            raise += 2;
            expectOperand = true;
            ++pos;
            break;

        case '+':
        case '-':
            if (expectOperand) {
                pos = condense_signs(pos, level);
                break;
            }
            // In "1E-5" the operand starts with a digit, so the '-' stays in the number; in "e-5"
            // it subtracts from the name e.
            if (reading && std::strchr("0123456789.+-", At(start)) && pos > 0 &&
                (At(pos - 1) == 'E' || At(pos - 1) == 'e')) {
                ++pos;   // the sign of a number's exponent
                break;
            }
            closeOperand(level);
            add_token(pos, pos + 1, level, kBinary);
            expectOperand = true;
            ++pos;
            break;

        case '<':
        case '>': {
            closeOperand(level);
            const std::size_t width = (At(pos + 1) == '=' || At(pos + 1) == '>') ? 2 : 1;
            add_token(pos, pos + width, level, kBinary);
            expectOperand = true;
            pos += width;
            break;
        }

        case '=': {
            closeOperand(level);
            const std::size_t width = At(pos + 1) == '=' ? 2 : 1;
            add_token(pos, pos + width, level, kBinary);
            expectOperand = true;
            pos += width;
            break;
        }

        default:
            if (!reading) {
                reading = true;
                start = pos;
            }
            expectOperand = false;
            ++pos;
            break;
        }
    }

    if (level != 1)
        return kScanUnbalanced;
    closeOperand(level);
    return kScanOk;
}

void PostFixTool::add_token(std::size_t start, std::size_t end, int priority, int16_t kind)
{
    add_token(std::string(&statement_copy[start], &statement_copy[end]), priority, kind);
}

void PostFixTool::add_token(const std::string& slice, int priority, int16_t kind)
{
    token t;
    t.text = slice;
    while (!t.text.empty() && IsBlank(t.text.back()))
        t.text.pop_back();
    // The minus joins the text of the next token whatever its kind; push_final decides later
    // whether it stays part of a number or becomes CHS.
    if (pending_minus) {
        t.text.insert(t.text.begin(), '-');
        pending_minus = 0;
    }
    // In "(a) and (b)" the word stands before '(' and arrives as a prefix; as a binary it links a
    // on its left too, giving "a b and". The match relies on the blanks being trimmed above.
    t.kind = IsAndOr(t.text) ? static_cast<int16_t>(kBinary) : kind;
    t.priority = priority + raise;
    raise = 0;
    tokens.push_back(std::move(t));
}

// Looks past the bracket that closes the one at openAt and returns what the first arithmetic
// operator at that depth adds to its level: 0 for '+' and '-', 1 for '*' and '/', 2 for '^', and 0
// when none turns up. Double-quoted text is passed over, so a bracket in a string does not upset
// the depth.
int PostFixTool::next_op_goose(std::size_t openAt) const
{
    const char open = At(openAt);
    const char close = open == '(' ? ')' : ']';
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = openAt; At(i) != '\0'; ++i) {
        const char c = At(i);
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == open)
            ++depth;
        else if (c == close)
            --depth;
        else if (depth == 0) {
            if (c == '+' || c == '-')
                return 0;
            if (c == '*' || c == '/')
                return 1;
            if (c == '^')
                return 2;
        }
    }
    return 0;
}

bool PostFixTool::isfunction(std::size_t from) const
{
    while (IsBlank(At(from)))
        ++from;
    return At(from) == '(';
}

std::size_t PostFixTool::condense_signs(std::size_t at, int level)
{
    int minuses = 0;
    while (At(at) == '+' || At(at) == '-' || IsBlank(At(at))) {
        if (At(at) == '-')
            ++minuses;
        ++at;
    }
    // Minuses cancel in pairs. An odd one before '(' has no name or number to join and becomes a
    // CHS of its own; at level + 1 it binds like '*', so "-(a+b)*c" gives "a b + CHS c *".
    if (minuses % 2 == 1) {
        if (isfunction(at))
            add_token(SIGN_CHANGE, level + 1, kPrefix);
        else
            pending_minus = 1;
    }
    return at;
}

std::size_t PostFixTool::close_quote_or_brace(std::size_t openAt) const
{
    const char closer = At(openAt) == '{' ? '}' : '"';
    for (std::size_t i = openAt + 1; At(i) != '\0'; ++i)
        if (At(i) == closer && At(i - 1) != '\\')
            return i;
    return kNotFound;
}

// --- tree builder ----------------------------------------------------------

void PostFixTool::AssembleTree()
{
    int a = 0;
    for (const token& t : tokens)
        a = std::max(a, t.priority);

    // Each pass links the operators at a or above and finds in b the next lower priority, until -1
    // ends the loop. Equal priorities link left to right, so "a-b-c" becomes "a b - c -".
    while (a >= 0) {
        int b = -1;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            token& t = tokens[i];
            if (t.kind == kOperand)
                continue;
            if (t.priority >= a) {
                if (t.left == kNone && t.kind != kPrefix)
                    hook_left(static_cast<int>(i));
                if (t.right == kNone)
                    hook_right(static_cast<int>(i));
            } else {
                b = std::max(b, t.priority);
            }
        }
        a = b;
    }
}

// Takes the nearest token that binds at least as tightly and has no parent. Tokens with a parent
// already sit inside a tree, so the search reaches its root: for the '*' in "(a+b)*c" it passes b
// and takes the '+'.
void PostFixTool::hook_left(int op)
{
    for (int i = op - 1; i >= 0; --i) {
        token& candidate = tokens[i];
        if (candidate.priority < tokens[op].priority || candidate.parent != kNone)
            continue;
        tokens[op].left = i;
        candidate.parent = op;
        return;
    }
}

void PostFixTool::hook_right(int op)
{
    for (int i = op + 1; i < static_cast<int>(tokens.size()); ++i) {
        token& candidate = tokens[i];
        if (candidate.priority < tokens[op].priority || candidate.parent != kNone)
            continue;
        tokens[op].right = i;
        candidate.parent = op;
        return;
    }
}

// --- emitter ---------------------------------------------------------------

void PostFixTool::ProduceFinalStack()
{
    // Roots go out in statement order, so after the reversal the words of a later root stand
    // first.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].parent == kNone)
            build_final(static_cast<int>(i));
}

void PostFixTool::build_final(int t)
{
    // Trees are as deep as a statement is long, so the walk keeps its own
    // stack instead of recursing.
    std::vector<int> pending{t};
    while (!pending.empty()) {
        const token& node = tokens[pending.back()];
        pending.pop_back();
        // A ',' only joins its two sides: "f(2, y)" collects "f", "y", "2", which reversed is "2 y
        // f".
        if (node.text != ",")
            push_final(node.text);
        // The right operand is emitted before the left: push the left first.
        if (node.left != kNone)
            pending.push_back(node.left);
        if (node.right != kNone)
            pending.push_back(node.right);
    }
}

void PostFixTool::push_final(const std::string& word)
{
    std::string text = word;
    if (text.size() >= 1 && text[0] == '-') {
        const char second = text.size() > 1 ? text[1] : '\0';
        // "-5" and "-.5" stay numbers and a lone "-" stays the operator, but "-x" is collected as
        // "CHS", "x", so the sign change follows x. This must precede the '[' test, because a
        // negated element arrives as "-[".
        if (second != '\0' && second != '.' && !(second >= '0' && second <= '9')) {
            final_words.emplace_back(SIGN_CHANGE);
            text.erase(text.begin());
        }
    }
    if (!text.empty() && text[0] == '[') {
        // Reversal puts PICK before VAL: "a[1]" yields "a 1 PICK VAL", and "&a[1]" stops at the
        // address with "a 1 PICK".
        if (text.size() < 2 || text[1] != '&')
            final_words.emplace_back(GET_VALUE);
        final_words.emplace_back(GET_ADDRESS);
        return;
    }
    final_words.push_back(std::move(text));
}

void PostFixTool::produce_postfix(std::vector<std::string>& words) const
{
    words.assign(final_words.rbegin(), final_words.rend());
}
