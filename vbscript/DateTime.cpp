// Dates as VB holds them: days since 30 December 1899, the time as the fraction.
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"

#include <cmath>
#include <cstdlib>

namespace vb {
namespace {

// Counts the days from 1 January 1970, negative before it. The year is made to begin in March,
// which puts the leap day at its very end where it shifts no other month. Years are grouped into
// eras of 400, since the Gregorian calendar repeats every 146097 days.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    // Division truncates toward zero, so negative years are lowered first to round down: year -1
    // falls in era -1 as yearOfEra 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61 and
    // 92 for March to June. Adding -3 to the unsigned month wraps around to the right value.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil, with the same eras and the same year beginning in March.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Leap days are taken out before dividing by 365. Day 1460 of an era is a 29 February: 1460 /
    // 365 would give year 4, but 1459 / 365 gives 3, the year it closes.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February are the last months of the shifted year, so they belong to the next
    // calendar year.
    year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

// This is -25569; subtracting it turns days since 1970 into VB day numbers, and adding it goes
// back.
const std::int64_t kEpoch = DaysFromCivil(1899, 12, 30);

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string TwoDigits(int value)
{
    return Ascii((value < 10 ? "0" : "") + std::to_string(value));
}

} // namespace

bool DateSerial(int year, int month, int day, double& date)
{
    // Month and day may run over, as DateSerial allows.
    std::int64_t y = year;
    std::int64_t m = month - 1;
    // Rounds down for negative months too: month 0 gives m = -1, which takes one year off and
    // leaves m = 11, December of the year before.
    y += m >= 0 ? m / 12 : -((11 - m) / 12);
    m = ((m % 12) + 12) % 12;
    // The day is added to the first of the month as a plain offset, so day 0 is the last day of
    // the previous month.
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(m + 1), 1) + (day - 1) - kEpoch;
    if (days < -657434 || days > 2958465)
        return false;
    date = static_cast<double>(days);
    return true;
}

// The time is the size of the fraction, counted forward from midnight even for negative dates:
// -1.25 is 29 December 1899 at 6:00, not a quarter day before it.
void DateParts(double date, int& year, int& month, int& day, int& hour, int& minute, int& second)
{
    const double whole = std::trunc(date);
    double fraction = std::fabs(date - whole);
    auto seconds = static_cast<std::int64_t>(std::llround(fraction * 86400.0));
    std::int64_t days = static_cast<std::int64_t>(whole);
    // Rounding to whole seconds can reach a full day: 1.999999 gives 86400 seconds and becomes day
    // 2 at midnight, since hour 24 must not come out.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += date < 0 ? -1 : 1;
    }
    CivilFromDays(days + kEpoch, year, month, day);
    hour = static_cast<int>(seconds / 3600);
    minute = static_cast<int>(seconds / 60 % 60);
    second = static_cast<int>(seconds % 60);
}

std::u16string DateToText(double date)
{
    int year, month, day, hour, minute, second;
    DateParts(date, year, month, day, hour, minute, second);
    const bool hasTime = hour != 0 || minute != 0 || second != 0;
    // Day 0 with a time is written as the time alone, so 0.5 gives "12:00:00 PM"; 0 itself has no
    // time and is written as 12/30/1899.
    const bool hasDate = std::trunc(date) != 0.0 || !hasTime;
    std::u16string text;
    if (hasDate)
        text = Ascii(std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year));
    if (hasTime) {
        if (!text.empty())
            text += u' ';
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        text += Ascii(std::to_string(hour12)) + u":" + TwoDigits(minute) + u":" + TwoDigits(second)
              + (hour < 12 ? u" AM" : u" PM");
    }
    return text;
}

bool ParseDate(std::u16string_view text, double& date)
{
    // Splits the text into numbers, separators and an AM/PM marker.
    std::vector<int> dateNumbers;
    std::vector<int> timeNumbers;
    int pm = -1;
    int monthName = -1;
    bool sawYearFirst = false;
    std::size_t i = 0;
    bool inTime = false;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u' ' || c == u'\t') {
            ++i;
            continue;
        }
        if (c >= u'0' && c <= u'9') {
            std::size_t start = i;
            int number = 0;
            // At most six digits are read, which keeps the number well inside an int; a seventh
            // rejects the text.
            while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - start < 6)
                number = number * 10 + (text[i++] - u'0');
            if (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
                return false;
            const bool followedByColon = i < text.size() && text[i] == u':';
            // A colon after a number starts the time, and the numbers that follow belong to it as
            // well, so the last part of 10:30:15 needs no colon of its own.
            if (followedByColon || inTime) {
                inTime = true;
                timeNumbers.push_back(number);
            } else {
                if (dateNumbers.empty() && i - start == 4)
                    sawYearFirst = true;
                dateNumbers.push_back(number);
            }
            if (i < text.size() && (text[i] == u':' || text[i] == u'/' || text[i] == u'-' || text[i] == u'.'))
                ++i;
            continue;
        }
        if (c == u',') {
            ++i;
            continue;
        }
        if (monthName < 0 && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            // A month's name or its first three letters (1 Jan 2000, January 5, 2001).
            std::size_t end = i;
            while (end < text.size() && ((text[end] >= u'a' && text[end] <= u'z') || (text[end] >= u'A' && text[end] <= u'Z')))
                ++end;
            // No month's name is longer than "september": a longer word is not folded at all.
            const std::u16string word = end - i <= 9 ? FoldCase(text.substr(i, end - i)) : std::u16string();
            static const char16_t* const months[] = {u"january", u"february", u"march", u"april", u"may", u"june",
                                                     u"july", u"august", u"september", u"october", u"november", u"december"};
            // Three letters are enough to tell the months apart, so at most one matches. Shorter
            // words are left for the AM/PM test below.
            for (int m = 0; m < 12 && word.size() >= 3; ++m) {
                if (std::u16string_view(months[m]).substr(0, word.size()) == word)
                    monthName = m + 1;
            }
            if (monthName > 0) {
                i = end;
                if (i < text.size() && (text[i] == u'/' || text[i] == u'-' || text[i] == u'.'))
                    ++i;
                continue;
            }
        }
        const std::u16string rest = FoldCase(text.substr(i, 2));
        if (rest == u"am" || rest == u"pm") {
            pm = rest == u"pm" ? 1 : 0;
            i += 2;
            // The marker closes the time, so in "10:30 AM 1/2/2000" the later numbers count as the
            // date again.
            inTime = false;
            continue;
        }
        return false;
    }
    if (dateNumbers.empty() && timeNumbers.empty())
        return false;
    // A single number is not a date; ToDate relies on this to read it as a day count.
    if (dateNumbers.size() == 1 && timeNumbers.empty() && monthName < 0)
        return false;
    double result = 0.0;
    if (!dateNumbers.empty()) {
        int year, month, day;
        if (monthName > 0) {
            if (dateNumbers.size() > 2)
                return false;
            month = monthName;
            // "1 Jan 2000" has the day first, "2000 Jan 5" the year first. A single number is the
            // day, in the fixed year 2000.
            day = sawYearFirst && dateNumbers.size() == 2 ? dateNumbers[1] : dateNumbers[0];
            year = dateNumbers.size() == 1 ? 2000 : sawYearFirst ? dateNumbers[0] : dateNumbers[1];
        } else if (dateNumbers.size() == 3) {
            if (sawYearFirst) {
                year = dateNumbers[0]; month = dateNumbers[1]; day = dateNumbers[2];
            } else {
                month = dateNumbers[0]; day = dateNumbers[1]; year = dateNumbers[2];
            }
        } else if (dateNumbers.size() == 2) {
            month = dateNumbers[0]; day = dateNumbers[1];
            year = 2000;   // the current year is the host's to give; a fixed year keeps results stable
        } else {
            return false;
        }
        // Two-digit years run from 1930 to 2029: 29 becomes 2029 and 30 becomes 1930.
        if (year < 100)
            year += year < 30 ? 2000 : 1900;
        if (month < 1 || month > 12 || day < 1 || day > 31 || year > 9999)
            return false;
        if (!DateSerial(year, month, day, result))
            return false;
        // DateSerial lets days run over, so 31 April comes back as 1 May; the changed day shows
        // that the date does not exist.
        int checkYear, checkMonth, checkDay, h, m, s;
        DateParts(result, checkYear, checkMonth, checkDay, h, m, s);
        if (checkDay != day)
            return false;
    }
    if (!timeNumbers.empty() || pm >= 0) {
        if (timeNumbers.empty() || timeNumbers.size() > 3)
            return false;
        int hour = timeNumbers[0];
        const int minute = timeNumbers.size() > 1 ? timeNumbers[1] : 0;
        const int second = timeNumbers.size() > 2 ? timeNumbers[2] : 0;
        if (pm >= 0) {
            if (hour < 1 || hour > 12)
                return false;
            // 12 AM is hour 0 and 12 PM is hour 12, hence the remainder before adding.
            hour = hour % 12 + (pm == 1 ? 12 : 0);
        }
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
        // On dates before day 0 the time is subtracted, the form DateParts reads: day -1 at 6:00
        // is -1.25.
        result = result < 0 ? result - time : result + time;
    }
    // Written only on success, so a failed parse leaves the caller's value alone.
    date = result;
    return true;
}

} // namespace vb
