// The in-memory dataset: record storage and nulls, text conversion, the cursor and its numbering,
// editing and its failures, calculated fields, the filter, bookmarks, notices to controls, random row
// access for grids and copying from a source dataset.
#include "data/ZeltaMemoryData.h"

#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace zc {
namespace {

using K = TDataChange::TKind;

struct TRecorder {
    std::vector<TDataChange> changes;
    std::string Kinds() const {
        static const char* names[] = {"DataSet", "Inserted", "Removed", "Changed",
                                      "Field",   "Scrolled", "State",   "Destroying"};
        std::string out;
        for (const TDataChange& c : changes) {
            out += out.empty() ? "" : " ";
            out += names[static_cast<int>(c.Kind)];
            if (c.Kind != K::DataSetChanged && c.Kind != K::StateChanged && c.Kind != K::Destroying)
                out += std::to_string(c.Row);
            if (c.Kind == K::FieldChanged) out += "." + std::to_string(c.Field);
        }
        return out;
    }
};

// A small table: Name (string 8), Value (float), Day (date).
class ZeltaMemoryDataTable : public ::testing::Test {
protected:
    void SetUp() override {
        ds.AddField("Name", TFieldType::String, 8);
        ds.AddField("Value", TFieldType::Float);
        ds.AddField("Day", TFieldType::Date);
        ds.Open();
    }
    void Add(const std::string& name, double value) {
        ds.Append();
        ds.FieldByName("Name").SetAsString(name);
        ds.FieldByName("Value").SetAsFloat(value);
        ds.Post();
    }
    // The names of the visible rows, read without moving the cursor.
    std::string Rows() {
        std::string out;
        for (int r = 0; r < ds.RowCount(); ++r) out += (r ? "," : "") + ds.RowText(r, 0);
        return out;
    }
    // The names met walking the cursor from First to Eof.
    std::string Walk() {
        std::string out;
        for (ds.First(); !ds.Eof(); ds.Next()) out += (out.empty() ? "" : ",") + Name();
        return out;
    }
    std::string Name() { return ds.FieldByName("Name").AsString(); }
    void Listen() {
        ds.AttachObserver([this](const TDataChange& c) { rec.changes.push_back(c); });
    }

    TRecorder rec; // outlives the dataset, which tells it of its end
    TZeltaMemoryData ds;
};

std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const EZeltaError& e) {
        return e.what();
    }
    return "(no error)";
}

// ---- Storage, nulls and text ----

TEST(ZeltaMemoryDataFields, EveryTypeKeepsItsValueAndItsNull) {
    struct TCase {
        TFieldType type;
        int size;
        std::string text; // typed in
        std::string shown;
    };
    const std::vector<TCase> cases = {
        {TFieldType::String, 5, "abcdefg", "abcde"}, // cut to the size
        {TFieldType::Float, 0, "-1.5E-7", "-1.5E-7"},
        {TFieldType::Float, 0, "123456789012345678", "1.23456789012346E17"},
        {TFieldType::Integer, 0, "-2147483648", "-2147483648"},
        {TFieldType::SmallInt, 0, "-32768", "-32768"},
        {TFieldType::Word, 0, "65535", "65535"},
        {TFieldType::Boolean, 0, "true", "True"},
        {TFieldType::Date, 0, "1.3.2004", "01.03.2004"},
        {TFieldType::Time, 0, "9:05", "9:05:00"},
        {TFieldType::DateTime, 0, "29.02.2000 23:59:59", "29.02.2000 23:59:59"},
        {TFieldType::DateTime, 0, "01.01.0001", "01.01.0001"},
        {TFieldType::Memo, 0, std::string(10000, 'm'), std::string(10000, 'm')},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        TZeltaMemoryData ds;
        ds.AddField("Before", TFieldType::Integer);
        TField& f = ds.AddField("F", c.type, c.size);
        ds.AddField("After", TFieldType::String, 3);
        ds.Open();
        for (int k = 0; k < 2; ++k) {
            ds.Append();
            EXPECT_TRUE(f.IsNull());
            ds.Fields(0).SetAsInteger(k);
            ds.Fields(2).SetAsString("z");
            if (k == 0) f.SetText(c.text);
            ds.Post();
        }
        ds.First();
        EXPECT_FALSE(f.IsNull());
        EXPECT_EQ(f.Text(), c.shown);
        EXPECT_EQ(ds.Fields(2).AsString(), "z"); // the neighbours are untouched
        EXPECT_EQ(ds.Fields(0).AsInteger(), 0);
        ds.Next();
        EXPECT_TRUE(f.IsNull());
        EXPECT_EQ(f.Text(), "");
        EXPECT_EQ(ds.Fields(0).AsInteger(), 1);
        // Assigning null clears a stored value.
        ds.First();
        ds.Edit();
        f.Clear();
        ds.Post();
        EXPECT_TRUE(f.IsNull());
        EXPECT_TRUE(std::holds_alternative<std::monostate>(f.Value()));
        EXPECT_EQ(ds.Fields(2).AsString(), "z");
    }
}

TEST_F(ZeltaMemoryDataTable, EmptyTextIsNullAndNullReadsAsZero) {
    ds.Append();
    TField& name = ds.FieldByName("Name");
    TField& value = ds.FieldByName("Value");
    name.SetAsString("x");
    name.SetAsString("");
    EXPECT_TRUE(name.IsNull());
    name.SetAsString(std::string("\0abc", 4)); // the store ends a text at its first zero
    EXPECT_TRUE(name.IsNull());
    value.SetText("  ");
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(value.AsFloat(), 0.0);
    EXPECT_EQ(ds.FieldByName("Day").AsDateTime(), 0.0);
    ds.Post();
    EXPECT_TRUE(ds.RowIsNull(0, 0));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ds.RowValue(0, 1)));
}

TEST(ZeltaMemoryDataFields, FloatTextTakesEitherSignAndShowsTheCurrentOne) {
    for (const char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        TZeltaMemoryData ds;
        TField& f = ds.AddField("V", TFieldType::Float);
        ds.Open();
        ds.Append();
        f.SetText("1,25");
        EXPECT_EQ(f.AsFloat(), 1.25);
        f.SetText(" -2.5e3 ");
        EXPECT_EQ(f.AsFloat(), -2500.0);
        f.SetAsFloat(0.1 + 0.2);
        EXPECT_EQ(f.DisplayText(), std::string("0") + sep + "3");
        f.SetAsFloat(1e20);
        EXPECT_EQ(f.Text(), "1E20");
    }
}

TEST_F(ZeltaMemoryDataTable, BadTextNamesFieldAndTextAndStoresNothing) {
    ds.FieldByName("Value").SetDisplayLabel(Ru("Обводненность"));
    TZeltaMemoryData ints;
    TField& small = ints.AddField("S", TFieldType::SmallInt);
    TField& word = ints.AddField("W", TFieldType::Word);
    TField& in = ints.AddField("I", TFieldType::Integer);
    TField& flag = ints.AddField("B", TFieldType::Boolean);
    TField& time = ints.AddField("T", TFieldType::Time);
    ints.Open();
    ints.Append();
    Add("a", 7);
    ds.Edit();
    struct TCase {
        TField& field;
        std::string text;
        std::string fragment;
    };
    const std::vector<TCase> cases = {
        {ds.FieldByName("Value"), "1,5.5",
         Ru("'1,5.5' не является правильным числом для поля 'Обводненность'")},
        {ds.FieldByName("Value"), "1e400", "'1e400'"},
        {ds.FieldByName("Value"), "abc", "'abc'"},
        {ds.FieldByName("Day"), "31.02.2004", Ru("'31.02.2004' не является правильной датой для поля 'Day'")},
        {ds.FieldByName("Day"), "1.3.04", "'1.3.04'"},
        {ds.FieldByName("Day"), "01.03.2004 10:00", "'01.03.2004 10:00'"}, // a date holds no time
        {in, "1.5", Ru("'1.5' не является правильным целым числом для поля 'I'")},
        {in, "2147483648", "'2147483648'"},
        {small, "32768", "'32768'"},
        {word, "-1", "'-1'"},
        {flag, "yes", "'yes'"},
        {time, "24:00", "'24:00'"},
    };
    for (const TCase& c : cases) {
        try {
            c.field.SetText(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const EConvertError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            EXPECT_EQ(e.Text, c.text);
        }
    }
    EXPECT_EQ(ds.FieldByName("Value").AsFloat(), 7.0);
    EXPECT_TRUE(ds.FieldByName("Day").IsNull());
    EXPECT_TRUE(small.IsNull() && word.IsNull() && in.IsNull() && flag.IsNull() && time.IsNull());
    // Numbers that do not fit the type are refused the same way.
    EXPECT_THROW(in.SetAsFloat(3e9), EConvertError);
    EXPECT_THROW(ds.FieldByName("Value").SetAsFloat(std::numeric_limits<double>::quiet_NaN()), EConvertError);
    // A type that cannot be read as another says so.
    EXPECT_EQ(Message([&] { flag.AsFloat(); }), "Cannot access field 'B' as type Float");
}

TEST(ZeltaMemoryDataFields, ConversionsBetweenTypes) {
    TZeltaMemoryData ds;
    TField& f = ds.AddField("F", TFieldType::Float);
    TField& i = ds.AddField("I", TFieldType::Integer);
    TField& s = ds.AddField("S", TFieldType::String, 30);
    TField& dt = ds.AddField("DT", TFieldType::DateTime);
    ds.Open();
    ds.Append();
    f.SetAsFloat(2.5);
    EXPECT_EQ(f.AsInteger(), 2); // ties to even
    f.SetAsFloat(3.5);
    EXPECT_EQ(f.AsInteger(), 4);
    i.SetAsFloat(-2.5);
    EXPECT_EQ(i.AsInteger(), -2);
    s.SetAsString("4,75");
    EXPECT_EQ(s.AsFloat(), 4.75);
    EXPECT_THROW(s.AsInteger(), EConvertError);
    s.SetAsDateTime(38047.5);
    EXPECT_EQ(s.AsString(), "01.03.2004 12:00:00");
    EXPECT_EQ(s.AsDateTime(), 38047.5);
    dt.SetValue(TFieldValue(38047.25));
    EXPECT_EQ(std::get<double>(dt.Value()), 38047.25);
    i.SetValue(TFieldValue(std::int32_t{-7}));
    EXPECT_EQ(std::get<std::int32_t>(i.Value()), -7);
}

TEST(ZeltaMemoryDataFields, DatesCountDaysFrom18991230) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2004, 3, 1), 38047.0);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593.0);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465.0);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585.0);
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2004, 13, 1), EConvertError);
    for (const double day : {-693593.0, -1.0, 0.0, 59.0, 60.0, 36585.0, 2958465.0}) {
        int y = 0, m = 0, d = 0;
        DecodeDate(day, y, m, d);
        EXPECT_EQ(EncodeDate(y, m, d), day);
    }
    // The time of a day before 1899-12-30 counts away from zero; a time that rounds to midnight is the
    // next day.
    EXPECT_EQ(DateTimeToStr(-1.25), "29.12.1899 6:00:00");
    EXPECT_EQ(DateTimeToStr(38047.0 + 0.9999999999), "02.03.2004");
    EXPECT_EQ(TimeToStr(0.5 + 1.0 / 86400), "12:00:01");
}

// ---- The cursor and its numbers ----

TEST_F(ZeltaMemoryDataTable, EmptyTable) {
    EXPECT_EQ(ds.RecNo(), -1);
    EXPECT_EQ(ds.RecordCount(), 0);
    ds.First();
    EXPECT_TRUE(ds.Bof() && ds.Eof());
    EXPECT_EQ(ds.CurrentRow(), -1);
    EXPECT_EQ(ds.MoveBy(3), 0);
    EXPECT_EQ(Message([&] { ds.Delete(); }), "Cannot perform this operation on an empty dataset");
    ds.Edit(); // nothing to edit: a new record
    EXPECT_EQ(ds.State(), TDataSetState::Insert);
}

TEST_F(ZeltaMemoryDataTable, WalkMoveAndNumbers) {
    for (const char* n : {"a", "b", "c", "d"}) Add(n, 1);
    EXPECT_EQ(Walk(), "a,b,c,d");
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(Name(), "d"); // a Next that cannot move stays on the last record
    EXPECT_EQ(ds.RecNo(), 4);
    ds.First();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.MoveBy(2), 2);
    EXPECT_FALSE(ds.Bof() || ds.Eof());
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.MoveBy(10), 1);
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.MoveBy(-10), -3);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.MoveBy(2147483647), 3);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    ds.Prior();
    EXPECT_EQ(Name(), "c");
    ds.SetRecNo(2);
    EXPECT_EQ(Name(), "b");
    for (int bad : {0, -1, 5}) {
        ds.SetRecNo(bad);
        EXPECT_EQ(Name(), "b");
    }
    ds.Append();
    EXPECT_EQ(ds.RecNo(), -1); // insert state
    ds.Cancel();
    EXPECT_EQ(Name(), "d"); // back to the last one
}

TEST_F(ZeltaMemoryDataTable, InsertGoesBeforeTheCurrentRecord) {
    ds.Insert(); // empty table: position 0
    ds.FieldByName("Name").SetAsString("b");
    ds.Post();
    ds.Insert(); // before the first
    ds.FieldByName("Name").SetAsString("a");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 1);
    Add("d", 0);
    ds.SetRecNo(3);
    ds.Insert();
    ds.FieldByName("Name").SetAsString("c");
    ds.Post();
    EXPECT_EQ(Rows(), "a,b,c,d");
    EXPECT_EQ(Name(), "c");
    EXPECT_EQ(ds.RecNo(), 3);
    ds.SetRecNo(2);
    ds.Insert();
    ds.Cancel();
    EXPECT_EQ(Name(), "b"); // a cancelled insert returns to the record it stood before
}

TEST_F(ZeltaMemoryDataTable, DeleteKeepsTheIndexAndRenumbers) {
    for (const char* n : {"a", "b", "c"}) Add(n, 1);
    ds.SetRecNo(2);
    ds.Delete();
    EXPECT_EQ(Name(), "c");
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Delete(); // the last one: the new last becomes current
    EXPECT_EQ(Name(), "a");
    EXPECT_EQ(ds.RecNo(), 1);
    ds.Delete();
    EXPECT_TRUE(ds.IsEmpty() && ds.Bof() && ds.Eof());
    EXPECT_EQ(ds.RecNo(), -1);
    Add("e", 1); // an emptied table issues IDs from the start again
    EXPECT_EQ(ds.GetBookmark(), 1u);
}

TEST_F(ZeltaMemoryDataTable, MovingPostsAModifiedRecordAndDropsAnUntouchedOne) {
    Add("a", 1);
    ds.OnNewRecord = [](TZeltaMemoryData& d) { d.FieldByName("Value").SetAsFloat(42); };
    ds.Append(); // only the defaults: not a modification
    EXPECT_FALSE(ds.Modified());
    ds.First();
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.Append();
    ds.FieldByName("Name").SetAsString("b");
    ds.First();
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(Rows(), "a,b");
    EXPECT_EQ(ds.RowValue(1, 1), TFieldValue(42.0));
}

TEST_F(ZeltaMemoryDataTable, ClearRecordsClosedAndOpen) {
    TZeltaMemoryData closed;
    closed.AddField("X", TFieldType::Integer);
    closed.ClearRecords();
    EXPECT_FALSE(closed.Active());
    EXPECT_EQ(closed.FieldCount(), 1);

    Add("a", 1);
    Add("b", 2);
    ds.Append();
    ds.FieldByName("Name").SetAsString("c");
    Listen();
    ds.ClearRecords();
    EXPECT_EQ(ds.State(), TDataSetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.FieldCount(), 3);
    EXPECT_EQ(rec.changes.back().Kind, K::DataSetChanged);
    EXPECT_FALSE(ds.BookmarkValid(1));
    Add("d", 1);
    EXPECT_EQ(ds.GetBookmark(), 1u);
}

TEST_F(ZeltaMemoryDataTable, CloseFreesRecordsAndFieldsCannotChangeWhileOpen) {
    Add("a", 1);
    EXPECT_EQ(Message([&] { ds.AddField("More", TFieldType::Integer); }),
              "Cannot perform this operation on an open dataset");
    ds.Close();
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_TRUE(ds.FieldByName("name").IsNull()); // case-insensitive; a closed dataset reads null
    EXPECT_EQ(Message([&] { ds.First(); }), "Cannot perform this operation on a closed dataset");
    EXPECT_EQ(Message([&] { ds.FieldByName("Nope"); }), "Field 'Nope' not found");
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 0);
    Add("b", 1);
    EXPECT_EQ(ds.GetBookmark(), 1u);
}

TEST_F(ZeltaMemoryDataTable, Capacity) {
    ds.SetCapacity(50);
    EXPECT_GE(ds.Capacity(), 50);
    for (int i = 0; i < 3; ++i) Add("r", i);
    EXPECT_THROW(ds.SetCapacity(2), EDatabaseError);
    ds.SetCapacity(3);
    EXPECT_EQ(Rows(), "r,r,r");
}

// ---- Errors and failed operations ----

TEST_F(ZeltaMemoryDataTable, ErrorTexts) {
    Add("a", 1);
    TField& name = ds.FieldByName("Name");
    name.SetReadOnly(true);
    name.SetDisplayLabel(Ru("Имя"));
    TZeltaMemoryData unknown;
    unknown.AddField("Id", TFieldType::Integer);
    unknown.AddField("Blob", TFieldType::Unknown).SetDisplayLabel("Picture");
    struct TCase {
        std::function<void()> action;
        std::string text;
    };
    const std::vector<TCase> cases = {
        {[&] { ds.FieldByName("Value").SetAsFloat(2); }, "Dataset not in edit or insert mode"},
        {[&] { ds.FieldByName("Value").Clear(); }, "Dataset not in edit or insert mode"},
        {[&] {
             ds.Edit();
             name.SetAsString("b");
         },
         Ru("Field 'Имя' cannot be modified")},
        {[&] { ds.SetCurrentRow(1); }, "No data found"},
        {[&] { ds.SetCurrentRow(-1); }, "No data found"},
        {[&] { ds.RowValue(7, 0); }, "No data found"},
        {[&] { unknown.Open(); }, "Field 'Picture' is of an unknown type"},
    };
    for (const TCase& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.what(), c.text);
        }
    }
    EXPECT_FALSE(unknown.Active());
    ds.Cancel();
    EXPECT_EQ(Rows(), "a");
    EXPECT_EQ(ds.RowText(7, 0), ""); // a grid asking for a row that is gone gets nothing
}

TEST_F(ZeltaMemoryDataTable, ValidationSeesTheNewValueAndMayRefuseIt) {
    Add("a", 1);
    TField& value = ds.FieldByName("Value");
    std::vector<double> seen;
    value.OnValidate = [&](TField& f) {
        seen.push_back(f.AsFloat());
        if (f.AsFloat() < 0) throw EDatabaseError("negative");
    };
    int changes = 0;
    value.OnChange = [&](TField&) { ++changes; };
    ds.Edit();
    value.SetAsFloat(5);
    EXPECT_THROW(value.SetText("-3"), EDatabaseError);
    EXPECT_EQ(value.AsFloat(), 5.0); // the refused value never reached the buffer
    ds.Post();
    EXPECT_EQ(seen, (std::vector<double>{5, -3}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ds.RowValue(0, 1), TFieldValue(5.0));
}

TEST_F(ZeltaMemoryDataTable, FailedPostLeavesTheRecordsAndTheErrorEventDecides) {
    Add("a", 1);
    ds.Close();
    ds.FieldByName("Value").SetRequired(true);
    ds.Open();
    Add("a", 1);

    // Fail (no handler): the error passes, the record stays in the buffer, nothing is stored.
    ds.Append();
    ds.FieldByName("Name").SetAsString("b");
    EXPECT_EQ(Message([&] { ds.Post(); }), "Field 'Value' must have a value");
    EXPECT_EQ(ds.State(), TDataSetState::Insert);
    EXPECT_EQ(ds.RecordCount(), 1);

    // Abort: silent stop.
    ds.OnPostError = [](TZeltaMemoryData&, const EDatabaseError&, TDataAction& a) { a = TDataAction::Abort; };
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(ds.RecordCount(), 1);

    // Retry after the handler mended the record.
    int calls = 0;
    ds.OnPostError = [&](TZeltaMemoryData& d, const EDatabaseError& e, TDataAction& a) {
        ++calls;
        EXPECT_STREQ(e.what(), "Field 'Value' must have a value");
        d.FieldByName("Value").SetAsFloat(9);
        a = TDataAction::Retry;
    };
    ds.Post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Rows(), "a,b");

    // An edit refused by BeforePost leaves the stored record as it was.
    ds.BeforePost = [](TZeltaMemoryData&) { throw EDatabaseError("no"); };
    ds.First();
    ds.Edit();
    ds.FieldByName("Value").SetAsFloat(100);
    EXPECT_THROW(ds.Post(), EDatabaseError);
    EXPECT_EQ(ds.RowValue(0, 1), TFieldValue(100.0)); // the row being edited shows its edit
    ds.Cancel();
    EXPECT_EQ(ds.RowValue(0, 1), TFieldValue(1.0));
}

TEST_F(ZeltaMemoryDataTable, EventsComeInThePlatformsOrder) {
    std::vector<std::string> log;
    auto note = [&](const char* name) { return [&log, name](TZeltaMemoryData&) { log.push_back(name); }; };
    ds.BeforeInsert = note("BeforeInsert");
    ds.AfterInsert = note("AfterInsert");
    ds.OnNewRecord = note("OnNewRecord");
    ds.BeforePost = note("BeforePost");
    ds.AfterPost = note("AfterPost");
    ds.BeforeEdit = note("BeforeEdit");
    ds.AfterEdit = note("AfterEdit");
    ds.BeforeCancel = note("BeforeCancel");
    ds.AfterCancel = note("AfterCancel");
    ds.BeforeDelete = note("BeforeDelete");
    ds.AfterDelete = note("AfterDelete");
    ds.BeforeScroll = note("BeforeScroll");
    ds.AfterScroll = note("AfterScroll");
    ds.BeforeClose = note("BeforeClose");
    ds.AfterClose = note("AfterClose");
    ds.BeforeOpen = note("BeforeOpen");
    ds.AfterOpen = note("AfterOpen");
    Add("a", 1);
    ds.Edit();
    ds.Cancel();
    ds.Delete();
    ds.Close();
    ds.Open();
    const std::vector<std::string> expected = {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                               "AfterScroll",  "BeforePost",   "AfterPost",   "BeforeEdit",
                                               "AfterEdit",    "BeforeCancel", "AfterCancel", "BeforeDelete",
                                               "BeforeScroll", "AfterDelete",  "AfterScroll", "BeforeClose",
                                               "AfterClose",   "BeforeOpen",   "AfterOpen"};
    EXPECT_EQ(log, expected);
}

// ---- Memo fields ----

TEST(ZeltaMemoryDataFields, MemoTextGoesThroughTheEditBuffer) {
    TZeltaMemoryData ds;
    ds.AddField("N", TFieldType::Integer);
    TField& memo = ds.AddField("Note", TFieldType::Memo);
    TField& other = ds.AddField("Other", TFieldType::Memo);
    ds.Open();
    for (int i = 0; i < 2; ++i) {
        ds.Append();
        ds.Fields(0).SetAsInteger(i);
        memo.SetAsString("note " + std::to_string(i));
        ds.Post();
    }
    ds.First();
    EXPECT_EQ(memo.AsString(), "note 0");
    EXPECT_TRUE(other.IsNull());
    EXPECT_EQ(Message([&] { memo.SetAsString("x"); }), "Dataset not in edit or insert mode");
    ds.Edit();
    memo.SetAsString("changed");
    EXPECT_EQ(ds.RowText(0, 1), "changed"); // the edited row shows the buffer
    ds.Cancel();
    EXPECT_EQ(memo.AsString(), "note 0");
    ds.Next();
    ds.Edit();
    memo.SetAsString("line 1\r\nline 2");
    ds.Post();
    EXPECT_EQ(ds.RowText(1, 1), "line 1\r\nline 2");
    EXPECT_EQ(ds.RowText(0, 1), "note 0");
    memo.SetReadOnly(true);
    ds.Edit();
    EXPECT_EQ(Message([&] { memo.SetAsString("x"); }), "Field 'Note' cannot be modified");
}

// ---- Calculated fields ----

TEST(ZeltaMemoryDataCalc, ComputedAfreshForEveryRecordRead) {
    TZeltaMemoryData ds;
    TField& a = ds.AddField("A", TFieldType::Float);
    TField& visit = ds.AddField("Visit", TFieldType::Integer, 0, TFieldKind::Calculated);
    TField& rowNum = ds.AddField("RowNum", TFieldType::Integer, 0, TFieldKind::Calculated);
    TField& twice = ds.AddField("Twice", TFieldType::Float, 0, TFieldKind::Calculated);
    rowNum.SetReadOnly(true); // read-only for the user, written by the handler
    ds.Open();
    int visits = 0;
    bool startedNull = true;
    ds.OnCalcFields = [&](TZeltaMemoryData& d) {
        startedNull = startedNull && visit.IsNull() && rowNum.IsNull() && twice.IsNull();
        EXPECT_EQ(d.State(), TDataSetState::CalcFields);
        visit.SetAsInteger(++visits);
        rowNum.SetAsInteger(d.RecNo());
        if (!a.IsNull()) twice.SetAsFloat(2 * a.AsFloat());
    };
    for (double v : {1.0, 2.0, 3.0}) {
        ds.Append();
        a.SetAsFloat(v);
        EXPECT_EQ(twice.AsFloat(), 2 * v); // recomputed as the data field changes
        ds.Post();
    }
    ds.First();
    const int first = visit.AsInteger();
    ds.Next();
    ds.Prior();
    EXPECT_GT(visit.AsInteger(), first); // never kept between visits
    EXPECT_TRUE(startedNull);
    EXPECT_EQ(rowNum.AsInteger(), 1);
    // A grid reads any row's calculated fields without moving the cursor.
    EXPECT_EQ(ds.RowValue(2, 2), TFieldValue(std::int32_t{3}));
    EXPECT_EQ(ds.RowText(1, 3), "4");
    EXPECT_EQ(ds.RecNo(), 1);
    ds.SetCurrentRow(1); // a grid edits a cell: the row shows the new result
    ds.Edit();
    a.SetText("10");
    ds.Post();
    EXPECT_EQ(ds.RowText(1, 3), "20");
    // Writing a stored field inside the handler is refused; an error there reaches the reporter when a
    // grid reads, and the caller otherwise.
    std::vector<std::string> reported;
    ds.OnErrorReport = [&](const std::exception& e) { reported.push_back(e.what()); };
    ds.OnCalcFields = [&](TZeltaMemoryData&) { a.SetAsFloat(0); };
    EXPECT_EQ(ds.RowText(2, 1), "");
    EXPECT_EQ(reported, std::vector<std::string>{"Dataset not in edit or insert mode"});
    EXPECT_THROW(ds.Last(), EDatabaseError);
    ds.OnCalcFields = nullptr;
    ds.Last();
    EXPECT_TRUE(visit.IsNull());
    EXPECT_EQ(a.AsFloat(), 3.0);
}

// ---- Filtering ----

class ZeltaMemoryDataFilter : public ZeltaMemoryDataTable {
protected:
    void SetUp() override {
        ZeltaMemoryDataTable::SetUp();
        for (const char* n : {"a1", "b2", "a3", "b4", "a5"}) Add(n, 1);
        ds.SetOnFilterRecord([](TZeltaMemoryData& d) { return d.FieldByName("Name").AsString()[0] == 'a'; });
        ds.Last();
        ds.SetFiltered(true);
    }
};

TEST_F(ZeltaMemoryDataFilter, NavigationAndNumbersSkipRejectedRecords) {
    EXPECT_EQ(Name(), "a1"); // setting the filter moved to the first record
    EXPECT_EQ(Rows(), "a1,a3,a5");
    EXPECT_EQ(Walk(), "a1,a3,a5");
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 3);
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 2);
    // SetRecNo counts stored records; a rejected one gives way to the next accepted.
    ds.SetRecNo(4);
    EXPECT_EQ(Name(), "a5");
    ds.SetRecNo(1);
    EXPECT_EQ(Name(), "a1");
    ds.SetFiltered(false);
    EXPECT_EQ(Name(), "a1");
    EXPECT_EQ(Walk(), "a1,b2,a3,b4,a5");
}

TEST_F(ZeltaMemoryDataFilter, PostsAndDeletesKeepTheViewCurrent) {
    ds.SetRecNo(3); // a3
    ds.Insert();
    ds.FieldByName("Name").SetAsString("a2");
    ds.Post(); // accepted: the rows after it move down
    EXPECT_EQ(Rows(), "a1,a2,a3,a5");
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Append();
    ds.FieldByName("Name").SetAsString("b6");
    ds.Post(); // rejected: stored but not shown, the cursor on the last visible record
    EXPECT_EQ(ds.RecordCount(), 7);
    EXPECT_EQ(Rows(), "a1,a2,a3,a5");
    EXPECT_EQ(Name(), "a5");
    // Deleting moves back to an accepted record (a3's index now holds the rejected b4).
    ds.Prior();
    ds.Delete();
    EXPECT_EQ(Name(), "a2");
    EXPECT_EQ(ds.RecNo(), 2);
    // An edit the filter no longer accepts leaves the view; the cursor goes on to the next record.
    ds.Edit();
    ds.FieldByName("Name").SetAsString("b3");
    ds.Post();
    EXPECT_EQ(Rows(), "a1,a5");
    EXPECT_EQ(Name(), "a5");
    ds.Delete();
    EXPECT_EQ(Name(), "a1");
    ds.Delete();
    EXPECT_TRUE(ds.IsEmpty() && ds.Eof());
    EXPECT_EQ(ds.RecNo(), 1); // no current record in a table that is not empty
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.Insert(); // with the cursor before the first record: position 0
    ds.FieldByName("Name").SetAsString("a0");
    ds.Post();
    ds.SetFiltered(false);
    EXPECT_EQ(Rows(), "a0,b2,b3,b4,b6");
}

TEST_F(ZeltaMemoryDataFilter, AnErrorInTheFilterIsReportedAndAccepts) {
    std::vector<std::string> reported;
    ds.OnErrorReport = [&](const std::exception& e) { reported.push_back(e.what()); };
    ds.SetOnFilterRecord([](TZeltaMemoryData& d) -> bool {
        if (d.FieldByName("Name").AsString() == "b2") throw std::runtime_error("bad b2");
        return d.FieldByName("Name").AsString()[0] == 'a';
    });
    EXPECT_EQ(Rows(), "a1,b2,a3,a5");
    EXPECT_EQ(reported, std::vector<std::string>{"bad b2"});
    ds.OnErrorReport = nullptr; // by default the error is swallowed
    ds.Refresh();
    EXPECT_EQ(Rows(), "a1,b2,a3,a5");
}

TEST_F(ZeltaMemoryDataFilter, Bookmarks) {
    ds.SetFiltered(false);
    ds.SetRecNo(2);
    const auto b2 = ds.GetBookmark();
    ds.SetRecNo(3);
    const auto a3 = ds.GetBookmark();
    ds.SetFiltered(true);
    ds.Last();
    ds.GotoBookmark(b2); // rejected by the filter: the cursor stays
    EXPECT_EQ(Name(), "a5");
    ds.GotoBookmark(a3);
    EXPECT_EQ(Name(), "a3");
    ds.Delete();
    ds.Last();
    ds.GotoBookmark(a3); // deleted: nothing happens
    EXPECT_EQ(Name(), "a5");
    EXPECT_TRUE(ds.BookmarkValid(a3)); // not above the last issued ID
    EXPECT_TRUE(ds.BookmarkValid(5));
    EXPECT_FALSE(ds.BookmarkValid(6));
    EXPECT_FALSE(ds.BookmarkValid(0));
    EXPECT_EQ(TZeltaMemoryData::CompareBookmarks(b2, a3), -1);
    EXPECT_EQ(TZeltaMemoryData::CompareBookmarks(a3, b2), 1);
    EXPECT_EQ(TZeltaMemoryData::CompareBookmarks(a3, a3), 0);
    EXPECT_EQ(TZeltaMemoryData::CompareBookmarks(0, b2), -1);
    EXPECT_EQ(TZeltaMemoryData::CompareBookmarks(b2, 0), 1);
    ds.Append();
    EXPECT_EQ(ds.GetBookmark(), 0u);
    ds.Close();
    EXPECT_FALSE(ds.BookmarkValid(a3));
}

// ---- Notices to bound controls and the grid's way of editing ----

TEST_F(ZeltaMemoryDataTable, ObserversHearRowChanges) {
    Add("a", 1);
    Add("c", 3);
    Listen();
    ds.First();
    ds.Next();
    ds.Insert();
    ds.FieldByName("Name").SetAsString("b");
    ds.Post();
    EXPECT_EQ(rec.Kinds(), "Scrolled0 Scrolled1 State Scrolled-1 Field-1.0 State Inserted1 Scrolled1");
    rec.changes.clear();
    // The grid's edit of a cell: go to the row, edit, typed text, post.
    ds.SetCurrentRow(2);
    ds.Edit();
    ds.FieldByName("Value").SetText("3,5");
    ds.Post();
    EXPECT_EQ(rec.Kinds(), "Scrolled2 State Changed2 Field2.1 State Changed2 Scrolled2");
    EXPECT_EQ(ds.RowText(2, 1), "3.5");
    rec.changes.clear();
    ds.Delete();
    EXPECT_EQ(rec.Kinds(), "Removed2 Scrolled1");
    EXPECT_EQ(rec.changes.back().State, TDataSetState::Browse);
}

TEST_F(ZeltaMemoryDataTable, SetCurrentRowFollowsTheRecordWhenAPendingOnePosts) {
    Add("a", 1);
    Add("b", 2);
    ds.First();
    ds.Insert();
    ds.FieldByName("Name").SetAsString("new");
    ds.SetCurrentRow(1); // "b" as the grid showed it; posting "new" before "a" moved it to row 2
    EXPECT_EQ(Name(), "b");
    EXPECT_EQ(Rows(), "new,a,b");
    EXPECT_EQ(ds.CurrentRow(), 2);
}

TEST_F(ZeltaMemoryDataTable, DisabledControlsHearOneChangeAtTheEnd) {
    Listen();
    ds.DisableControls();
    ds.DisableControls();
    Add("a", 1);
    ds.Close();
    ds.Open();
    ds.Append();
    ds.EnableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    EXPECT_TRUE(rec.changes.empty());
    ds.EnableControls();
    EXPECT_EQ(rec.Kinds(), "State DataSet");
    EXPECT_EQ(rec.changes[0].State, TDataSetState::Insert);
    rec.changes.clear();
    ds.DisableControls();
    ds.EnableControls(); // same state: the one change only
    EXPECT_EQ(rec.Kinds(), "DataSet");
}

TEST(ZeltaMemoryData, ObserversMayDetachWhileBeingTold) {
    std::vector<std::string> heard;
    int idB = 0;
    {
        TZeltaMemoryData ds;
        ds.AddField("X", TFieldType::Integer);
        int idA = 0;
        idA = ds.AttachObserver([&](const TDataChange&) {
            heard.push_back("A");
            ds.DetachObserver(idA); // itself
            ds.DetachObserver(idB); // and the next one, which is not told any more
            ds.AttachObserver(
                [&](const TDataChange& c) { heard.push_back(c.Kind == K::Destroying ? "C-" : "C"); });
        });
        idB = ds.AttachObserver([&](const TDataChange&) { heard.push_back("B"); });
        EXPECT_NE(idA, idB);
        EXPECT_NE(idA, 0);
        ds.Open(); // StateChanged then DataSetChanged
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "C", "C-"}));
}

// ---- Copying from a source dataset ----

class ZeltaMemoryDataCopy : public ::testing::Test {
protected:
    void SetUp() override {
        src.AddField("Name", TFieldType::String, 12).SetDisplayLabel(Ru("Название"));
        TField& v = src.AddField("V", TFieldType::Float);
        src.AddField("Note", TFieldType::Memo);
        src.AddField("Twice", TFieldType::Float, 0, TFieldKind::Calculated);
        v.OnGetText = [](const TField& f, std::string& text, bool) { text = "<" + f.AsString() + ">"; };
        v.OnValidate = [](TField& f) {
            if (f.AsFloat() > 100) throw EDatabaseError("too big");
        };
        src.OnCalcFields = [](TZeltaMemoryData& d) {
            d.FieldByName("Twice").SetAsFloat(2 * d.FieldByName("V").AsFloat());
        };
    }
    void Fill() {
        src.Open();
        for (int i = 1; i <= 3; ++i) {
            src.Append();
            src.Fields(0).SetAsString("n" + std::to_string(i));
            src.Fields(1).SetAsFloat(i);
            src.Fields(2).SetAsString("memo " + std::to_string(i));
            src.Post();
        }
    }
    TZeltaMemoryData src, dst;
};

TEST_F(ZeltaMemoryDataCopy, OpeningCopiesFieldsLabelsHandlersAndRecords) {
    Fill();
    src.SetRecNo(2);
    dst.AddField("Old", TFieldType::Integer);
    dst.SetSrcDataSet(&src);
    int opens = 0;
    dst.AfterOpen = [&](TZeltaMemoryData&) { ++opens; };
    dst.Open();
    EXPECT_EQ(opens, 2); // this open and the copy's own reopening; no nested copy
    ASSERT_EQ(dst.FieldCount(), 4);
    EXPECT_EQ(dst.Fields(0).DisplayName(), Ru("Название"));
    EXPECT_EQ(dst.Fields(0).Size(), 12);
    EXPECT_TRUE(dst.Fields(3).IsCalculated());
    EXPECT_EQ(dst.RecordCount(), 3);
    EXPECT_EQ(dst.RecNo(), 1);
    EXPECT_EQ(dst.Fields(1).DisplayText(), "<1>"); // OnGetText taken over
    EXPECT_EQ(dst.RowText(2, 3), "6");             // OnCalcFields taken over
    EXPECT_EQ(dst.RowText(1, 2), "memo 2");
    EXPECT_EQ(src.RecNo(), 2); // the source is back where it was
    EXPECT_FALSE(src.ControlsDisabled() || dst.ControlsDisabled());
    dst.Edit();
    EXPECT_THROW(dst.Fields(1).SetAsFloat(500), EDatabaseError); // OnValidate taken over
    dst.Cancel();
    dst.SetSrcDataSet(&dst); // itself: ignored
    EXPECT_EQ(dst.SrcDataSet(), &src);
}

TEST_F(ZeltaMemoryDataCopy, ActivationOfTheSourceCopiesOnce) {
    dst.AddField("Old", TFieldType::Integer);
    dst.Open();
    dst.SetSrcDataSet(&src); // inactive: nothing to copy yet
    EXPECT_EQ(dst.FieldCount(), 1);
    Fill(); // the source opens empty: its fields arrive
    EXPECT_EQ(dst.FieldCount(), 4);
    EXPECT_EQ(dst.RecordCount(), 0);
    src.Close();
    src.Open(); // a copy has run: not again
    dst.Close();
    dst.Fields(0).SetDisplayLabel("mark");
    dst.Open(); // reopening copies the source as it is now
    EXPECT_EQ(dst.Fields(0).DisplayName(), Ru("Название"));

    // A source that was active when assigned is not copied on its reactivation.
    TZeltaMemoryData other;
    other.AddField("Z", TFieldType::Integer);
    other.Open();
    other.SetSrcDataSet(&src);
    src.Close();
    src.Open();
    EXPECT_EQ(other.FieldCount(), 1);
}

TEST_F(ZeltaMemoryDataCopy, AFilteredSourceGivesItsVisibleRecordsAndAGoneSourceIsForgotten) {
    Fill();
    src.SetOnFilterRecord([](TZeltaMemoryData& d) { return d.FieldByName("V").AsFloat() != 2; });
    src.SetFiltered(true);
    {
        TZeltaMemoryData copy;
        copy.SetSrcDataSet(&src);
        copy.Open();
        EXPECT_EQ(copy.RowCount(), 2);
        EXPECT_EQ(copy.RowText(1, 0), "n3");
    }
    auto* source = new TZeltaMemoryData;
    dst.SetSrcDataSet(source);
    delete source;
    EXPECT_EQ(dst.SrcDataSet(), nullptr);
    dst.AddField("A", TFieldType::Integer);
    dst.Open();
    EXPECT_TRUE(dst.Active());
}

} // namespace
} // namespace zc
