#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IOPath;

// Rewrites one infix statement of a function body ("x = a[i+1] - f(2, y) ^ 2")
// into the postfix words the body compiler compiles one after the other
// ("a i 1 + PICK VAL 2 y f 2 ^ - &x ="). The rewriting is purely textual: no
// name is looked up here.
//
// Three stages: the scanner cuts the statement into tokens, each with a
// binding priority taken from its bracket level and operator; the tree
// builder links operators to their operands from the highest priority down;
// the emitter walks the trees, operator first, right before left, and the
// collected words are reversed into postfix order.
//
// A tool serves one statement.
class PostFixTool {
public:
    // Statements are scanned with 16-bit positions: a longer one is refused.
    static constexpr std::size_t kMaxStatement = 32767;

    // The statement's words in postfix order (possibly none) and true; or
    // false with a message written to errors, words untouched.
    bool Process(IOPath* errors, const char* statement, std::vector<std::string>& words);

private:
    enum TokenKind : int16_t {
        kOperand = 0,
        kPrefix = 1,    // takes one operand on its right: function, "[", "[&", "CHS"
        kBinary = 2,    // '+', '-', comparisons, '=', ',', "and", "or"
        kProduct = 3,   // '*', '/'
        kPower = 4,     // '^'
    };
    static constexpr int kNone = -1;

    // One element of the statement; operands are linked by index.
    struct token {
        std::string text;
        int16_t kind = kOperand;
        int priority = 0;
        int parent = kNone;
        int left = kNone;
        int right = kNone;
    };

    enum ScanResult { kScanOk = 0, kScanUnbalanced = 1, kScanUnterminated = 3 };

    // Scanner.
    int ParseAndPrio();
    void add_token(std::size_t start, std::size_t end, int priority, int16_t kind);
    void add_token(const std::string& text, int priority, int16_t kind);
    int next_op_goose(std::size_t openAt) const;
    bool isfunction(std::size_t from) const;
    std::size_t condense_signs(std::size_t at, int level);
    // The position of the closing double quote or '}' for the opener at
    // openAt: the first one not preceded by '\'; kNotFound when none.
    std::size_t close_quote_or_brace(std::size_t openAt) const;
    char At(std::size_t i) const { return statement_copy[i]; }

    // Tree builder and emitter.
    void AssembleTree();
    void hook_left(int op);
    void hook_right(int op);
    void ProduceFinalStack();
    void build_final(int t);
    void push_final(const std::string& text);
    void produce_postfix(std::vector<std::string>& words) const;

    std::vector<token> tokens;
    std::vector<std::string> final_words;
    int16_t pending_minus = 0;
    int raise = 0;
    // The statement followed by a terminating zero; the scanner may cut it
    // short by writing a zero after a '!'.
    std::vector<char> statement_copy;
};
