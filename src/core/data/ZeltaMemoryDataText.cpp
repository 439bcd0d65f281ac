// Text of the dataset's field types: the calendar, and reading typed text into dates, times,
// numbers and flags.
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaMemoryData.h"
#include "data/ZeltaMemoryDataInternal.h"

#include <cmath>
#include <limits>

namespace zc {
namespace {

// A day is 1.0, so the fraction of a day times this is milliseconds: 0.5 gives 43200000, noon.
constexpr double kMsPerDay = 86400000.0;
// The day numbers of 0001-01-01 and 9999-12-31.
constexpr int kMinDay = -693593;
constexpr int kMaxDay = 2958465;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the classic era arithmetic).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as the last months of the previous year, so a leap day always
    // ends the shifted year and the day-of-year step needs no leap test.
    y -= m <= 2;
    // Floors toward minus infinity: for y = -1 the era is -1, where plain division would give 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Worked for 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 134685 + 92 - 3 + 306 =
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the era's leap days out before dividing by 365, so the last day of a leap year stays
    // in its own year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

constexpr long long kUnixDay = 25569; // 1970-01-01 as a day number

// A value the date helpers cannot read: not a number, or outside the years 1 to 9999.
void CheckDateTime(double v) {
    if (!memdata::ValidDay(v)) {
        const std::string text = FloatToStrGeneral(v);
        throw EConvertError("'" + text + Ru("' не является правильной датой"), text);
    }
}

// The calendar day and the milliseconds of the time of day, rounded; a time that rounds up to
// midnight belongs to the next day.
void SplitDateTime(double v, long long& day, int& ms) {
    CheckDateTime(v);
    day = static_cast<long long>(std::trunc(v));
    // The fraction is taken as its absolute value, so -1.25 gives day -1 and 21600000 ms, the same
    // time of day as 1.25.
    long long t = std::llround(std::fabs(v - std::trunc(v)) * kMsPerDay);
    // 0.9999999999 rounds to 86400000 ms; that becomes day 1 at 0 ms, so no caller sees a time of
    // 24:00:00.000.
    if (t >= static_cast<long long>(kMsPerDay)) {
        t -= static_cast<long long>(kMsPerDay);
        ++day;
    }
    ms = static_cast<int>(t);
}

double ComposeDateTime(long long day, int ms) {
    const double t = ms / kMsPerDay;
    // Mirrors SplitDateTime's sign rule: day -1 with 21600000 ms gives -1.25, the time lying
    // further from zero.
    return day < 0 ? static_cast<double>(day) - t : static_cast<double>(day) + t;
}

// Two digits with a leading zero, right only for 0 to 99, which the day, month, minute and second
// callers stay within.
std::string Two(int v) {
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

std::string DayText(long long day) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(day - kUnixDay, y, m, d);
    std::string year = std::to_string(y);
    // Years below 1000 are zero-padded: year 5 prints as 0005, which ParseDate's four-digit rule
    // can read back.
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return Two(d) + "." + Two(m) + "." + year;
}

std::string MsText(int ms) {
    const int s = ms / 1000;
    // Hours are not padded and milliseconds are dropped: 45296789 ms gives 45296 s, printed as
    // 12:34:56.
    return std::to_string(s / 3600) + ":" + Two(s / 60 % 60) + ":" + Two(s % 60);
}

// Reads 1..maxDigits decimal digits at `p`.
bool Digits(std::string_view s, std::size_t& p, int minDigits, int maxDigits, int& out) {
    const std::size_t start = p;
    out = 0;
    // Stops at the first non-digit or after maxDigits; p stays past whatever was read, also on
    // failure, and the whole parse then fails.
    while (p < s.size() && p - start < static_cast<std::size_t>(maxDigits) && s[p] >= '0' && s[p] <= '9')
        out = out * 10 + (s[p++] - '0');
    return p - start >= static_cast<std::size_t>(minDigits);
}

// "D.M.YYYY" (a four-digit year).
bool ParseDate(std::string_view s, std::size_t& p, long long& day) {
    int d = 0, m = 0, y = 0;
    if (!Digits(s, p, 1, 2, d) || p >= s.size() || s[p++] != '.') return false;
    if (!Digits(s, p, 1, 2, m) || p >= s.size() || s[p++] != '.') return false;
    if (!Digits(s, p, 4, 4, y)) return false;
    double v = 0;
    if (!TryEncodeDate(y, m, d, v)) return false;
    day = static_cast<long long>(v);
    return true;
}

// "H:MM", "H:MM:SS" or "H:MM:SS.mmm".
bool ParseTime(std::string_view s, std::size_t& p, int& ms) {
    int h = 0, m = 0, sec = 0, milli = 0;
    if (!Digits(s, p, 1, 2, h) || p >= s.size() || s[p++] != ':') return false;
    if (!Digits(s, p, 2, 2, m)) return false;
    if (p < s.size() && s[p] == ':') {
        ++p;
        if (!Digits(s, p, 2, 2, sec)) return false;
        if (p < s.size() && s[p] == '.') {
            ++p;
            const std::size_t start = p;
            if (!Digits(s, p, 1, 3, milli)) return false;
            // Scales the fraction to milliseconds by its digit count: .5 gives 500, .25 gives 250,
            // .125 gives 125.
            for (std::size_t k = p - start; k < 3; ++k) milli *= 10;
        }
    }
    if (h > 23 || m > 59 || sec > 59) return false;
    // For 9:05:07.25: ((9 * 60 + 5) * 60 + 7) * 1000 + 250 = 32707250.
    ms = ((h * 60 + m) * 60 + sec) * 1000 + milli;
    return true;
}

} // namespace

namespace memdata {

bool ValidDay(double v) {
    return std::isfinite(v) && std::trunc(v) >= kMinDay && std::trunc(v) <= kMaxDay;
}

bool ParseDateTimeText(std::string_view text, TFieldType type, double& out) {
    const std::string t = TrimBlanks(text);
    const std::string_view s = t;
    std::size_t p = 0;
    long long day = 0;
    int ms = 0;
    if (type == TFieldType::Time) {
        if (!ParseTime(s, p, ms)) return false;
    } else {
        if (!ParseDate(s, p, day)) return false;
        // A Date field takes no time, so anything after the date falls to the end check and fails;
        // a date-time needs at least one blank before its time.
        if (type != TFieldType::Date && p < s.size()) {
            if (s[p] != ' ') return false;
            while (p < s.size() && s[p] == ' ') ++p;
            if (!ParseTime(s, p, ms)) return false;
        }
    }
    // Trailing text makes the whole parse fail and out is only written on success; as a date-time,
    // 1.1.1970 12:00 gives 25569.5.
    if (p != s.size()) return false;
    out = ComposeDateTime(day, ms);
    return true;
}

bool ParseBoolean(std::string_view text, bool& out) {
    const std::string t = LowerCase1251(TrimBlanks(text));
    if (t == "true")
        out = true;
    else if (t == "false")
        out = false;
    else
        return false;
    return true;
}

bool ParseInteger(std::string_view text, std::int32_t& out) {
    std::string t = TrimBlanks(text);
    // The sign is dropped only before a digit, so + alone or +-5 reach TryStrToInt unchanged.
    if (t.size() > 1 && t[0] == '+' && t[1] >= '0' && t[1] <= '9') t.erase(0, 1);
    int v = 0;
    if (!TryStrToInt(t, v)) return false;
    out = v;
    return true;
}

// A number with "," or "." as its decimal sign, within the range of a double.
bool ParseFloat(std::string_view text, double& out) {
    long double v = 0;
    // A value beyond the greatest double is rejected here instead of turning infinite in the cast
    // below.
    if (!TryStrToFloat(NormalizeSeparators(text, '.'), '.', v) ||
        std::fabs(v) > static_cast<long double>(std::numeric_limits<double>::max()))
        return false;
    out = static_cast<double>(v);
    return true;
}

} // namespace memdata

// ---- Dates ----

bool TryEncodeDate(int year, int month, int day, double& result) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    result = static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixDay);
    return true;
}

double EncodeDate(int year, int month, int day) {
    double v = 0;
    if (!TryEncodeDate(year, month, day, v)) {
        const std::string text =
            std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
        throw EConvertError("'" + text + Ru("' не является правильной датой"), text);
    }
    return v;
}

void DecodeDate(double dateTime, int& year, int& month, int& day) {
    CheckDateTime(dateTime);
    CivilFromDays(static_cast<long long>(std::trunc(dateTime)) - kUnixDay, year, month, day);
}

int TimeOfDayMs(double dateTime) {
    long long day = 0;
    int ms = 0;
    SplitDateTime(dateTime, day, ms);
    return ms;
}

std::string DateToStr(double date) {
    CheckDateTime(date);
    // Truncates, unlike DateTimeToStr, which moves a value that rounds up to midnight to the next
    // day.
    return DayText(static_cast<long long>(std::trunc(date)));
}

std::string TimeToStr(double time) {
    return MsText(TimeOfDayMs(time));
}

std::string DateTimeToStr(double dateTime) {
    long long day = 0;
    int ms = 0;
    SplitDateTime(dateTime, day, ms);
    // The time is left out when it is under one second: 25569.000004 (about 346 ms) prints as
    // 01.01.1970, and 25569.5 as 01.01.1970 12:00:00.
    return ms / 1000 == 0 ? DayText(day) : DayText(day) + " " + MsText(ms);
}

} // namespace zc
