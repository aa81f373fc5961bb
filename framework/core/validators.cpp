/*
 * Checks and formats Brazilian document numbers, postal codes, e-mail addresses, cheque lines and
 * GTIN codes. The public functions test the length or clean the text, then hand it to the helpers
 * in the unnamed namespaces, where most check digits come down to a weighted sum followed by a
 * modulus 11 step. State registrations go through a table that maps a state to its rule. Bad
 * characters are reported in different ways: the CPF, CNPJ and GTIN checks throw ConversionError,
 * the registration rules answer false, and FormataCEP, ValidaEmail and ValidaCMC7 show a message.
 * Nothing is kept between calls except constant tables and strings.
 */
#include "framework/core/validators.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>

namespace tarvo {

namespace {

bool isAsciiDigit(QChar c)
{
    // Compares with the ASCII range because QChar::isDigit() also accepts digits of other scripts,
    // whose code minus '0' is not 0 to 9.
    return c >= u'0' && c <= u'9';
}

bool allAsciiDigits(const QString &text)
{
    // Empty text passes, so a caller that must refuse it tests the length or emptiness itself.
    return std::all_of(text.cbegin(), text.cend(), isAsciiDigit);
}

ConversionError notANumber(const QString &text)
{
    // Only builds the exception; the caller throws it.
    return ConversionError(QStringLiteral("'%1' não é um número válido").arg(text));
}

int digitAt(const QString &text, qsizetype index)
{
    // The index must lie inside the text; the CPF and CNPJ callers make sure of it by testing for
    // 11 or 14 characters first.
    const QChar c = text.at(index);
    if (!isAsciiDigit(c))
        throw notANumber(QString(c));
    return c.unicode() - u'0';
}

// Sum of values[i] × weights[i] over the weights given.
int weightedSum(const QList<int> &values, std::initializer_list<int> weights)
{
    // The number of weights decides how many values count, so a list may still hold its check
    // digits at the end and they stay out of the sum. A list shorter than the weights would be
    // read past its end.
    int sum = 0;
    qsizetype i = 0;
    for (int weight : weights)
        sum += values.at(i++) * weight;
    return sum;
}

// Remainder 0 or 1 gives 0, any other r gives 11 - r. Same as (sum × 10) mod 11 with 10 → 0.
int mod11Digit(int sum)
{
    // For example, sum 162 leaves 8 and gives 3, while sum 100 leaves 1 and gives 0.
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// --- CPF and CNPJ -------------------------------------------------------------------------

// Only a-z become capitals: QString::toUpper() turns "ß" into "SS" and would shift the digits.
QString asciiUpper(const QString &text)
{
    QString upper = text;
    // Each character is replaced in place, so length and positions stay those of the original
    // text; cnpjDigitsMatch relies on this when it names a bad character.
    for (QChar &c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return upper;
}

// A number of one repeated character passes its check digits but is never issued.
bool oneRepeatedCharacter(const QString &text)
{
    // For example, 11111111111 has a first CPF sum of 54, remainder 10 and digit 1, and a second
    // sum of 65, again digit 1, so only this test turns it down.
    return std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return c == text.front(); });
}

// Expects exactly 11 characters and throws ConversionError on a non-digit instead of returning
// false. Traced for 11144477735: the first sum is 162, remainder 8, digit 3; with that 3 appended
// the second sum is 204, remainder 6, digit 5.
bool cpfDigitsMatch(const QString &number)
{
    QList<int> d;
    for (qsizetype i = 0; i < 11; ++i)
        d.append(digitAt(number, i));
    const int dv1 = mod11Digit(weightedSum(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The second digit is computed over the calculated first digit, not the given one; if the two
    // differ, the comparison below fails anyway.
    QList<int> withDv1 = d.mid(0, 9);
    withDv1.append(dv1);
    const int dv2 = mod11Digit(weightedSum(withDv1, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == d.at(9) && dv2 == d.at(10) && !oneRepeatedCharacter(number);
}

// Expects exactly 14 characters. Traced for 11222333000181: the first sum is 102, remainder 3,
// digit 8; with the 8 appended the second sum is 120, remainder 10, digit 1.
bool cnpjDigitsMatch(const QString &number)
{
    // CNPJ alfanumérico: from July 2026 new CNPJs may carry letters A-Z in the twelve base
    // positions; each character weighs its ASCII code minus 48 (digits keep their value), the
    // two check digits stay numeric.
    const QString upper = asciiUpper(number);
    // Subtracting '0' from a letter gives its weight value directly: A is 65 - 48 = 17 and Z is
    // 42.
    QList<int> d;
    for (qsizetype i = 0; i < 12; ++i) {
        const QChar c = upper.at(i);
        if (isAsciiDigit(c) || (c >= u'A' && c <= u'Z'))
            d.append(c.unicode() - u'0');
        else
            throw notANumber(QString(number.at(i)));
    }
    // A letter in either check position throws here, before any sum is made.
    const int given1 = digitAt(upper, 12);
    const int given2 = digitAt(upper, 13);
    const int dv1 = mod11Digit(weightedSum(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d.append(dv1);
    const int dv2 = mod11Digit(weightedSum(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == given1 && dv2 == given2 && !oneRepeatedCharacter(upper);
}

// --- State registration (IE) ----------------------------------------------------------------

// The digits of an IE that must be all digits and exactly `length` long.
std::optional<QList<int>> exactDigits(const QString &ie, qsizetype length)
{
    // Returning nullopt instead of throwing lets the state rules answer false for text of the
    // wrong length or with other characters. They must test the result before using it.
    if (ie.size() != length || !allAsciiDigits(ie))
        return std::nullopt;
    QList<int> d;
    d.reserve(length);
    for (QChar c : ie)
        d.append(c.unicode() - u'0');
    return d;
}

int leadingNumber(const QList<int> &d, qsizetype count)
{
    // Leading zeros vanish in the number: the first eight digits of 030123459 give 3012345. The
    // callers ask for at most eight digits, which fit an int.
    int n = 0;
    for (qsizetype i = 0; i < count; ++i)
        n = n * 10 + d.at(i);
    return n;
}

// Nine digits, the last one the mod 11 digit of d1-d8 weighted 9..2.
bool nineDigitsMod11(const QString &ie)
{
    // For example, 120000385 has the sum 9 + 16 + 9 + 16 = 50, remainder 6, digit 5.
    const auto d = exactDigits(ie, 9);
    return d && mod11Digit(weightedSum(*d, {9, 8, 7, 6, 5, 4, 3, 2})) == d->at(8);
}

// (sum × 10) mod 11 with 10 → 0, the "times ten" form some states publish.
int timesTenDigit(int sum)
{
    // Gives the same digit as mod11Digit: sum 50 makes 500, whose remainder is 5, and 11 - 50 % 11
    // is 5 too.
    const int digit = (sum * 10) % 11;
    return digit == 10 ? 0 : digit;
}

// Thirteen digits, two check digits. AC numbers begin with 01, DF numbers with 07 or 08.
bool thirteenDigitsTwoChecks(const QString &ie)
{
    // Eleven weights stop before the first check digit; the twelve of the second sum take it in.
    // It has already been found right by then, because the && stops at the first mismatch.
    const auto d = exactDigits(ie, 13);
    return d && mod11Digit(weightedSum(*d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d->at(11) &&
           mod11Digit(weightedSum(*d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d->at(12);
}

bool ieAC(const QString &ie)
{
    return ie.startsWith(QLatin1String("01")) && thirteenDigitsTwoChecks(ie);
}

bool ieDF(const QString &ie)
{
    return (ie.startsWith(QLatin1String("07")) || ie.startsWith(QLatin1String("08"))) &&
           thirteenDigitsTwoChecks(ie);
}

bool ieAL(const QString &ie)
{
    // Testing d first guarantees nine characters, so reading the third one below stays inside the
    // text.
    const auto d = exactDigits(ie, 9);
    // The third digit is the kind of company: 0 normal, 3 rural producer, 5 substitute,
    // 7 itinerant micro-company, 8 micro-company.
    return d && ie.startsWith(QLatin1String("24")) && QStringView(u"03578").contains(ie.at(2)) &&
           timesTenDigit(weightedSum(*d, {9, 8, 7, 6, 5, 4, 3, 2})) == d->at(8);
}

bool ieAP(const QString &ie)
{
    const auto d = exactDigits(ie, 9);
    if (!d || !ie.startsWith(QLatin1String("03")))
        return false;
    const int n = leadingNumber(*d, 8);
    // Numbers outside both ranges below keep p and fallback at 0, which leaves the plain modulus
    // 11 rule.
    int p = 0;
    int fallback = 0;
    if (n >= 3000001 && n <= 3017000) {
        p = 5;
    } else if (n >= 3017001 && n <= 3019022) {
        p = 9;
        fallback = 1;
    }
    // For example, 030123459 has n = 3012345, so p is 5; the sum 74 becomes 79, remainder 2, and
    // the digit is 9.
    const int r = (p + weightedSum(*d, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
    // The remainder is 0 to 10, so this is 1 to 11, and only 10 and 11 need replacing by a single
    // digit.
    int digit = 11 - r;
    if (digit == 10)
        digit = 0;
    else if (digit == 11)
        digit = fallback;
    return digit == d->at(8);
}

bool ieAM(const QString &ie)
{
    const auto d = exactDigits(ie, 9);
    if (!d)
        return false;
    // This is where the rule departs from nineDigitsMod11: 000000000 has sum 0, which mod11Digit
    // would turn into a matching 0. Larger sums with remainder 0 or 1 still give 0.
    const int sum = weightedSum(*d, {9, 8, 7, 6, 5, 4, 3, 2});
    // Sums 0 and 1 give 11 and 10, which no digit matches.
    const int digit = sum < 11 ? 11 - sum : mod11Digit(sum);
    return digit == d->at(8);
}

// Eight digits (the older numbers) or nine; the last two are check digits, the last one
// computed first and weighed into the one before it. The first digit (eight) or the second
// (nine) chooses modulus 10 (0-5 and 8) or 11 (6, 7 and 9).
bool ieBA(const QString &ie)
{
    // Traced for 12345663: the 1 chooses modulus 10; weights 7 to 2 give 77, so the last digit is
    // 3; weights 8 to 3 give 98, plus 3 × 2 is 104, so the digit before it is 6.
    const qsizetype size = ie.size();
    if (size != 8 && size != 9)
        return false;
    const auto d = exactDigits(ie, size);
    if (!d)
        return false;
    const int chooser = d->at(size == 8 ? 0 : 1);
    const int modulus = (chooser <= 5 || chooser == 8) ? 10 : 11;
    // Under modulus 10 only remainder 0 gives 0 and remainder 1 gives 9; under modulus 11 both
    // give 0.
    const auto checkDigit = [modulus](int sum) {
        const int r = sum % modulus;
        if (modulus == 10)
            return r == 0 ? 0 : 10 - r;
        return r < 2 ? 0 : 11 - r;
    };
    // The weights follow from the length: six base digits are weighted 7 to 2 in the first pass
    // and 8 to 3 in the second, seven are weighted 8 to 2 and 9 to 3. Weight 2 of the second pass
    // is left for the last check digit.
    const qsizetype base = size - 2;
    int sum = 0;
    for (qsizetype i = 0; i < base; ++i)
        sum += d->at(i) * int(base + 1 - i);
    const int last = checkDigit(sum);
    sum = 0;
    for (qsizetype i = 0; i < base; ++i)
        sum += d->at(i) * int(base + 2 - i);
    const int first = checkDigit(sum + last * 2);
    return first == d->at(base) && last == d->at(base + 1);
}

bool ieCE(const QString &ie)
{
    return nineDigitsMod11(ie);
}

bool ieGO(const QString &ie)
{
    const auto d = exactDigits(ie, 9);
    if (!d)
        return false;
    // The nine digits are confirmed above, so the conversion of these two characters cannot fail.
    const QString prefix = ie.left(2);
    // 10, 11 and 20 to 29; 15 is the older numbers'.
    const int kind = prefix.toInt();
    if (kind != 10 && kind != 11 && kind != 15 && (kind < 20 || kind > 29))
        return false;
    const int n = leadingNumber(*d, 8);
    // This number's sum is 111, remainder 1, and it lies outside the range below, so the general
    // rule would accept only 0; here 1 passes as well.
    if (n == 11094402 && d->at(8) <= 1)
        return true;
    const int r = weightedSum(*d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    int digit;
    if (r == 0)
        digit = 0;
    else if (r == 1)
        digit = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    else
        digit = 11 - r;
    return digit == d->at(8);
}

bool ieMG(const QString &ie)
{
    // A number with this prefix is accepted whatever follows it, so the test has to come before
    // the one for thirteen digits.
    if (ie.startsWith(QLatin1String("PR")))
        return true;
    const auto d = exactDigits(ie, 13);
    if (!d)
        return false;
    // First check digit: a 0 goes in after the municipality code, then the 12 digits are
    // weighted 1, 2, 1, 2... and the digits of each product added.
    QList<int> spread = d->mid(0, 3);
    // The added 0 shifts the later digits by one place and so changes which of them are doubled.
    // For 0623079040081 the list is 0 6 2 0 3 0 7 9 0 4 0 0, the digit sum is 32, and the first
    // check digit is 8.
    spread.append(0);
    spread.append(d->mid(3, 8));
    int sum = 0;
    for (qsizetype i = 0; i < spread.size(); ++i) {
        // A product is at most 18, so its tens and units are all the digits there are to add.
        const int product = spread.at(i) * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    // The outer % 10 turns the 10 of an exact multiple into 0.
    const int d12 = (10 - sum % 10) % 10;
    // The last weight falls on the given first check digit. For 0623079040081 the sum is 219,
    // remainder 10, digit 1.
    const int d13 = mod11Digit(weightedSum(*d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d12 == d->at(11) && d13 == d->at(12);
}

bool ieMT(const QString &ie)
{
    // Length and digits are tested on the text as given, because the padding below would hide a
    // number that is too short. The zeros add nothing to the sum but move the other digits under
    // their right weights.
    if (ie.size() < 9 || ie.size() > 11 || !allAsciiDigits(ie))
        return false;
    // Shorter numbers are read with the zeros they leave out in front.
    const auto d = exactDigits(ie.rightJustified(11, u'0'), 11);
    return mod11Digit(weightedSum(*d, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d->at(10);
}

bool ieMA(const QString &ie)
{
    return ie.startsWith(QLatin1String("12")) && nineDigitsMod11(ie);
}

bool ieMS(const QString &ie)
{
    return ie.startsWith(QLatin1String("28")) && nineDigitsMod11(ie);
}

bool iePA(const QString &ie)
{
    return ie.startsWith(QLatin1String("15")) && nineDigitsMod11(ie);
}

bool iePR(const QString &ie)
{
    // Traced for 1234567850: the first sum is 138, remainder 6, digit 5; the second, which
    // includes that 5, is 166, remainder 1, digit 0.
    const auto d = exactDigits(ie, 10);
    return d && mod11Digit(weightedSum(*d, {3, 2, 7, 6, 5, 4, 3, 2})) == d->at(8) &&
           mod11Digit(weightedSum(*d, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == d->at(9);
}

bool iePE(const QString &ie)
{
    // The length alone picks the layout: a fourteen-character number that fails here is not tried
    // as the nine-digit kind. In the newer layout 032141840 gives 73, digit 4, then 100, digit 0.
    if (ie.size() == 14) {
        // The older layout: thirteen digits and one check digit, 10 and 11 read as 0 and 1.
        const auto old = exactDigits(ie, 14);
        return old && (11 - weightedSum(*old, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11) % 10 ==
                          old->at(13);
    }
    const auto d = exactDigits(ie, 9);
    return d && mod11Digit(weightedSum(*d, {8, 7, 6, 5, 4, 3, 2})) == d->at(7) &&
           mod11Digit(weightedSum(*d, {9, 8, 7, 6, 5, 4, 3, 2})) == d->at(8);
}

bool ieRJ(const QString &ie)
{
    // The weights run 2 to 7 from the right and start again at 2 for the first digit. For 99999993
    // the sum is 261, remainder 8, digit 3.
    const auto d = exactDigits(ie, 8);
    return d && mod11Digit(weightedSum(*d, {2, 7, 6, 5, 4, 3, 2})) == d->at(7);
}

// Nine or ten digits beginning with 20.
bool ieRN(const QString &ie)
{
    if (!ie.startsWith(QLatin1String("20")))
        return false;
    // The ten-digit form only adds a weight of 10 in front. In the nine-digit form 200400401 has
    // sum 54, and 540 leaves 1.
    if (ie.size() == 10) {
        const auto d = exactDigits(ie, 10);
        return d && timesTenDigit(weightedSum(*d, {10, 9, 8, 7, 6, 5, 4, 3, 2})) == d->at(9);
    }
    const auto d = exactDigits(ie, 9);
    return d && timesTenDigit(weightedSum(*d, {9, 8, 7, 6, 5, 4, 3, 2})) == d->at(8);
}

bool ieRS(const QString &ie)
{
    const auto d = exactDigits(ie, 10);
    if (!d)
        return false;
    // The first three digits must be 001 to 467, and they are weighed into the sum as well. For
    // 2243658792 the sum is 207, remainder 9, digit 2.
    const int municipality = leadingNumber(*d, 3);
    return municipality >= 1 && municipality <= 467 &&
           mod11Digit(weightedSum(*d, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == d->at(9);
}

// 11 - (sum mod 11), 10 and 11 read as 0 and 1.
int roDigit(int sum)
{
    // Not interchangeable with mod11Digit: remainder 0 gives 11 and so 1 here, where mod11Digit
    // gives 0.
    return (11 - sum % 11) % 10;
}

bool ieRO(const QString &ie)
{
    // Punctuation is left out; the older nine digits are a municipality, five digits and the
    // check digit, the newer fourteen thirteen digits and the check digit.
    QString digits;
    for (QChar c : ie) {
        if (c != u'.' && c != u'-' && c != u'/')
            digits.append(c);
    }
    // The three municipality digits are skipped in the older sum: 101625213 weighs only 6 2 5 2 1,
    // giving 74, remainder 8, digit 3. Nine characters that are not all digits fall through and
    // fail the fourteen-digit test.
    if (const auto old = digits.size() == 9 ? exactDigits(digits, 9) : std::nullopt)
        return roDigit(weightedSum(old->mid(3), {6, 5, 4, 3, 2})) == old->at(8);
    const auto d = exactDigits(digits, 14);
    return d && roDigit(weightedSum(*d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d->at(13);
}

// Nine digits, or the older eleven whose third and fourth digits (01, 02, 03 or 99, the kind
// of company) stay out of the sum.
bool ieTO(const QString &ie)
{
    if (ie.size() != 11)
        return nineDigitsMod11(ie);
    const auto d = exactDigits(ie, 11);
    if (!d)
        return false;
    const QStringView kind = QStringView(ie).mid(2, 2);
    if (kind != u"01" && kind != u"02" && kind != u"03" && kind != u"99")
        return false;
    // For 29010227836 the kind 01 is dropped and 2 9 0 2 2 7 8 3 is weighed: sum 170, remainder 5,
    // digit 6.
    QList<int> counted = d->mid(0, 2);
    counted.append(d->mid(4, 6));
    return mod11Digit(weightedSum(counted, {9, 8, 7, 6, 5, 4, 3, 2})) == d->at(10);
}

bool ieRR(const QString &ie)
{
    // The remainder itself is the check digit, here modulus 9, so a number ending in 9 never
    // passes. For 240066281 the sum is 154, remainder 1.
    const auto d = exactDigits(ie, 9);
    return d && ie.startsWith(QLatin1String("24")) &&
           weightedSum(*d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == d->at(8);
}

// SP keeps only the last digit of the remainder (10 → 0).
int spDigit(int sum)
{
    // The remainder is used directly, not subtracted from 11 as in mod11Digit.
    return sum % 11 % 10;
}

bool ieSP(const QString &ie)
{
    // The letter is compared as a capital; ValidaInscricaoEstadual has already raised the text.
    // The three digits after the producer's check digit must be digits but enter no sum.
    if (ie.startsWith(u'P')) {
        // Rural producer: P, eight digits, the check digit and three more digits.
        const auto e = exactDigits(ie.mid(1), 12);
        return e && spDigit(weightedSum(*e, {1, 3, 4, 5, 6, 7, 8, 10})) == e->at(8);
    }
    // The check digits stand ninth and twelfth, and the second sum covers the first eleven digits.
    // For 110042490114 the sums are 164, remainder 10, digit 0, and 125, remainder 4.
    const auto d = exactDigits(ie, 12);
    return d && spDigit(weightedSum(*d, {1, 3, 4, 5, 6, 7, 8, 10})) == d->at(8) &&
           spDigit(weightedSum(*d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == d->at(11);
}

using IeRule = bool (*)(const QString &);

// Matches the two capitals exactly and returns a null pointer for anything else, which the caller
// must test. EX, which ValidaUF accepts, has no rule here.
IeRule ieRuleFor(const QString &uf)
{
    struct Entry {
        const char16_t *uf;
        IeRule rule;
    };
    // States that need only the plain nine-digit check point straight to nineDigitsMod11.
    static const Entry rules[] = {
        {u"AC", ieAC},
        {u"AL", ieAL},
        {u"AP", ieAP},
        {u"AM", ieAM},
        {u"BA", ieBA},
        {u"CE", ieCE},
        {u"DF", ieDF},
        {u"ES", nineDigitsMod11},
        {u"GO", ieGO},
        {u"MA", ieMA},
        {u"MG", ieMG},
        {u"MT", ieMT},
        {u"MS", ieMS},
        {u"PA", iePA},
        {u"PB", nineDigitsMod11},
        {u"PR", iePR},
        {u"PE", iePE},
        {u"PI", nineDigitsMod11},
        {u"RJ", ieRJ},
        {u"RN", ieRN},
        {u"RS", ieRS},
        {u"RO", ieRO},
        {u"RR", ieRR},
        {u"SC", nineDigitsMod11},
        {u"SP", ieSP},
        {u"SE", nineDigitsMod11},
        {u"TO", ieTO},
    };
    for (const Entry &entry : rules) {
        if (uf == QStringView(entry.uf))
            return entry.rule;
    }
    return nullptr;
}

bool isSpaceOrControl(QChar c)
{
    // QString::trimmed() removes white space only; this also catches control characters such as a
    // NUL at the end of a field.
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString trimSpacesAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The begin and end bounds keep text made only of such characters from being read past its
    // ends; it comes out empty.
    while (begin < end && isSpaceOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// --- E-mail ---------------------------------------------------------------------------------

const QString &forbiddenEmailCharacters()
{
    // The space is in the list, so one inside or after an address is refused; ValidaEmail drops
    // only those in front.
    static const QString characters = QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ"
                                                     "¨' \"*~^;:/\\|#$%&§!?()[]{}<>˜ˆ`´ªº+¹²³"
                                                     // a line break would end a mail header
                                                     "\r\n");
    return characters;
}

} // namespace

// Returns the message for the first rule broken, or an empty string for an accepted address. The
// order matters, since the later steps rely on there being exactly one @.
QString MotivoEmailInvalido(const QString &address)
{
    if (address.size() <= 4)
        return QStringLiteral("Tamanho do e-mail inválido!");
    const QString &forbidden = forbiddenEmailCharacters();
    if (std::any_of(address.cbegin(), address.cend(),
                    [&forbidden](QChar c) { return forbidden.contains(c); }))
        return QStringLiteral("E-mail inválido! Não é permitido possuir caracter especial!");
    if (address.startsWith(u'@') || address.startsWith(u'.'))
        return QStringLiteral(
            "E-mail inválido! O primeiro caracter não pode ser arroba (@) ou ponto (.)");
    if (address.count(u'@') != 1)
        return QStringLiteral("E-mail inválido! É necessário possuir apenas um arroba (@)");
    if (address.endsWith(u'.'))
        return QStringLiteral("E-mail inválido! O último caracter não pode ser ponto (.)");
    const qsizetype at = address.indexOf(u'@');
    if (address.indexOf(u'.', at + 1) < 0)
        return QStringLiteral(
            "E-mail inválido! É necessário no mínimo um ponto (.) após o arroba (@)");
    // A dot was found after the @, so the character read here exists.
    if (address.at(at + 1) == u'.')
        return QStringLiteral(
            "E-mail inválido! O ponto (.) e o arroba (@) não podem estar juntos!");
    return QString();
}

namespace {

QString leftTrimmedSpaces(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin) == u' ')
        ++begin;
    return text.mid(begin);
}

} // namespace

// Answers F for a valid CPF, J for a valid CNPJ and a single space otherwise. The number must come
// without punctuation: a CPF with its mask has 14 characters, is read as a CNPJ and throws
// ConversionError at its first dot.
QString ValidaCPFCNPJ(const QString &number)
{
    if (number.size() == 11)
        return cpfDigitsMatch(number) ? QStringLiteral("F") : QStringLiteral(" ");
    if (number.size() == 14)
        return cnpjDigitsMatch(number) ? QStringLiteral("J") : QStringLiteral(" ");
    return QStringLiteral(" ");
}

// Goes by length alone and checks neither the characters nor the check digits.
QString FormataCPFCNPJ(const QString &number)
{
    if (number.size() == 11) {
        return number.left(3) + u'.' + number.mid(3, 3) + u'.' + number.mid(6, 3) + u'-' +
               number.mid(9, 2);
    }
    if (number.size() == 14) {
        const QString upper = asciiUpper(number); // alphanumeric CNPJs are shown in capitals
        return upper.left(2) + u'.' + upper.mid(2, 3) + u'.' + upper.mid(5, 3) + u'/' +
               upper.mid(8, 4) + u'-' + upper.mid(12, 2);
    }
    // Eighteen spaces are as wide as a masked CNPJ.
    return QString(18, u' ');
}

// Masks a number that has the right shape and otherwise returns the trimmed text as typed. Check
// digits are not verified, and small letters keep a CNPJ from being masked.
QString MascaraCPFCNPJ(const QString &number)
{
    const QString texto = number.trimmed();
    QString bare;
    for (QChar c : texto)
        if (c != u'.' && c != u'-' && c != u'/' && c != u' ')
            bare.append(c);
    if (bare.size() == 11 && allAsciiDigits(bare))
        return FormataCPFCNPJ(bare);
    // The CNPJ's base may carry capital letters; its check digits are digits.
    const auto baseCharacter = [](QChar c) { return isAsciiDigit(c) || (c >= u'A' && c <= u'Z'); };
    // The size test comes first so that the first twelve characters are there to be read.
    if (bare.size() == 14 && std::all_of(bare.cbegin(), bare.cbegin() + 12, baseCharacter) &&
        allAsciiDigits(bare.mid(12)))
        return FormataCPFCNPJ(bare);
    return texto;
}

QString MascaraCEP(const QString &text)
{
    // A character other than a digit, dot, hyphen or space gives the trimmed text back unchanged,
    // as does a count other than eight. So 01.310-100 becomes 01310-100.
    const QString texto = text.trimmed();
    QString digits;
    for (QChar c : texto) {
        if (isAsciiDigit(c))
            digits.append(c);
        else if (c != u'.' && c != u'-' && c != u' ')
            return texto;
    }
    return digits.size() == 8 ? digits.left(5) + u'-' + digits.mid(5) : texto;
}

bool TF_controlbd::cpf(const QString &number)
{
    // The wrong length gives false, but a non-digit among 11 characters throws ConversionError.
    return number.size() == 11 && cpfDigitsMatch(number);
}

bool TF_controlbd::cgc(const QString &number)
{
    return number.size() == 14 && cnpjDigitsMatch(number);
}

bool ValidaUF(const QString &uf)
{
    // The separator added to the searched text keeps a match from straddling two entries: C_ would
    // otherwise be found inside AC_AM.
    static const QString states =
        QStringLiteral("AC_AM_AP_PA_RO_RR_TO_AL_BA_CE_MA_PB_PE_PI_RN_SE_ES_MG_RJ_SP_PR_RS_SC_DF_"
                       "GO_MT_MS_EX_");
    return uf.size() == 2 && states.contains(uf.toUpper() + u'_');
}

QString FormataCEP(bool comPonto, const QString &text)
{
    // Unlike MascaraCEP, this drops every non-digit silently, so only the count of digits decides.
    // Anything but eight shows a message and returns an empty string.
    QString digits;
    for (QChar c : text) {
        if (isAsciiDigit(c))
            digits.append(c);
    }
    if (digits.size() != 8) {
        MensagemSistema(QStringLiteral("CEP inválido."), QStringLiteral("E"));
        return QString();
    }
    // For 01310100 this gives 01.310-100, and without the dot 01310-100.
    if (comPonto)
        return digits.left(2) + u'.' + digits.mid(2, 3) + u'-' + digits.mid(5);
    return digits.left(5) + u'-' + digits.mid(5);
}

bool ValidaEmail(const QString &addresses)
{
    // Empty parts are kept, so empty text or a trailing comma fails on the length rule. Checking
    // stops at the first bad address, so at most one message is shown.
    const QStringList parts = addresses.split(u',');
    for (const QString &part : parts) {
        const QString fault = MotivoEmailInvalido(leftTrimmedSpaces(part));
        if (!fault.isEmpty()) {
            MensagemSistema(fault, QStringLiteral("E"));
            return false;
        }
    }
    return true;
}

bool ValidaCMC7(const QString &line)
{
    // An empty line counts as valid and shows no message.
    if (line.isEmpty())
        return true;
    const QString information = QStringLiteral("I");
    if (line.trimmed().size() < 32) {
        MensagemSistema(QStringLiteral("CMC7 inconsistente !"), information);
        return false;
    }
    struct Block {
        qsizetype position; // 0-based
        qsizetype length;
        const char16_t *message;
    };
    // The characters at positions 0, 9 and 20 fall between the blocks and are not examined.
    static const Block blocks[] = {
        {1, 8, u"Primeiro bloco do CMC7 inconsistente !"},
        {10, 10, u"Segundo bloco do CMC7 inconsistente !"},
        {21, 12, u"Terceiro bloco do CMC7 inconsistente !"},
    };
    for (const Block &block : blocks) {
        const QString digits = line.mid(block.position, block.length);
        // allAsciiDigits accepts empty text, so an empty block is tested separately.
        if (digits.isEmpty() || !allAsciiDigits(digits)) {
            MensagemSistema(QString::fromUtf16(block.message), information);
            return false;
        }
    }
    return true;
}

void SeparaCMC7(const QString &line, QString &bank, QString &agency, QString &account,
                QString &accountDigit, QString &chequeNumber)
{
    // The outputs are cleared before the line is copied, so the line passed in must not be one of
    // them.
    bank.clear();
    agency.clear();
    account.clear();
    accountDigit.clear();
    chequeNumber.clear();
    QString rest = line;
    // Only the first marker is removed, and the positions below count from the text without it.
    // Nothing is validated: a field beyond the end of a short line comes out empty.
    const qsizetype marker = rest.indexOf(u'<');
    if (marker >= 0)
        rest.remove(marker, 1);
    bank = rest.mid(0, 3).trimmed();
    agency = rest.mid(3, 4).trimmed();
    chequeNumber = rest.mid(12, 6).trimmed();
    account = rest.mid(24, 6).trimmed();
    accountDigit = rest.mid(30, 1).trimmed();
}

// Takes the code without its check digit. Weights 3 and 1 alternate from the right, so padding
// zeros on the left add nothing. For 123456789012 the sum is 92, and the digit is 8.
QString DigitoGTIN(const QString &code)
{
    if (code.isEmpty() || !allAsciiDigits(code))
        throw notANumber(code);
    // Padding to 13 lets one rule serve GTIN-8, -12, -13 and -14.
    const QString padded = code.rightJustified(13, u'0');
    int sum = 0;
    int weight = 3;
    for (qsizetype i = padded.size() - 1; i >= 0; --i) {
        sum += (padded.at(i).unicode() - u'0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return QString::number((10 - sum % 10) % 10);
}

bool ValidaGTIN(const QString &code)
{
    // chopped(1) needs at least one character. A single one leaves an empty code, for which
    // DigitoGTIN throws.
    if (code.isEmpty())
        throw notANumber(code);
    // A non-digit in the last place only compares unequal and gives false, while one earlier
    // throws. The length is not tested against the GTIN sizes.
    return code.right(1) == DigitoGTIN(code.chopped(1));
}

bool ValidaInscricaoEstadual(const QString &ie, const QString &uf)
{
    // A lone dot is refused here, before the state is looked at.
    if (ie.trimmed() == QLatin1String("."))
        return false;
    const QString state = uf.toUpper();
    // Trimming and capitals come first, so the rules can compare prefixes such as P and PR
    // directly. Inner punctuation stays, and only the RO rule removes it.
    const QString number = trimSpacesAndControls(ie).toUpper();
    // An empty number or one beginning with ISENT, such as ISENTO, is accepted even when the state
    // is unknown.
    if (number.isEmpty() || number.startsWith(QLatin1String("ISENT")))
        return true;
    const IeRule rule = ieRuleFor(state);
    // A state without a rule gives false.
    return rule && rule(number);
}

} // namespace tarvo
