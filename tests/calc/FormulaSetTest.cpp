// Formula sets (.zcf) and the declaration export: files laid out by hand, the exact bytes written,
// round trips, foreign sections, refused files that leave the page alone, code page 1251.
#include "calc/FormulaSet.h"
#include "TestFiles.h"
#include "calc/MultiCalc.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace zc {
namespace {

using test::ReadFile;
using test::TTempDir;
using test::WriteFile;

namespace fs = std::filesystem;
using V = std::vector<std::string>;
using namespace std::string_literals;

// Lines given in UTF-8, joined with CR LF, in code page 1251: a file as a Windows editor writes it.
std::string Ini(const std::vector<std::string>& utf8Lines) {
    std::string out;
    for (const std::string& l : utf8Lines) out += Utf8To1251(l) + "\r\n";
    return out;
}

V Cp1251(std::initializer_list<const char*> utf8) {
    V out;
    for (const char* l : utf8) out.push_back(Utf8To1251(l));
    return out;
}

// The page's state that a formula set touches.
struct TPage {
    V lines;
    TZtVarList inputs;

    // What the page does on "Загрузить...": nothing changes unless the whole set was read.
    std::string Load(const std::string& path) {
        TZtFormulaSetResult r = LoadFormulaSet(path);
        if (r.Set) ApplyFormulaSet(*r.Set, lines, inputs);
        return Cp1251ToUtf8(r.ErrorText);
    }
    std::string Value(const char* name) const {
        const TZtVarInfo* v = inputs.Find(name);
        return v ? Cp1251ToUtf8(ValueToText(v->Value)) : "(none)";
    }
    std::string Other(const char* utf8Name) const {
        const TZtVarOtherInfo* o = inputs.FindOther(Utf8To1251(utf8Name));
        return o ? Cp1251ToUtf8(o->Measure + "|" + o->Description) : "(none)";
    }
};

TEST(FormulaSet, HandMadeFileLoads) {
    TScopedDecimalSeparator sep('.');
    // Names and sections in any case, blanks around "=", comments, a foreign section, a missing line,
    // a repeated key (the first one counts), a key without "=", and values with either separator.
    const std::string file = Ini({
        "; набор формул, написанный вручную",
        "[Прочее]",
        "1=не строка документа",
        "[FORMULA]",
        "  count = 5 ",
        "1 = d := a*b",
        "2=",
        "; 3 пропущена",
        "4=  \"  s := d / 2 = \"  ",
        "5='a'+'b' =",
        "6=за пределами Count",
        "1=повтор не читается",
        "[Vars]",
        "a = 1,5",
        "b=-2.5E2",
        "A=99",
        "c",
        "пусто=",
        "[measure]",
        "a=м",
        "d=м2",
        "[descriptions]",
        "d=Площадь, м2",
    });
    TZtFormulaSetResult r = ParseFormulaSet(file);
    ASSERT_TRUE(r.Set) << Cp1251ToUtf8(r.ErrorText);
    const TZtFormulaSet& s = *r.Set;
    EXPECT_EQ(s.Lines, Cp1251({"d := a*b", "", "", "  s := d / 2 = ", "'a'+'b' ="}));
    ASSERT_EQ(s.Values.size(), 4u);
    EXPECT_EQ(s.Values[0], (std::pair<std::string, double>{"a", 1.5}));
    EXPECT_EQ(s.Values[1], (std::pair<std::string, double>{"b", -250}));
    EXPECT_EQ(s.Values[2], (std::pair<std::string, double>{"c", 0}));
    EXPECT_EQ(s.Values[3], (std::pair<std::string, double>{Utf8To1251("пусто"), 0}));
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(s.Measures, (std::vector<P>{{"a", Utf8To1251("м")}, {"d", Utf8To1251("м2")}}));
    EXPECT_EQ(s.Descriptions, (std::vector<P>{{"d", Utf8To1251("Площадь, м2")}}));

    // The same file written by hand in UTF-8 reads the same.
    std::string utf8 = Cp1251ToUtf8(file);
    TZtFormulaSetResult u = ParseFormulaSet(utf8);
    ASSERT_TRUE(u.Set);
    EXPECT_EQ(u.Set->Lines, s.Lines);
    EXPECT_EQ(u.Set->Descriptions, s.Descriptions);
    EXPECT_EQ(ParseFormulaSet("\xEF\xBB\xBF" + utf8).Set->Measures, s.Measures);
}

TEST(FormulaSet, DocumentLength) {
    struct TCase {
        std::string file;
        int lines; // -1: refused
    };
    const TCase cases[] = {
        {"[vars]\r\nx=1\r\n", 0},                  // no formula section: an empty document
        {"[formula]\r\n1=a\r\n", 0},               // no Count
        {"[formula]\r\nCount=\r\n1=a\r\n", 0},     // an empty Count
        {"[formula]\r\nCount=3\r\n", 3},           // absent lines are empty
        {"[formula]\rCount=2\r1=a\r", 2},          // lines ended by a lone CR
        {"[formula]\r\nCount=abc\r\n1=a\r\n", -1}, // a Count that is no number is not taken as 0
        {"[formula]\r\nCount=-1\r\n", -1},
        {"[formula]\r\nCount=2.5\r\n", -1},
        {"[formula]\r\nCount=1000000\r\n", -1}, // more lines than the file has bytes
        {"[formula]\r\nCount=1000001\r\n", -1},
        {"[formula]\r\nCount=99999999999\r\n", -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        TZtFormulaSetResult r = ParseFormulaSet(c.file);
        if (c.lines < 0) {
            EXPECT_FALSE(r.Set);
            EXPECT_EQ(Cp1251ToUtf8(r.ErrorText).rfind("строка 2: неверное число строк формулы: ", 0), 0u)
                << Cp1251ToUtf8(r.ErrorText);
        } else {
            ASSERT_TRUE(r.Set) << Cp1251ToUtf8(r.ErrorText);
            EXPECT_EQ(r.Set->Lines.size(), static_cast<std::size_t>(c.lines));
        }
    }
}

TEST(FormulaSet, ALongDocumentWithItsLinesLoads) {
    std::string file = "[formula]\r\nCount=100000\r\n";
    for (int n = 1; n <= 100000; ++n) file += std::to_string(n) + "=x\r\n";
    const TZtFormulaSetResult r = ParseFormulaSet(file);
    ASSERT_TRUE(r.Set) << Cp1251ToUtf8(r.ErrorText);
    EXPECT_EQ(r.Set->Lines.size(), 100000u);
    EXPECT_EQ(r.Set->Lines.back(), "x");
}

TEST(FormulaSet, AFileThatIsNoFormulaSetIsRefused) {
    // Nothing, a text, a picture's first bytes, an INI file of another program.
    for (const std::string& file :
         {""s, "just some text\r\nx=1\r\n"s, "\x89PNG\r\n\x1a\n\0\0"s, "[Settings]\r\nWidth=800\r\n"s}) {
        const TZtFormulaSetResult r = ParseFormulaSet(file);
        EXPECT_FALSE(r.Set) << file;
        EXPECT_EQ(Cp1251ToUtf8(r.ErrorText).rfind("файл не является набором формул", 0), 0u) << file;
    }
}

TEST(FormulaSet, BadValueLeavesThePageAsItWas) {
    TTempDir dir;
    const V document = Cp1251({"x := a + 1 =2 ", "// мой документ"});
    struct TCase {
        const char* value;
        const char* error; // empty: accepted
    };
    const TCase cases[] = {
        {"abc", "строка 6: значение переменной b не является числом: abc"},
        {"1,5,5", "строка 6: значение переменной b не является числом: 1,5,5"},
        {"1e999", "строка 6: значение переменной b не является числом: 1e999"},
        {"2 3", "строка 6: значение переменной b не является числом: 2 3"},
        {"0x10", "строка 6: значение переменной b не является числом: 0x10"},
        {"  7,25", ""},
        {"-1.5e-3", ""},
    };
    const std::string path = dir.File("bad.zcf");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.value);
        WriteFile(path, Ini({"[formula]", "Count=1", "1=b*2 =", "[vars]", "a=5", std::string("b=") + c.value,
                             "[measure]", "a=г"}));
        TPage page;
        page.lines = document;
        page.inputs.FindOrAdd("a").Value = TZtValue::FromNumber(1);
        page.inputs.FindOrAddOther("a").Measure = Utf8To1251("кг");
        const std::string error = page.Load(path);
        if (*c.error) {
            EXPECT_EQ(error, "набор формул " + path + ", " + c.error);
            EXPECT_EQ(page.lines, document);
            EXPECT_EQ(page.Value("a"), "1");
            EXPECT_EQ(page.Value("b"), "(none)");
            EXPECT_EQ(page.Other("a"), "кг|");
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(page.lines, Cp1251({"b*2 ="}));
            EXPECT_EQ(page.Value("a"), "5");
            EXPECT_EQ(page.Other("a"), "г|");
        }
    }
    // A missing file is refused the same way.
    TPage page;
    page.lines = document;
    EXPECT_EQ(page.Load(dir.File("none.zcf")), "нет файла набора формул " + dir.File("none.zcf"));
    EXPECT_EQ(page.lines, document);
}

TEST(FormulaSet, LoadReplacesValuesAndKeepsOtherUnits) {
    TPage page;
    page.lines = Cp1251({"старый документ"});
    page.inputs.FindOrAdd("old").Value = TZtValue::FromNumber(3);
    page.inputs.FindOrAddOther("old").Measure = "s";
    page.inputs.FindOrAddOther("x").Measure = "m";
    page.inputs.FindOrAddOther("x").Description = Utf8To1251("было");
    TZtFormulaSetResult r =
        ParseFormulaSet(Ini({"[vars]", "x=2", "[descriptions]", "X=стало", "[measure]", "y=кг"}));
    ASSERT_TRUE(r.Set);
    ApplyFormulaSet(*r.Set, page.lines, page.inputs);
    EXPECT_TRUE(page.lines.empty());
    EXPECT_EQ(page.Value("old"), "(none)"); // the values are replaced as a whole
    EXPECT_EQ(page.Value("x"), "2");
    EXPECT_EQ(page.Other("old"), "s|"); // units and descriptions stay unless the set has them
    EXPECT_EQ(page.Other("x"), "m|стало");
    EXPECT_EQ(page.Other("y"), "кг|");
}

TEST(FormulaSet, SavedBytes) {
    TScopedDecimalSeparator sep(',');
    TZtVarList inputs;
    inputs.FindOrAdd("b").Value = TZtValue::FromNumber(0.125);
    inputs.FindOrAdd("A").Value = TZtValue::FromNumber(1e20);
    inputs.FindOrAdd("n").Value = TZtValue::FromInteger(-7);
    inputs.FindOrAdd("out").IsAssigned = true; // never an input
    inputs.FindOrAddOther("b").Description = Utf8To1251("ширина");
    inputs.FindOrAddOther("A").Measure = Utf8To1251("м");
    inputs.FindOrAddOther("A").Description = "";
    inputs.FindOrAddOther("z");
    const V lines = Cp1251(
        {"out := A*b =1,25E19 ", "", "// комментарий", "  отступ", "'строка'", "\"q\"", "\"", "x=1; y=2"});
    const std::string expected =
        Ini({"[formula]", "Count=8", "1=\"out := A*b =1,25E19 \"", "2=", "3=// комментарий", "4=\"  отступ\"",
             "5=\"'строка'\"", "6=\"\"q\"\"", "7=\"", "8=x=1; y=2", "[vars]", "A=1E20", "b=0,125", "n=-7",
             "[measure]", "A=м", "[descriptions]", "b=ширина"});
    const std::string saved = BuildFormulaSet("", lines, inputs);
    EXPECT_EQ(Cp1251ToUtf8(saved), Cp1251ToUtf8(expected));
    EXPECT_NE(saved.find("\xEC"), std::string::npos); // "м" as one byte of code page 1251

    // Every line comes back as it was, and saving again gives the same bytes.
    TZtFormulaSetResult r = ParseFormulaSet(saved);
    ASSERT_TRUE(r.Set);
    EXPECT_EQ(r.Set->Lines, lines);
    EXPECT_EQ(BuildFormulaSet(saved, r.Set->Lines, inputs), saved);

    // An empty page writes only the document's count.
    EXPECT_EQ(BuildFormulaSet("", {}, TZtVarList()), "[formula]\r\nCount=0\r\n");
}

TEST(FormulaSet, RoundTripAcrossSeparatorsThroughFiles) {
    TTempDir dir;
    const std::string path = dir.File("set.zcf");
    for (char from : {'.', ','}) {
        const char to = from == '.' ? ',' : '.';
        SCOPED_TRACE(std::string("saved with ") + from);
        TPage page;
        page.lines = Cp1251({"S := a*b =", "", "// площадь", "a := a \\", "  + 0"});
        page.inputs.FindOrAdd("a").Value = TZtValue::FromNumber(2.5);
        page.inputs.FindOrAdd("b").Value = TZtValue::FromNumber(-1e-7);
        page.inputs.FindOrAddOther("b").Measure = Utf8To1251("м");
        page.inputs.FindOrAddOther("S").Description = Utf8To1251("Площадь участка");
        {
            TScopedDecimalSeparator sep(from);
            SaveFormulaSet(path, page.lines, page.inputs);
        }
        const std::string first = ReadFile(path);
        TScopedDecimalSeparator sep(to);
        TPage loaded;
        ASSERT_EQ(loaded.Load(path), "");
        EXPECT_EQ(loaded.lines, page.lines);
        EXPECT_EQ(loaded.Value("a"), to == ',' ? "2,5" : "2.5");
        EXPECT_EQ(loaded.Value("b"), "-1E-7");
        EXPECT_EQ(loaded.Other("b"), "м|");
        EXPECT_EQ(loaded.Other("S"), "|Площадь участка");
        // Saved again with the separator it was written with, the file is the same byte for byte.
        TScopedDecimalSeparator back(from);
        SaveFormulaSet(path, loaded.lines, loaded.inputs);
        EXPECT_EQ(ReadFile(path), first);
    }
}

TEST(FormulaSet, OtherSectionsStay) {
    TScopedDecimalSeparator sep('.');
    // A preamble, foreign sections before, between and after ours (with their own blank lines, LF line
    // ends and no final line end), our sections in another case, one repeated.
    const std::string existing = Utf8To1251("; заметки\n") + "[window]\r\nLeft=10\r\n\r\n"
                                                             "[FORMULA]\r\nCount=1\r\n1=old\r\n\r\n"
                                                             "[user]\nname = me\n"
                                                             "[Vars]\r\nold=1\r\n"
                                                             "[measure]\r\nold=s\r\n"
                                                             "[formula]\r\nCount=9\r\n"
                                                             "[tail]\r\nx=1";
    TZtVarList inputs;
    inputs.FindOrAdd("x").Value = TZtValue::FromNumber(4);
    const std::string saved = BuildFormulaSet(existing, {"x*2 ="}, inputs);
    EXPECT_EQ(saved, Utf8To1251("; заметки\n") + "[window]\r\nLeft=10\r\n\r\n"
                                                 "[user]\nname = me\n"
                                                 "[tail]\r\nx=1\r\n"
                                                 "[formula]\r\nCount=1\r\n1=x*2 =\r\n"
                                                 "[vars]\r\nx=4\r\n");
    EXPECT_EQ(BuildFormulaSet(saved, {"x*2 ="}, inputs), saved);

    // Through a file: the old file is replaced, the foreign sections kept.
    TTempDir dir;
    const std::string path = dir.File("keep.zcf");
    WriteFile(path, existing);
    SaveFormulaSet(path, {"x*2 ="}, inputs);
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}), 1); // no leftovers
    EXPECT_THROW(SaveFormulaSet(dir.File("missing/folder.zcf"), {}, inputs), EZeltaError);

    // A file in UTF-8 stays in UTF-8; what code page 1251 lacks becomes "?".
    TZtVarList described;
    described.FindOrAddOther("b").Description = Utf8To1251("ширина, м²");
    const std::string utf8 = "[window]\r\ntitle=Окно ✓\r\n[formula]\r\nCount=1\r\n1=старое\r\n";
    const std::string savedUtf8 = BuildFormulaSet(utf8, Cp1251({"// новое"}), described);
    EXPECT_EQ(savedUtf8, "[window]\r\ntitle=Окно ✓\r\n[formula]\r\nCount=1\r\n1=// "
                         "новое\r\n[descriptions]\r\nb=ширина, м?\r\n");
    EXPECT_EQ(ParseFormulaSet(savedUtf8).Set->Lines, Cp1251({"// новое"}));
    // Code page 1251 text that would read as UTF-8 ("Рџ" is the UTF-8 of "П") is marked as what it is.
    const V odd = Cp1251({"// Рџ"});
    const std::string marked = BuildFormulaSet("", odd, TZtVarList());
    EXPECT_EQ(marked, Ini({"[formula]", "Count=1", "1=// Рџ", "; текст в кодировке windows-1251"}));
    EXPECT_EQ(ParseFormulaSet(marked).Set->Lines, odd);
    EXPECT_EQ(BuildFormulaSet(marked, odd, TZtVarList()), marked);
}

// The declaration export of a document's variables after a recompute.
std::string Export(std::initializer_list<const char*> doc, const TZtVarList& inputs) {
    TZtCalculator engine;
    TZtMultiCalc multi(engine);
    V lines = Cp1251(doc);
    multi.Recompute(lines, inputs);
    return Cp1251ToUtf8(BuildVariableExport(engine.Variables, inputs));
}

TEST(FormulaSet, VariableExport) {
    TZtVarList inputs;
    inputs.FindOrAddOther("b").Measure = Utf8To1251("м");
    EXPECT_EQ(Export({"s := a + b"}, inputs), "    //Входные данные\r\n"
                                              "     a\r\n"
                                              "    ,b: Double;               //м\r\n"
                                              "\r\n"
                                              "    //Выходные данные\r\n"
                                              "     s: Double;\r\n");
    // Groups without variables give only their headings.
    EXPECT_EQ(Export({"// ничего"}, inputs), "    //Входные данные\r\n\r\n    //Выходные данные\r\n");
    EXPECT_EQ(Export({"x := 1", "y := x"}, inputs),
              "    //Входные данные\r\n\r\n    //Выходные данные\r\n     x\r\n    ,y: Double;\r\n");

    // Unit and description, description alone, an entry with neither, and a name past column 30.
    inputs.FindOrAddOther("b").Description = Utf8To1251("ширина");
    inputs.FindOrAddOther("c").Description = Utf8To1251("высота");
    inputs.FindOrAddOther("d");
    inputs.FindOrAddOther("long_name_of_twenty_nine_chars").Measure = "kg";
    EXPECT_EQ(Export({"r := b + c + d + long_name_of_twenty_nine_chars"}, inputs),
              "    //Входные данные\r\n"
              "     b                        //м, ширина\r\n"
              "    ,c                        //высота\r\n"
              "    ,d                        //\r\n"
              "    ,long_name_of_twenty_nine_chars: Double; //kg\r\n"
              "\r\n"
              "    //Выходные данные\r\n"
              "     r: Double;\r\n");

    TTempDir dir;
    TZtVarList vars;
    vars.FindOrAdd("a");
    ExportVariables(dir.File("vars.txt"), vars, inputs);
    EXPECT_EQ(ReadFile(dir.File("vars.txt")),
              Utf8To1251("    //Входные данные\r\n     a: Double;\r\n\r\n    //Выходные данные\r\n"));
}

} // namespace
} // namespace zc
