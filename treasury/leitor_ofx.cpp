/*
 * Turns the bytes of an OFX bank statement into an ExtratoOFX, or throws on the first thing it
 * refuses. The bytes are decoded by the encoding their header declares, a single pass cuts the
 * text into tag and value pairs, and Leitor consumes each pair as it is produced. Leitor is a
 * two-state machine, outside or inside a transaction, so the order of tags in the file matters:
 * the bank has to come before the branch and account that depend on it. Amounts are kept both as
 * text and as an integer in ten-thousandths, which avoids floating-point rounding.
 */
#include "treasury/leitor_ofx.h"

#include "framework/core/cp1252.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvo::treasury {

namespace {

// Column widths of CX_EXTRATO: a longer value is refused, never cut.
struct Largura {
    const char16_t *campo;
    // Counted in UTF-16 units, as QString::size() does.
    qsizetype maximo;
};
constexpr Largura kBanco{u"Número do Banco", 10};
constexpr Largura kAgencia{u"Agência", 15};
constexpr Largura kConta{u"Conta", 20};
constexpr Largura kId{u"Identificador", 80};
constexpr Largura kMemo{u"Descrição", 200};
constexpr Largura kValor{u"Valor", 100};

// The header's value of `chave` ("ENCODING:UTF-8" or encoding="UTF-8"), upper-cased.
QString valorCabecalho(const QByteArray &cabecalho, const char *chave)
{
    // Latin-1 gives each byte a character, so the header can be searched before the real encoding
    // is known.
    const QString texto = QString::fromLatin1(cabecalho);
    const QRegularExpression re(
        u"\\b%1\\s*(?::|=)\\s*[\"']?([A-Za-z0-9_.-]+)"_s.arg(QString::fromLatin1(chave)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(texto);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// Decodes in one pass, so "&amp;lt;" becomes the text "&lt;" and not "<". What it does not
// recognise stays as written, and a loose "&" in a description loses nothing.
QString decodificaEntidades(QString v)
{
    if (!v.contains(u'&'))
        return v;
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] != u'&') {
            out += v[i];
            continue;
        }
        const qsizetype fim = v.indexOf(u';', i);
        // A ";" more than 10 characters ahead is taken as ordinary text, as in "A & B pagamento;",
        // and the "&" is kept.
        if (fim < 0 || fim - i > 10) {
            out += v[i];
            continue;
        }
        const QString nome = v.mid(i + 1, fim - i - 1);
        static const struct {
            const char16_t *nome;
            char16_t ch;
        } kNomes[] = {{u"amp", u'&'},  {u"lt", u'<'},    {u"gt", u'>'},
                      {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '}};
        bool lido = false;
        for (const auto &e : kNomes)
            if (nome == QStringView(e.nome)) {
                out += QChar(e.ch);
                lido = true;
            }
        if (!lido && nome.startsWith(u'#')) {
            bool ok = false;
            const uint cp = nome.startsWith(u"#x"_s, Qt::CaseInsensitive)
                                ? nome.mid(2).toUInt(&ok, 16)
                                : nome.mid(1).toUInt(&ok, 10);
            // "&#233;" and "&#xE9;" both give "é". Zero, values above 0x10FFFF and the surrogate
            // range are not characters and stay as text.
            if (ok && cp > 0 && cp < 0x110000 && (cp < 0xD800 || cp > 0xDFFF)) {
                const char32_t c = cp;
                out += QString::fromUcs4(&c, 1);
                lido = true;
            }
        }
        if (!lido) {
            out += v[i];
            continue;
        }
        // Jumps to the ";" so that the loop's increment resumes right after the entity.
        i = fim;
    }
    return out;
}

// The 3 characters that follow the first "0" of a long BANKID (0341 → 341, 0001 → 001).
QString bancoDoValor(const QString &v)
{
    if (v.size() <= 3)
        return v;
    const qsizetype zero = v.indexOf(u'0');
    return zero < 0 ? v.left(3) : v.mid(zero + 1, 3);
}

// Compared as numbers when both sides are numeric, so "001" in the file matches a holder
// registered as "1"; otherwise the trimmed texts must be equal.
bool mesmoBanco(const QString &arquivo, const QString &portador)
{
    bool okA = false, okP = false;
    const qlonglong a = arquivo.trimmed().toLongLong(&okA);
    const qlonglong p = portador.trimmed().toLongLong(&okP);
    if (okA && okP)
        return a == p;
    return arquivo.trimmed() == portador.trimmed();
}

QString semPrimeiro(QString v, QChar c)
{
    const qsizetype i = v.indexOf(c);
    if (i >= 0)
        v.remove(i, 1);
    return v;
}

// Characters 1-4, 5-6 and 7-8; a part that is not a number counts as 0.
QDate dataDoValor(const QString &v)
{
    const auto parte = [&](qsizetype de, qsizetype n) {
        bool ok = false;
        const int x = v.mid(de, n).toInt(&ok);
        return ok ? x : 0;
    };
    // "20240310120000[-3:BRT]" gives 10 March 2024, the time and zone being ignored. "202403" has
    // no day, which counts as 0 and makes the date invalid for the caller to refuse.
    return QDate(parte(0, 4), parte(4, 2), parte(6, 2));
}

void confereLargura(const QString &valor, const Largura &l, const QString &onde)
{
    if (valor.size() > l.maximo)
        throw Error(u"O campo %1 %2 do arquivo OFX tem mais de %3 caracteres!"_s.arg(
            QString::fromUtf16(l.campo), onde, QString::number(l.maximo)));
}

// Keeps the statement under construction and the open transaction. Feed it the tags in file order
// through tag(), then call fim() once, as that moves the result out. It holds a reference to the
// options, which must outlive it.
class Leitor {
public:
    explicit Leitor(const OpcoesOFX &opcoes) : opcoes_(opcoes) {}

    void tag(const TagOFX &t)
    {
        // While a transaction is open, account tags are not looked at, so a BANKID nested in it
        // cannot overwrite the statement's own.
        if (dentro_)
            tagDaTransacao(t);
        else
            tagDaConta(t);
    }

    ExtratoOFX fim()
    {
        // A file cut off in the middle of a transaction is refused whole, so its earlier
        // transactions are not returned as if complete.
        if (dentro_)
            throw Error(u"A transação %1 do arquivo OFX não foi encerrada!"_s.arg(ordem_));
        return std::move(extrato_);
    }

private:
    void tagDaConta(const TagOFX &t)
    {
        if (t.tag == u"BANKID"_s) {
            extrato_.banco = bancoDoValor(t.valor);
            confereLargura(extrato_.banco, kBanco, u"do banco"_s);
            // An empty bank skips the comparison; the exception has its own type, so a caller can
            // tell a wrong bank from other errors.
            if (!extrato_.banco.isEmpty() && !mesmoBanco(extrato_.banco, opcoes_.bancoPortador))
                throw BancoOFXIncompativel();
        } else if (t.tag == u"BRANCHID"_s) {
            // Relies on BANKID having been read already. For other banks BRANCHID is ignored, and
            // the branch is either cut from ACCTID or left empty.
            if (extrato_.banco.trimmed() == u"756"_s) {
                extrato_.agencia = semPrimeiro(t.valor, u'-');
                confereLargura(extrato_.agencia, kAgencia, u"da conta"_s);
            }
        } else if (t.tag == u"ACCTID"_s) {
            const QString banco = extrato_.banco.trimmed();
            if (banco == u"001"_s || banco == u"756"_s) {
                extrato_.conta = semPrimeiro(t.valor, u'-');
            } else {
                // The branch is the first four characters once the first "/" is removed:
                // "1234/56789-0" gives agencia "1234" and conta "56789-0".
                const QString v = semPrimeiro(t.valor, u'/');
                extrato_.agencia = v.left(4);
                extrato_.conta = v.mid(4);
            }
            confereLargura(extrato_.agencia, kAgencia, u"da conta"_s);
            confereLargura(extrato_.conta, kConta, u"da conta"_s);
        } else if (t.tag == u"STMTTRN"_s) {
            dentro_ = true;
            ++ordem_;
            // Cleared so that a field absent from this transaction does not inherit the previous
            // one's value.
            atual_ = {};
            temValor_ = false;
        }
    }

    void tagDaTransacao(const TagOFX &t)
    {
        const QString onde = u"da transação %1"_s.arg(ordem_);
        if (t.tag == u"/STMTTRN"_s) {
            fechaTransacao();
        } else if (t.tag == u"STMTTRN"_s) {
            // A second opening before the close means the end tag is missing; going on would merge
            // two transactions into one.
            throw Error(u"A transação %1 do arquivo OFX não foi encerrada!"_s.arg(ordem_));
        } else if (t.tag == u"TRNTYPE"_s) {
            atual_.tipo = t.valor;
        } else if (t.tag == u"DTPOSTED"_s) {
            atual_.data = dataDoValor(t.valor);
            if (!atual_.data.isValid())
                throw Error(u"A data \"%1\" da transação %2 do arquivo OFX não é válida!"_s.arg(
                    t.valor.left(20), QString::number(ordem_)));
        } else if (t.tag == (opcoes_.idPorCheckNum ? u"CHECKNUM"_s : u"FITID"_s)) {
            // Only the tag chosen by idPorCheckNum is read as the identifier. A transaction that
            // lacks it is refused at its close, even if it has the other one.
            atual_.id = t.valor;
            confereLargura(atual_.id, kId, onde);
        } else if (t.tag == u"MEMO"_s) {
            atual_.memo = t.valor;
            confereLargura(atual_.memo, kMemo, onde);
        } else if (t.tag == u"TRNAMT"_s) {
            atual_.valor = t.valor;
            // Whitespace inside the amount is dropped before parsing, so "- 12.50" is read as
            // "-12.50".
            atual_.valor.remove(QRegularExpression(u"\\s"_s));
            confereLargura(atual_.valor, kValor, onde);
            if (!ValorOFX(atual_.valor, atual_.valorDezMilesimos))
                throw Error(u"O valor \"%1\" da transação %2 do arquivo OFX não é válido!"_s.arg(
                    atual_.valor.left(30), QString::number(ordem_)));
            temValor_ = true;
        }
    }

    // Runs at the end tag because the fields may arrive in any order. Identifier, amount and date
    // are required, while a missing memo is accepted.
    void fechaTransacao()
    {
        const auto falta = [&](const char16_t *oque) {
            throw Error(u"A transação %1 do arquivo OFX não tem %2!"_s.arg(
                QString::number(ordem_), QString::fromUtf16(oque)));
        };
        if (atual_.id.trimmed().isEmpty())
            falta(u"identificador");
        if (!temValor_)
            falta(u"valor");
        if (!atual_.data.isValid())
            falta(u"data");
        // The declared type wins over the sign; for other types the sign decides, so a PAYMENT of
        // "-30.00" is "D" and one of "30.00" is "C".
        if (atual_.tipo == u"DEBIT"_s)
            atual_.debCred = u"D"_s;
        else if (atual_.tipo == u"CREDIT"_s)
            atual_.debCred = u"C"_s;
        else
            atual_.debCred = atual_.valor.contains(u'-') ? u"D"_s : u"C"_s;
        extrato_.transacoes << atual_;
        dentro_ = false;
    }

    const OpcoesOFX &opcoes_;
    ExtratoOFX extrato_;
    TransacaoOFX atual_;
    bool dentro_ = false;
    // Kept apart from the amount because zero is a valid one and cannot stand for "not given".
    bool temValor_ = false;
    int ordem_ = 0;
};

// Streams the tags so a file of tiny tags never holds them all.
template <typename F> void percorreTags(const QString &texto, F &&emite)
{
    // The search is case-sensitive and starts the walk at the marker, which leaves the header out;
    // without it nothing is emitted.
    qsizetype i = texto.indexOf(u"<OFX>"_s);
    if (i < 0)
        return;
    const qsizetype n = texto.size();
    while (i < n) {
        if (texto[i] != u'<') {
            ++i;
            continue;
        }
        if (texto.mid(i, 4) == u"<!--"_s) {
            // Tags inside a comment are skipped, and a comment that never closes ends the walk.
            const qsizetype fim = texto.indexOf(u"-->"_s, i + 4);
            i = fim < 0 ? n : fim + 3;
            continue;
        }
        const qsizetype fecha = texto.indexOf(u'>', i + 1);
        if (fecha < 0)
            break;
        const QString nome = texto.mid(i + 1, fecha - i - 1).trimmed();
        // The value runs up to the next "<", which serves both forms: "<TRNAMT>-12.50" without an
        // end tag and "<TRNAMT>-12.50</TRNAMT>". In the second, the end tag is emitted too, as
        // "/TRNAMT" with an empty value.
        const qsizetype proximo = texto.indexOf(u'<', fecha + 1);
        const qsizetype fimValor = proximo < 0 ? n : proximo;
        // Moved forward before the skips below, or a "continue" would come back to the same tag
        // forever.
        i = fimValor;
        if (nome.isEmpty() || nome.startsWith(u'?') || nome.startsWith(u'!'))
            continue;
        // An XML empty element (<TAG/>) carries no value; attributes are not used by OFX.
        qsizetype espaco = 0;
        while (espaco < nome.size() && !nome[espaco].isSpace())
            ++espaco;
        QString tag = nome.left(espaco);
        if (tag.endsWith(u'/'))
            tag.chop(1);
        QString valor;
        if (!tag.startsWith(u'/'))
            valor = decodificaEntidades(texto.mid(fecha + 1, fimValor - fecha - 1).trimmed());
        emite(TagOFX{std::move(tag), std::move(valor)});
    }
}

} // namespace

BancoOFXIncompativel::BancoOFXIncompativel()
    : Error(u"Número do Banco do extrato bancário não é compatível com o do Portador!"_s)
{
}

QString DecodificaOFX(const QByteArray &bytes)
{
    const qsizetype inicio = bytes.indexOf("<OFX>");
    // Without the marker the search is limited to the first 4096 bytes.
    const QByteArray cabecalho =
        bytes.left(inicio < 0 ? qMin<qsizetype>(bytes.size(), 4096) : inicio);
    QString codigo = valorCabecalho(cabecalho, "encoding");
    // "ENCODING:USASCII" says nothing about accented letters, so CHARSET decides: with
    // "CHARSET:1252" the code becomes "1252", matches neither test below and reaches the CP1252
    // fallback.
    if (codigo == u"USASCII"_s || codigo.isEmpty())
        codigo = valorCabecalho(cabecalho, "CHARSET");
    if (codigo == u"UTF-8"_s || codigo == u"UTF8"_s)
        return QString::fromUtf8(bytes);
    if (codigo == u"ISO-8859-1"_s || codigo == u"8859-1"_s || codigo == u"LATIN1"_s)
        return QString::fromLatin1(bytes);
    return fromCp1252(bytes);
}

// Collects what percorreTags emits, so the whole list is in memory, unlike in LeExtratoOFX.
QList<TagOFX> TokenizaOFX(const QString &texto)
{
    QList<TagOFX> tags;
    percorreTags(texto, [&](TagOFX &&t) { tags << std::move(t); });
    return tags;
}

// Parses without floating point: "-12,5" has integer part 12 and fraction 5, padded to 5000,
// giving -125000. On failure it returns false and leaves `dezMilesimos` untouched.
bool ValorOFX(const QString &texto, std::int64_t &dezMilesimos)
{
    QStringView t = QStringView(texto).trimmed();
    bool negativo = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negativo = t[0] == u'-';
        t = t.mid(1);
    }
    std::int64_t inteiro = 0;
    int digitosInteiro = 0, decimais = 0;
    std::int64_t fracao = 0;
    bool marca = false;
    for (const QChar c : t) {
        if (c == u'.' || c == u',') {
            // Point and comma are both decimal marks and one is allowed, so "1.234,56" with a
            // thousands separator is refused, not misread.
            if (marca)
                return false;
            marca = true;
        } else if (c >= u'0' && c <= u'9') {
            const int d = c.unicode() - u'0';
            if (marca) {
                if (++decimais > 4)
                    return false;
                fracao = fracao * 10 + d;
            } else {
                // Fourteen digits times 10000 stay below 10^18, within 64 bits. Leading zeros
                // count towards the limit.
                if (++digitosInteiro > 14)
                    return false;
                inteiro = inteiro * 10 + d;
            }
        } else {
            return false;
        }
    }
    // Refuses an empty text, a lone sign and a lone decimal mark; ".5" and "5." both pass.
    if (digitosInteiro == 0 && decimais == 0)
        return false;
    for (int k = decimais; k < 4; ++k)
        fracao *= 10;
    const std::int64_t v = inteiro * 10000 + fracao;
    dezMilesimos = negativo ? -v : v;
    return true;
}

ExtratoOFX LeExtratoOFX(const QByteArray &bytes, const OpcoesOFX &opcoes)
{
    // Checked before decoding, which would make a second, larger copy of the content.
    if (bytes.size() > kTamanhoMaximoOFX)
        throw Error(u"O arquivo OFX tem mais de %1 MB!"_s.arg(kTamanhoMaximoOFX / (1024 * 1024)));
    const QString texto = DecodificaOFX(bytes);
    // Without this check, a file of another kind would yield no tags and come back as an empty
    // statement instead of an error.
    if (!texto.contains(u"<OFX>"_s))
        throw Error(u"O arquivo não contém a marca <OFX>!"_s);
    Leitor leitor(opcoes);
    percorreTags(texto, [&](TagOFX &&t) { leitor.tag(t); });
    return leitor.fim();
}

} // namespace tarvo::treasury
