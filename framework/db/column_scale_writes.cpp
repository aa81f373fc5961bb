/*
 * Rewrites the text of an INSERT or UPDATE so that values bound for NUMERIC columns pass through
 * an SQL rounding function, and registers that function on a connection. The statement is cut into
 * tokens with offsets and parenthesis depth, not fully parsed. The INSERT and UPDATE walks move an
 * index along the tokens and record edits, which are then spliced into the original text.
 * Placeholders keep their number and order, so values are bound as before. The function has to be
 * registered on a connection before rewritten text is prepared there.
 */
#include "framework/db/column_scale_writes.h"

#include "framework/db/dataset_field.h"
#include "framework/db/schema.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <map>

#include <optional>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace tarvo::db {

namespace {

enum class TokenKind { Word, Quoted, Text, Open, Close, Comma, Dot, Equals, Other };

struct Token {
    TokenKind kind;
    qsizetype begin;
    qsizetype end;
    int depth; // the parentheses around it; "(" and ")" count at their outer level
};

// Takes the index of the opening quote and returns the one after the closing quote. For 'a''b'
// starting at 0, the pair at 2 and 3 is skipped, the quote at 5 closes the text and the result is
// 6. An unterminated text runs to the end of the statement.
qsizetype skipQuoted(const QString &sql, qsizetype i, QChar quote)
{
    // A doubled quote stands for itself inside the text.
    for (++i; i < sql.size(); ++i) {
        if (sql.at(i) != quote)
            continue;
        if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return i;
}

// Spaces and comments yield no token, so a keyword or comma inside a comment cannot steer the
// walks. An unclosed block comment swallows the rest of the text.
std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> out;
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        const qsizetype b = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && next == u'*') {
            const qsizetype e = sql.indexOf("*/"_L1, i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == u'\'' || c == u'"') {
            i = skipQuoted(sql, i, c);
            out.push_back({c == u'"' ? TokenKind::Quoted : TokenKind::Text, b, i, depth});
        } else if (c.isLetterOrNumber() || c == u'_') {
            // Words and numbers alike: 1.5e3 is one token, never a dot between names.
            const bool number = c.isDigit();
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_' ||
                             sql.at(i) == u'$' || (number && sql.at(i) == u'.')))
                ++i;
            out.push_back({number ? TokenKind::Other : TokenKind::Word, b, i, depth});
        } else if (c == u'(') {
            // Braced initialisers are evaluated left to right: the end is taken after the advance
            // and the depth before it grows. In F(X) the depths are F 0, the opening parenthesis
            // 0, X 1 and the closing one 0.
            out.push_back({TokenKind::Open, b, ++i, depth++});
        } else if (c == u')') {
            // A stray closing parenthesis stays at depth 0 instead of going negative, which would
            // defeat the depth 0 tests.
            depth = std::max(0, depth - 1);
            out.push_back({TokenKind::Close, b, ++i, depth});
        } else {
            ++i;
            const TokenKind kind = c == u','                   ? TokenKind::Comma
                                   : c == u'.'                 ? TokenKind::Dot
                                   : c == u'=' && next != u'=' ? TokenKind::Equals
                                                               : TokenKind::Other;
            out.push_back({kind, b, i, depth});
        }
    }
    return out;
}

struct Edit {
    qsizetype begin;
    qsizetype end;
    QString text;
};

// Holds a reference to the statement's text, so it must not outlive the string it was given. Work
// starts in withScales(), which is meant to run once per object, since columns_ and edits_ are
// only appended to.
class WriteStatement {
public:
    WriteStatement(const QString &sql, sqlite3 *connection)
        : sql_(sql), t_(tokenize(sql)), connection_(connection)
    {
    }

    QString withScales()
    {
        if (isWord(0, "INSERT"_L1))
            insert();
        else if (isWord(0, "UPDATE"_L1))
            update();
        if (edits_.empty())
            return sql_;
        QString out;
        out.reserve(sql_.size() + qsizetype(edits_.size()) * 20);
        qsizetype at = 0;
        // The splice needs edits in ascending order and without overlap. The walks ensure it by
        // only moving forward: VALUES rows or the select come first, then the upsert's
        // assignments.
        for (const Edit &e : edits_) {
            out += QStringView(sql_).mid(at, e.begin - at);
            out += e.text;
            at = e.end;
        }
        out += QStringView(sql_).mid(at);
        return out;
    }

private:
    size_t size() const { return t_.size(); }
    QStringView text(size_t i) const
    {
        return QStringView(sql_).mid(t_[i].begin, t_[i].end - t_[i].begin);
    }
    // True only for an unquoted word outside parentheses, so a WHERE in a subquery or a column
    // named "SET" in quotes is no clause. An index past the end gives false, which lets callers
    // look ahead without checking bounds.
    bool isWord(size_t i, QLatin1StringView word) const
    {
        return i < size() && t_[i].kind == TokenKind::Word && t_[i].depth == 0 &&
               text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isKind(size_t i, TokenKind kind) const { return i < size() && t_[i].kind == kind; }
    bool isName(size_t i) const
    {
        return isKind(i, TokenKind::Word) || isKind(i, TokenKind::Quoted);
    }
    // Upper case makes names comparable whatever their spelling in the statement; they serve as
    // cache keys and are matched against aliases. The index must be within the tokens.
    QString name(size_t i) const
    {
        if (t_[i].kind == TokenKind::Quoted)
            return text(i).mid(1, text(i).size() - 2).toString().toUpper();
        return text(i).toString().toUpper();
    }

    // [schema.]table [AS alias], from `i`; the index after it, the table when a schema
    // declares it.
    size_t table(size_t i)
    {
        // Without a name table_ stays null, and both callers stop on that.
        if (!isName(i))
            return size();
        if (isKind(i + 1, TokenKind::Dot) && isName(i + 2))
            i += 2;
        table_ = findTable(name(i));
        ++i;
        if (isWord(i, "AS"_L1))
            i += 2;
        return i;
    }

    std::optional<int> scaleOf(const QString &column) const { return scaleIn(table_, column); }

    // Asked once per column: a batch's VALUES rows ask it for every value they hold, and the
    // engine's declaration read and matched each time cost more than the rest of the text.
    std::optional<int> scaleIn(const TableDef *table, const QString &column) const
    {
        // A column without a scale is cached too, as nullopt, so it is not looked up again for
        // each row.
        const auto key = std::make_pair(table, column);
        const auto known = scales_.find(key);
        if (known != scales_.end())
            return known->second;
        return scales_.emplace(key, writtenScale(table, column, connection_)).first->second;
    }

    // The expression of tokens [first, last] rounded to the column's scale.
    void wrap(size_t first, size_t last, const QString &column)
    {
        // Nothing is recorded for a column without a scale or an empty token range. A bare NULL
        // needs no rounding. At scale 2, QTD * ? becomes tarvo_scale(QTD * ?, 2). The slice ends
        // with the last token, so a trailing line comment cannot swallow the added parenthesis.
        const std::optional<int> scale = scaleOf(column);
        if (!scale || first > last || last >= size())
            return;
        if (first == last && text(first).compare("NULL"_L1, Qt::CaseInsensitive) == 0)
            return;
        const qsizetype b = t_[first].begin;
        const qsizetype e = t_[last].end;
        edits_.push_back({b, e,
                          u"tarvo_scale("_s + QStringView(sql_).mid(b, e - b).toString() + u", "_s +
                              QString::number(*scale) + u')'});
    }

    bool endsAssignments(size_t i) const
    {
        for (const QLatin1StringView w :
             {"FROM"_L1, "WHERE"_L1, "RETURNING"_L1, "ORDER"_L1, "LIMIT"_L1, "ON"_L1}) {
            if (isWord(i, w))
                return true;
        }
        return false;
    }

    // col = expr, … from `i` (the token after SET) up to the clause that ends them; the index
    // of that clause.
    size_t assignments(size_t i)
    {
        while (i < size()) {
            const bool simple = isName(i) && t_[i].depth == 0 && isKind(i + 1, TokenKind::Equals);
            const size_t first = simple ? i + 2 : i;
            size_t k = first;
            // Only a comma at depth 0 separates assignments. In A = MAX(B, 0), C = 1 the first
            // comma has depth 1 and stays within A's expression.
            while (k < size() &&
                   !(t_[k].depth == 0 && (isKind(k, TokenKind::Comma) || endsAssignments(k))))
                ++k;
            if (simple && k > first)
                wrap(first, k - 1, name(i));
            if (!isKind(k, TokenKind::Comma))
                return k;
            i = k + 1;
        }
        return i;
    }

    void update()
    {
        // Token 0 is the verb. OR and its conflict action take two tokens, so in UPDATE OR IGNORE
        // T the table is token 3. The loop to SET also passes over an alias written without AS.
        size_t i = 1;
        if (isWord(i, "OR"_L1))
            i += 2;
        i = table(i);
        if (!table_)
            return;
        while (i < size() && !isWord(i, "SET"_L1))
            ++i;
        assignments(i + 1);
    }

    void insert()
    {
        size_t i = 1;
        if (isWord(i, "OR"_L1))
            i += 2;
        if (!isWord(i, "INTO"_L1))
            return;
        i = table(i + 1);
        if (!table_ || !isKind(i, TokenKind::Open))
            return;
        // The order of the names matters: values and select items are matched to columns_ by
        // position. Without a column list the statement is left alone.
        for (++i; i < size() && !(isKind(i, TokenKind::Close) && t_[i].depth == 0); ++i) {
            if (isName(i))
                columns_ << name(i);
        }
        ++i;
        if (isWord(i, "VALUES"_L1))
            i = valueRows(i + 1);
        else if (isWord(i, "SELECT"_L1) || isWord(i, "WITH"_L1))
            i = selectedRows(i);
        else
            return;
        upserts(i);
    }

    // (expr, …), (…) from `i`; the index after the last row.
    size_t valueRows(size_t i)
    {
        while (isKind(i, TokenKind::Open) && t_[i].depth == 0) {
            qsizetype column = 0;
            size_t first = i + 1;
            size_t k = first;
            // The row's own closing parenthesis has depth 0 and its separating commas depth 1. For
            // columns A and B, the row (?, ROUND(?, 1)) splits once, since the comma inside ROUND
            // has depth 2.
            for (; k < size() && !(isKind(k, TokenKind::Close) && t_[k].depth == 0); ++k) {
                if (isKind(k, TokenKind::Comma) && t_[k].depth == 1) {
                    // value() gives an empty name past the end of the list, where indexing would
                    // be out of range.
                    wrap(first, k - 1, columns_.value(column++));
                    first = k + 1;
                }
            }
            wrap(first, k - 1, columns_.value(column));
            i = k + 1;
            if (!(isKind(i, TokenKind::Comma) && t_[i].depth == 0))
                break;
            ++i;
        }
        return i;
    }

    bool endsFrom(size_t i, size_t end) const
    {
        return i >= end || isWord(i, "WHERE"_L1) || isWord(i, "ORDER"_L1) ||
               isWord(i, "LIMIT"_L1);
    }

    // The scale each item of a plain "SELECT a, T.b, … FROM table [alias] [WHERE …]" (tokens
    // [first, end)) holds its values at, where the item is a NUMERIC column read as it is stored:
    // every write here rounded them to it. Empty for any other select.
    std::vector<std::optional<int>> storedScales(size_t first, size_t end) const
    {
        if (!isWord(first, "SELECT"_L1) || isWord(first + 1, "DISTINCT"_L1))
            return {};
        for (size_t k = first; k < end; ++k) {
            for (const QLatin1StringView w : {"UNION"_L1, "INTERSECT"_L1, "EXCEPT"_L1, "GROUP"_L1})
                if (isWord(k, w))
                    return {};
        }
        struct Item {
            QString qualifier, column;
        };
        std::vector<std::optional<Item>> items;
        size_t i = first + 1;
        // Each pass ends an item at a top-level comma or at FROM. One token is a plain column and
        // three with a dot in the middle a qualified one; anything else, such as an expression or
        // an aliased item, is kept as nullopt to hold its position.
        for (size_t b = i; i < end; ++i) {
            if (t_[i].depth != 0 || !(isKind(i, TokenKind::Comma) || isWord(i, "FROM"_L1)))
                continue;
            if (i == b + 1 && isName(b))
                items.push_back(Item{QString(), name(b)});
            else if (i == b + 3 && isName(b) && isKind(b + 1, TokenKind::Dot) && isName(b + 2))
                items.push_back(Item{name(b), name(b + 2)});
            else
                items.push_back(std::nullopt);
            if (isWord(i, "FROM"_L1))
                break;
            b = i + 1;
        }
        if (!isWord(i, "FROM"_L1) || !isName(i + 1) || isKind(i + 2, TokenKind::Dot))
            return {};
        const TableDef *source = findTable(name(i + 1));
        QString alias = name(i + 1);
        i += 2;
        if (isWord(i, "AS"_L1) && isName(i + 1)) {
            alias = name(i + 1);
            i += 2;
        } else if (!endsFrom(i, end) && isName(i) && t_[i].depth == 0) {
            alias = name(i);
            ++i;
        }
        // After the table and its optional alias only WHERE, ORDER, LIMIT or the end may follow. A
        // join or a second table gives up here, because an unqualified column could then belong to
        // either.
        if (!source || !endsFrom(i, end))
            return {};
        std::vector<std::optional<int>> scales;
        for (const std::optional<Item> &item : items)
            scales.push_back(item && (item->qualifier.isEmpty() || item->qualifier == alias)
                                 ? scaleIn(source, item->column)
                                 : std::nullopt);
        return scales;
    }

    // INSERT … SELECT: the select's rows read through a named list whose NUMERIC columns are
    // rounded, since its columns may be any expression with any alias; a column copied from one
    // of no larger scale is already rounded (storedScales).
    size_t selectedRows(size_t first)
    {
        size_t end = first;
        while (end < size() && !(isWord(end, "ON"_L1) && isWord(end + 1, "CONFLICT"_L1)) &&
               !isWord(end, "RETURNING"_L1))
            ++end;
        // Differing counts, as with SELECT * into several columns, mean items cannot be paired
        // with columns, so the stored scales are dropped and each NUMERIC column is rounded.
        std::vector<std::optional<int>> stored = storedScales(first, end);
        if (stored.size() != size_t(columns_.size()))
            stored.clear();
        bool scaled = false;
        QStringList names, values;
        for (qsizetype c = 0; c < columns_.size(); ++c) {
            const QString n = u"tarvo_c"_s + QString::number(c + 1);
            // A source at scale 2 copied into a column at scale 4 needs no rounding; a source at 4
            // going into 2 does.
            std::optional<int> scale = scaleOf(columns_[c]);
            if (scale && !stored.empty() && stored[size_t(c)] && *stored[size_t(c)] <= *scale)
                scale.reset();
            names << n;
            values << (scale ? u"tarvo_scale("_s + n + u", "_s + QString::number(*scale) + u')'
                             : n);
            scaled = scaled || scale.has_value();
        }
        // When no column needs rounding the select stays as written.
        if (!scaled || end == first)
            return end;
        // If only the second of two columns has a scale, 2, then SELECT X, Y * 3 FROM U becomes
        // WITH tarvo_linhas(tarvo_c1, tarvo_c2) AS (SELECT X, Y * 3 FROM U) SELECT tarvo_c1,
        // tarvo_scale(tarvo_c2, 2) FROM tarvo_linhas WHERE true.
        const qsizetype b = t_[first].begin;
        const qsizetype e = t_[end - 1].end;
        // "WHERE true" keeps an upsert after the select unambiguous to SQLite.
        edits_.push_back({b, e,
                          u"WITH tarvo_linhas("_s + names.join(u", "_s) + u") AS ("_s +
                              QStringView(sql_).mid(b, e - b).toString() + u") SELECT "_s +
                              values.join(u", "_s) + u" FROM tarvo_linhas WHERE true"_s});
        return end;
    }

    // ON CONFLICT … DO UPDATE SET col = expr, … (any number of them).
    void upserts(size_t i)
    {
        for (; i < size(); ++i) {
            if (isWord(i, "DO"_L1) && isWord(i + 1, "UPDATE"_L1) && isWord(i + 2, "SET"_L1))
                i = assignments(i + 3) - 1;
        }
    }

    const QString &sql_;
    const std::vector<Token> t_;
    sqlite3 *const connection_;
    const TableDef *table_ = nullptr;
    mutable std::map<std::pair<const TableDef *, QString>, std::optional<int>> scales_;
    QStringList columns_;
    std::vector<Edit> edits_;
};

void scaleFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *value = argv[0];
    // A text that reads as a number is one, as the column's NUMERIC affinity would store it.
    if (sqlite3_value_numeric_type(value) != SQLITE_FLOAT) {
        sqlite3_result_value(ctx, value);
        return;
    }
    // Only floating-point values get here. The second argument is the scale that the rewriting put
    // into the text as a literal.
    sqlite3_result_double(ctx,
                          roundToScale(sqlite3_value_double(value), sqlite3_value_int(argv[1])));
}

} // namespace

std::optional<int> writtenScale(const TableDef *table, const QString &column, sqlite3 *connection)
{
    const ColumnDef *c = table ? table->column(column) : nullptr;
    if (!c || c->kind != ColumnKind::Numeric)
        return std::nullopt;
    // The file's own declaration can be wider than the schema's: declared scale 2 with
    // NUMERIC(15,4) in the file gives 4, and declared 3 with NUMERIC(15,2) gives 3. A type that
    // does not match the pattern, or a failed lookup, leaves the declared scale.
    const char *type = nullptr;
    if (connection &&
        sqlite3_table_column_metadata(connection, nullptr, table->name.toUtf8().constData(),
                                      c->name.toUtf8().constData(), &type, nullptr, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
        type) {
        static const QRegularExpression numeric(
            u"^\\s*(?:NUMERIC|DECIMAL)\\s*\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)"_s,
            QRegularExpression::CaseInsensitiveOption);
        const auto m = numeric.match(QString::fromUtf8(type));
        if (m.hasMatch())
            return std::max(c->scale, m.captured(1).toInt());
    }
    return c->scale;
}

bool mayWriteColumns(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    // A text shorter than six characters yields a shorter word, which matches neither verb. The
    // character after the word is checked so that a longer word beginning with INSERT does not
    // pass.
    const QStringView word = QStringView(sql).mid(i, 6);
    const bool ends = i + 6 >= sql.size() || !sql.at(i + 6).isLetterOrNumber();
    return ends && (word.compare("INSERT"_L1, Qt::CaseInsensitive) == 0 ||
                    word.compare("UPDATE"_L1, Qt::CaseInsensitive) == 0);
}

QString withColumnScales(const QString &sql, sqlite3 *connection)
{
    if (!mayWriteColumns(sql))
        return sql;
    return WriteStatement(sql, connection).withScales();
}

void installScaleFunction(sqlite3 *handle)
{
    // Registration holds for this connection only. The fixed count of two arguments is why
    // scaleFunction can read argv[0] and argv[1] without checking.
    sqlite3_create_function_v2(handle, "tarvo_scale", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, scaleFunction, nullptr, nullptr, nullptr);
}

} // namespace tarvo::db
