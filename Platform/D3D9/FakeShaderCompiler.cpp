/*
 * Checks shader source by a plain token scan and yields its constant table; no bytecode or GLSL is
 * produced. FakeCompileShader is the one entry point: it tokenizes the text, tests the stage,
 * profile and entry point, then collects the top-level declarations. Declarations that the rest of
 * the source never mentions are dropped before registers are handed out, so they take up no space.
 * Numeric constants and samplers are numbered apart, since they live in the separate c and s
 * register files.
 */
#include "Platform/D3D9/FakeGraphicsDevice.h"

#include <cctype>
#include <set>

namespace platform
{

namespace
{

// mIdentifier separates words from numbers and punctuation, so that name searches match only real
// identifiers.
struct Token
{
    std::string mText;
    bool mIdentifier = false;
};

// The cast to unsigned char is needed because the character functions are undefined for negative
// values, which a plain char can hold for non-ASCII bytes.
bool IsIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits source into identifiers, numbers and single punctuation characters,
// dropping comments and preprocessor lines. A "#error" line ends the scan with
// its text in error.
std::vector<Token> Tokenize(const std::string& source, std::string* error)
{
    std::vector<Token> tokens;
    size_t i = 0;
    const size_t n = source.size();
    while (i < n)
    {
        const char c = source[i];
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
        }
        else if (source.compare(i, 2, "//") == 0)
        {
            i = source.find('\n', i);
            // An unterminated comment runs to the end of the source. The newline itself is left
            // for the whitespace branch.
            i = i == std::string::npos ? n : i;
        }
        else if (source.compare(i, 2, "/*") == 0)
        {
            i = source.find("*/", i + 2);
            i = i == std::string::npos ? n : i + 2;
        }
        else if (c == '#')
        {
            size_t end = source.find('\n', i);
            end = end == std::string::npos ? n : end;
            const std::string line = source.substr(i, end - i);
            // Only "#error" directly after the hash counts. Conditionals are not evaluated, so
            // such a line ends the scan even inside an #if block.
            if (line.compare(0, 6, "#error") == 0)
            {
                *error = line;
                return tokens;
            }
            i = end;
        }
        else if (IsIdentifierStart(c))
        {
            size_t end = i;
            while (end < n && IsIdentifierChar(source[end]))
            {
                ++end;
            }
            tokens.push_back({source.substr(i, end - i), true});
            i = end;
        }
        else if (std::isdigit(static_cast<unsigned char>(c)))
        {
            size_t end = i;
            // Letters and dots are taken in too, so "1.0f" is one token. A signed exponent is
            // split: "1e-3" gives "1e", "-" and "3".
            while (end < n && (IsIdentifierChar(source[end]) || source[end] == '.'))
            {
                ++end;
            }
            tokens.push_back({source.substr(i, end - i), false});
            i = end;
        }
        else
        {
            tokens.push_back({std::string(1, c), false});
            ++i;
        }
    }
    return tokens;
}

// Leaves kind untouched when it returns false; callers must test the result before reading it.
// FindDeclarations relies on this to tell constants from structs, functions and other statements.
bool KindOfType(const std::string& type, ConstantKind* kind)
{
    if (type == "float")
    {
        *kind = ConstantKind::Float;
    }
    else if (type == "float2" || type == "float3" || type == "float4")
    {
        *kind = ConstantKind::Vector;
    }
    else if (type == "float4x4" || type == "matrix")
    {
        *kind = ConstantKind::Matrix;
    }
    else if (type == "sampler" || type == "sampler2D")
    {
        *kind = ConstantKind::Sampler;
    }
    else
    {
        return false;
    }
    return true;
}

bool IsQualifier(const std::string& word)
{
    return word == "uniform" || word == "extern" || word == "const" || word == "row_major" ||
           word == "column_major" || word == "shared";
}

// "c12" or "s0": a register letter and its number.
bool ParseRegister(const std::string& text, unsigned* number)
{
    // Allows one to three digits, so the number stays at 999 or below and cannot overflow. The
    // first character is skipped without a look: the constant's kind, not the letter, picks the
    // register file later.
    if (text.size() < 2 || text.size() > 4)
    {
        return false;
    }
    unsigned value = 0;
    for (size_t i = 1; i < text.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
        {
            return false;
        }
        value = value * 10 + unsigned(text[i] - '0');
    }
    *number = value;
    return true;
}

// A constant together with what is needed to place it. mNameToken is an index into the token list,
// by which IsUsed skips the declaration's own name; it holds only for the list that was searched.
struct Declaration
{
    ShaderConstant mConstant;
    size_t mNameToken = 0;
    bool mExplicitRegister = false;
};

// Top-level constant declarations: [qualifiers] type name [: register(xN)] ...
std::vector<Declaration> FindDeclarations(const std::vector<Token>& tokens)
{
    std::vector<Declaration> found;
    int braces = 0;
    int parens = 0;
    // True when the next token can begin a top-level statement: at the start, after a ";" and
    // after the "}" that closes the outermost block.
    bool statementStart = true;
    // Reads past the end give an empty string, so the look-ahead below needs no bounds checks. The
    // string is static because a reference to it is returned.
    auto at = [&](size_t k) -> const std::string&
    {
        static const std::string empty;
        return k < tokens.size() ? tokens[k].mText : empty;
    };
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const std::string& text = tokens[i].mText;
        if (braces == 0 && parens == 0 && statementStart)
        {
            // Cleared at once, so that only the first token of a statement is tried as a
            // declaration.
            statementStart = false;
            size_t j = i;
            while (IsQualifier(at(j)))
            {
                ++j;
            }
            ConstantKind kind;
            // The "(" test turns away functions: "float4 main(" has a type and a name but is no
            // constant. Statics are turned away because the application cannot set them.
            if (at(j) != "static" && KindOfType(at(j), &kind) && j + 1 < tokens.size() &&
                tokens[j + 1].mIdentifier && at(j + 2) != "(")
            {
                Declaration declaration;
                declaration.mConstant.mName = at(j + 1);
                declaration.mConstant.mKind = kind;
                // A 4x4 matrix fills four registers, one per row or column: placed at c12 it
                // covers c12 to c15.
                declaration.mConstant.mRegisterCount = kind == ConstantKind::Matrix ? 4 : 1;
                declaration.mNameToken = j + 1;
                unsigned number = 0;
                // With another annotation, such as a semantic, or with an unreadable register, the
                // constant is still kept and gets its register from AssignRegisters.
                if (at(j + 2) == ":" && at(j + 3) == "register" && at(j + 4) == "(" &&
                    ParseRegister(at(j + 5), &number))
                {
                    declaration.mExplicitRegister = true;
                    declaration.mConstant.mRegister = number;
                }
                found.push_back(declaration);
            }
        }
        // The walk goes on from token i even after a declaration was found, so the brackets of
        // "register(c0)" are counted and balance out like all others.
        if (text == "{")
        {
            ++braces;
        }
        else if (text == "}")
        {
            --braces;
            statementStart = braces == 0 && parens == 0;
        }
        else if (text == "(")
        {
            ++parens;
        }
        else if (text == ")")
        {
            --parens;
        }
        else if (text == ";" && braces == 0 && parens == 0)
        {
            statementStart = true;
        }
    }
    return found;
}

// Compares spelling only, without regard to scope: a local variable or struct member of the same
// name also counts as a use. Comments do not, since Tokenize has dropped them.
bool IsUsed(const std::vector<Token>& tokens, const Declaration& declaration)
{
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (i != declaration.mNameToken && tokens[i].mIdentifier &&
            tokens[i].mText == declaration.mConstant.mName)
        {
            return true;
        }
    }
    return false;
}

bool HasEntryPoint(const std::vector<Token>& tokens, const std::string& entryPoint)
{
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. A call of
    // the name satisfies the test as well as its definition.
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
    {
        if (tokens[i].mIdentifier && tokens[i].mText == entryPoint && tokens[i + 1].mText == "(")
        {
            return true;
        }
    }
    return false;
}

// Hands out registers of one file (c or s) to the constants without one.
void AssignRegisters(std::vector<Declaration*>& declarations)
{
    // Explicit registers are entered first, for all declarations, so that an automatic constant
    // cannot take a place which a later declaration claims.
    std::set<unsigned> used;
    for (Declaration* declaration : declarations)
    {
        if (declaration->mExplicitRegister)
        {
            for (unsigned r = 0; r < declaration->mConstant.mRegisterCount; ++r)
            {
                used.insert(declaration->mConstant.mRegister + r);
            }
        }
    }
    // Moves only forward, so gaps it has passed stay empty. With c1 taken, a matrix fails at 0 and
    // 1 and gets c2 to c5; a float after it gets c6, although c0 is free.
    unsigned next = 0;
    for (Declaration* declaration : declarations)
    {
        if (declaration->mExplicitRegister)
        {
            continue;
        }
        const unsigned count = declaration->mConstant.mRegisterCount;
        // The whole run must be free, since a matrix needs its registers side by side.
        auto isFree = [&](unsigned start)
        {
            for (unsigned r = 0; r < count; ++r)
            {
                if (used.count(start + r) != 0)
                {
                    return false;
                }
            }
            return true;
        };
        while (!isFree(next))
        {
            ++next;
        }
        declaration->mConstant.mRegister = next;
        for (unsigned r = 0; r < count; ++r)
        {
            used.insert(next + r);
        }
        next += count;
    }
}

} // namespace

DeviceResult FakeCompileShader(ShaderStage stage, const std::string& source,
                               const std::string& entryPoint, const std::string& profile,
                               std::unique_ptr<ShaderCode>* code, std::string* messages)
{
    std::string error;
    const std::vector<Token> tokens = Tokenize(source, &error);
    const char* prefix = stage == ShaderStage::Vertex ? "vs_" : "ps_";
    // The first failure wins: the text of an #error line, then empty source, wrong profile and
    // missing entry point. Each test therefore asks first whether error is still empty.
    if (error.empty() && tokens.empty())
    {
        error = "error: empty source";
    }
    else if (error.empty() && profile.compare(0, 3, prefix) != 0)
    {
        error = "error: profile " + profile + " does not match the stage";
    }
    else if (error.empty() && !HasEntryPoint(tokens, entryPoint))
    {
        error = "error: entry point " + entryPoint + " not found";
    }
    if (!error.empty())
    {
        // messages may be null. On failure code is left as it was; on success messages is.
        if (messages != nullptr)
        {
            *messages = error;
        }
        return DeviceResult::Failed;
    }

    std::vector<Declaration> declarations = FindDeclarations(tokens);
    // These lists point into declarations, which must not grow or be reordered while they are in
    // use.
    std::vector<Declaration*> numeric;
    std::vector<Declaration*> samplers;
    for (Declaration& declaration : declarations)
    {
        // An unused constant is left out even if it names a register, so that register remains
        // open to others.
        if (!IsUsed(tokens, declaration))
        {
            continue;
        }
        (declaration.mConstant.mKind == ConstantKind::Sampler ? samplers : numeric)
            .push_back(&declaration);
    }
    // Two separate calls, so both files count from 0: the first float can get c0 and the first
    // sampler s0.
    AssignRegisters(numeric);
    AssignRegisters(samplers);

    auto compiled = std::make_unique<FakeShaderCode>(stage, source, entryPoint);
    // AssignRegisters wrote through the pointers, so declarations now hold the final registers.
    // The table keeps source order, with numeric constants and samplers mixed as declared.
    for (Declaration& declaration : declarations)
    {
        if (IsUsed(tokens, declaration))
        {
            compiled->GetConstants().Add(declaration.mConstant);
        }
    }
    *code = std::move(compiled);
    return DeviceResult::Ok;
}

} // namespace platform
