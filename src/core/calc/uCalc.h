#pragma once
// The formula engine: one expression text becomes a tree of nodes, the tree evaluates to a value.
#include "calc/CalcLists.h"
#include "common/ZtValue.h"

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

class TZtCalculator;
struct TZtMultiCalcValue;

// A variable name a parse registered, with the list entry it got.
struct TZtNameRef {
    std::string Name;
    TZtVarInfo* Entry = nullptr;
};

class TZtNode;

// A node's child slots: up to three inline, more on the heap (function calls with many parameters).
class TZtSlots {
public:
    TZtSlots() = default;
    TZtSlots(const TZtSlots&) = delete;
    TZtSlots& operator=(const TZtSlots&) = delete;
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    TZtNode*& operator[](std::size_t i) { return data_[i]; }
    TZtNode* operator[](std::size_t i) const { return data_[i]; }
    TZtNode** begin() { return data_; }
    TZtNode** end() { return data_ + count_; }
    TZtNode* const* begin() const { return data_; }
    TZtNode* const* end() const { return data_ + count_; }
    void assign(std::size_t n, TZtNode* value) {
        if (n <= kInline) {
            heap_.reset();
            data_ = inline_;
        } else {
            heap_ = std::make_unique<TZtNode*[]>(n);
            data_ = heap_.get();
        }
        count_ = n;
        for (std::size_t i = 0; i < n; ++i) data_[i] = value;
    }

private:
    static constexpr std::size_t kInline = 3;
    TZtNode* inline_[kInline] = {nullptr, nullptr, nullptr};
    std::unique_ptr<TZtNode*[]> heap_;
    TZtNode** data_ = inline_;
    std::size_t count_ = 2;
};

class TZtNode {
public:
    TZtNode(TZtCalculator* calculator, std::string text, TZtMultiCalcValue* lineRecord);
    virtual ~TZtNode() = default;
    TZtNode(const TZtNode&) = delete;
    TZtNode& operator=(const TZtNode&) = delete;

    // False means an error was reported to the node's engine.
    virtual bool Evaluate(TZtValue& value);
    virtual int Priority() const { return 0; }

    TZtSlots Children; // two slots at creation; the tree owns the nodes
    std::string Text;  // the token that made the node, as written
    TZtCalculator* Calculator;
    TZtMultiCalcValue* LineRecord;
    TZtNode* Parent = nullptr;

protected:
    bool Fail(const std::string& message);
};

class TZtValueNode : public TZtNode {
public:
    using TZtNode::TZtNode;
    bool Evaluate(TZtValue& value) override;
    long double NumberValue = 0;
    std::string StringValue;
    bool IsString = false;
};

enum class TZtOp : std::uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Eq,
    Lt,
    Gt,
    Ne,
    Le,
    Ge,
    And,
    Or,
    Xor,
    IntDiv,
    Mod,
    None
};
// The operator of an operator text (any case).
TZtOp OperatorOf(std::string_view text);

class TZtOperationNode : public TZtNode {
public:
    TZtOperationNode(TZtCalculator* calculator, std::string text, TZtMultiCalcValue* lineRecord)
        : TZtNode(calculator, std::move(text), lineRecord), Op(OperatorOf(Text)) {}
    bool Evaluate(TZtValue& value) override;
    int Priority() const override;
    const TZtOp Op;
};

class TZtUnarNode : public TZtNode {
public:
    using TZtNode::TZtNode;
    bool Evaluate(TZtValue& value) override;
    int Priority() const override;
};

class TZtVarNode : public TZtNode {
public:
    using TZtNode::TZtNode;
    bool Evaluate(TZtValue& value) override;

private:
    // The list's entry for this name, found once: entries keep their names until the list frees
    // them (a new epoch), and are this pass's variables while their generation is the list's.
    TZtVarInfo* cached_ = nullptr;
    unsigned cachedEpoch_ = 0;
};

class TZtCustomFuncNode : public TZtNode {
public:
    using TZtNode::TZtNode;
    const TZtFuncInfo* Info = nullptr;
};

class TZtStdFuncNode : public TZtCustomFuncNode {
public:
    using TZtCustomFuncNode::TZtCustomFuncNode;
    bool Evaluate(TZtValue& value) override;
};

class TZtUserFuncNode : public TZtCustomFuncNode {
public:
    using TZtCustomFuncNode::TZtCustomFuncNode;
    bool Evaluate(TZtValue& value) override;
};

// A parsed expression: owns every node, kept together in one arena; freeing it never recurses,
// however deep the tree.
class TZtTree {
public:
    TZtTree() = default;
    ~TZtTree() {
        for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) (*it)->~TZtNode();
    }
    TZtTree(const TZtTree&) = delete;
    TZtTree& operator=(const TZtTree&) = delete;

    TZtNode* Root = nullptr;
    template <class T> T* Make(TZtCalculator* calc, std::string text, TZtMultiCalcValue* line) {
        void* mem = arena_.allocate(sizeof(T), alignof(T));
        T* p = new (mem) T(calc, std::move(text), line);
        nodes_.push_back(p);
        return p;
    }
    bool Evaluate(TZtValue& value) { return Root->Evaluate(value); }
    std::size_t NodeCount() const { return nodes_.size(); }

private:
    alignas(std::max_align_t) std::byte initial_[640];
    std::pmr::monotonic_buffer_resource arena_{initial_, sizeof initial_};
    std::pmr::vector<TZtNode*> nodes_{&arena_};
};
using TZtTreePtr = std::unique_ptr<TZtTree>;

// Limits that keep hostile or runaway input from exhausting the stack.
constexpr int MaxBracketDepth = 200;     // nested brackets and calls in one expression
constexpr int MaxTreeDepth = 1000;       // operators stacked in one expression
constexpr int MaxEvaluationDepth = 4000; // nodes being evaluated at once, user function calls included
// Operations, function calls and user function calls one recompute may evaluate: forty times what a
// document of 10 000 lines of pipe formulas takes, it stops a document of user functions calling each other
// millions of times within a second (a step of a user function call costs about 0.7 µs) instead of freezing
// the page at every keystroke.
constexpr long long MaxEvaluationSteps = 1000000;

class TZtCalculator {
public:
    TZtCalculator();
    ~TZtCalculator();
    TZtCalculator(const TZtCalculator&) = delete;
    TZtCalculator& operator=(const TZtCalculator&) = delete;

    // True when a complete tree was built. False with an empty ErrorText: nothing to calculate.
    bool Parse(std::string_view text, TZtMultiCalcValue* lineRecord, TZtTreePtr& root);
    // Evaluates a tree of this engine. Floating-point and integer faults are reported as errors
    // with the line prefix, like every other evaluation error.
    bool EvaluateTree(TZtTree& tree, TZtValue& value);
    // The text of a value in the current number base. Throws EInvalidOp for a value outside the
    // 64-bit range in a base other than decimal.
    std::string FormatValue(const TZtValue& value) const;
    void SetError(const std::string& message, int line);

    std::uint8_t AngleUnit = 2;  // 0 grads, 1 radians, 2 degrees
    std::uint8_t NumberBase = 2; // 0 binary, 1 octal, 2 decimal, 3 hexadecimal
    TZtVarList Variables;
    TZtFuncList Functions;
    std::string ErrorText;
    TZtCalculator* RootCalculator = nullptr;
    std::vector<std::string> CallStack;
    int ErrorCount = 0;
    int ErrorLine = 0;
    int EvaluationDepth = 0;       // on the outermost engine: nodes under evaluation
    long long EvaluationSteps = 0; // on the outermost engine: nodes evaluated since ResetBudget
    // A new recompute starts with its whole budget of steps.
    void ResetBudget() { Root().EvaluationSteps = 0; }
    // When set, every variable name a parse registers is also appended here, in order.
    std::vector<TZtNameRef>* RegisteredNames = nullptr;

    // The outermost engine of a chain of user-function calls.
    TZtCalculator& Root() { return RootCalculator ? *RootCalculator : *this; }
    // Reports an error with the line of `lineRecord` (0 when none).
    void SetErrorAt(const std::string& message, const TZtMultiCalcValue* lineRecord);

private:
    friend class TZtParser;
    std::vector<std::pair<TZtNode*, int>> depthScratch_; // reused by every Parse
};

// Counts nodes under evaluation on the outermost engine, so that no chain of expressions and user
// function calls can run the stack out, and the nodes evaluated, so that no document runs for ever.
class TZtDepthGuard {
public:
    explicit TZtDepthGuard(TZtCalculator& calc) : root_(calc.Root()) {
        ++root_.EvaluationDepth;
        ++root_.EvaluationSteps;
    }
    ~TZtDepthGuard() { --root_.EvaluationDepth; }
    // The node may not be evaluated: too deep, or the recompute has spent its budget of steps.
    bool Refused() const {
        return root_.EvaluationDepth > MaxEvaluationDepth || root_.EvaluationSteps > MaxEvaluationSteps;
    }
    std::string RefusalText() const;
    TZtDepthGuard(const TZtDepthGuard&) = delete;
    TZtDepthGuard& operator=(const TZtDepthGuard&) = delete;

private:
    TZtCalculator& root_;
};
std::string TooDeepText();

// Operator priority of an operator text (any case).
int OperatorPriority(std::string_view text);
// The general text form of a numeric value in the decimal base (Empty is 0).
std::string ValueToDecimalText(const TZtValue& value);
// Text of a value for string operations: a String as it is, a number in the decimal text form.
std::string ValueToText(const TZtValue& value);
// Evaluates a formula of one variable X in a fresh engine; 0 when nothing parses or evaluation fails.
TZtValue EvaluateWithX(std::string_view expression, double x);
// Length of the decimal number at the start of `text` (which starts with a digit, "," or "."): digits,
// one decimal separator, one exponent letter with an optional sign.
std::size_t DecimalNumberLength(std::string_view text);
// "%s" in a text replaced by the argument.
std::string FormatText(std::string_view pattern, std::string_view arg);

} // namespace zc
