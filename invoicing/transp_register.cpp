/*
 * Checks, stores, deletes and searches carriers, which travel as maps from column name to value. A
 * caller judges the typed document and may look up duplicates and the address, then runs
 * ValidaTransportadora and finally GravaTransportadora. The save calls none of those checks
 * itself, so their order and their outcome are the caller's responsibility. The deletion does
 * repeat its own refusal. Apart from the search, which only builds a query, the database functions
 * work on rows of the company passed in.
 */
#include "invoicing/transp_register.h"

#include "framework/app/address_lookups.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// A missing key, a null and a text of blanks all come back empty, so the required-field checks
// treat them alike.
QString texto(const QVariantMap &l, const QString &c)
{
    return l.value(c).toString().trimmed();
}

} // namespace

const TabelaRegistro &TabelaTransp()
{
    // Built on the first call and kept, so the returned reference stays valid afterwards.
    static const TabelaRegistro tabela{
        u"NF_TRANSP"_s,
        {u"COD_EMP"_s, u"COD_TRANSP"_s},
        {u"COD_EMP"_s, u"COD_TRANSP"_s, u"RAZAO_SOCIAL"_s, u"ENDERECO"_s, u"NUMERO"_s,
         u"BAIRRO"_s, u"CIDADE"_s, u"UF"_s, u"CEP"_s, u"TELEFONE"_s, u"CNPJ"_s, u"IE"_s,
         u"PESSOA_FJ"_s, u"PLACA"_s, u"UF_PLACA"_s, u"RNTC"_s}};
    return tabela;
}

// Strips punctuation, then decides by length: 14 digits go to the CNPJ check and 11 to the CPF
// check. "12.345.678/0001-95" leaves 14 digits and is judged as a CNPJ. On a refusal pessoaFJ
// stays empty, but digitos still holds what was left of the text.
DocumentoTransportadora ValidaDocumentoTransportadora(const QString &texto)
{
    DocumentoTransportadora d;
    // Only these five characters are dropped. A letter or a blank in the middle stays and makes
    // the number invalid; blanks at the ends are trimmed below.
    for (const QChar ch : texto)
        if (ch != u'.' && ch != u'-' && ch != u'/' && ch != u'\\' && ch != u',')
            d.digitos += ch;
    d.digitos = d.digitos.trimmed();
    const auto soDigitosValidos = [&d] {
        for (const QChar ch : d.digitos)
            if (!ch.isDigit())
                return false;
        return true;
    };
    // Length and digits are settled first, so cgc and cpf only receive text of the size they
    // judge. An empty text ends here as well.
    if ((d.digitos.size() != 11 && d.digitos.size() != 14) || !soDigitosValidos()) {
        d.mensagem = u"CNPJ ou CPF inválido"_s;
    } else if (d.digitos.size() == 14) {
        if (TF_controlbd::cgc(d.digitos))
            d.pessoaFJ = u"J"_s;
        else
            d.mensagem = u"CNPJ inválido"_s;
    } else if (TF_controlbd::cpf(d.digitos)) {
        d.pessoaFJ = u"F"_s;
    } else {
        d.mensagem = u"CPF inválido"_s;
    }
    return d;
}

QString AvisoTransportadoraMesmoCNPJ(db::Database &db, int company, const QString &digitos,
                                     int code)
{
    if (digitos == u"00000000000"_s || digitos == u"00000000000000"_s)
        return {};
    // The comparison is exact, so it finds numbers stored without punctuation, as in digitos. The
    // carrier being edited is left out by its code, and of several matches the lowest code is
    // named.
    QSqlQuery q = db.exec(u"SELECT COD_TRANSP, RAZAO_SOCIAL FROM NF_TRANSP WHERE COD_EMP = ?"
                          " AND CNPJ = ? AND COD_TRANSP <> ? ORDER BY COD_TRANSP LIMIT 1"_s,
                          {company, digitos, code});
    if (!q.next())
        return {};
    return u"Encontrado Transportadora com o mesmo CNPJ - Verifique: \rTransprotadora :"_s +
           q.value(0).toString() + u' ' + q.value(1).toString();
}

bool EnderecoPorCEPTransportadora(db::Database &db, int company, const QString &cep,
                                  QVariantMap &linha)
{
    QString rua, bairro, uf;
    int cidade = 0;
    // A failed lookup returns before the row is touched, so the address already typed survives.
    if (!app::BuscaEnderecoPorCEP(db, company, cep, rua, bairro, uf, cidade))
        return false;
    linha[u"ENDERECO"_s] = rua;
    linha[u"BAIRRO"_s] = bairro;
    linha[u"UF"_s] = uf;
    // Without a city code no query is made. In that case, as with a city not found, CIDADE is
    // emptied rather than keeping the name from the old address.
    const QVariant nome =
        cidade > 0 ? db.scalar(u"SELECT DESCRICAO FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                               {company, cidade})
                   : QVariant();
    linha[u"CIDADE"_s] = nome.isNull() ? QString() : nome.toString();
    // The number belonged to the old address.
    linha[u"NUMERO"_s] = QString();
    return true;
}

// Blanks around the name are ignored but case is not: "Destinatário" is treated as an ordinary
// carrier.
bool TransportadoraDestinatario(const QVariantMap &linha)
{
    const QString nome = texto(linha, u"RAZAO_SOCIAL"_s);
    return nome == u"DESTINATÁRIO"_s || nome == u"DESTINATARIO"_s;
}

RecusaRegistro ValidaTransportadora(const QVariantMap &linha)
{
    if (TransportadoraDestinatario(linha))
        return {};
    // The order of this table is the order of the messages, because the first blank field ends the
    // check: with ENDERECO and UF both blank, the address is asked for.
    const struct {
        const char16_t *campo;
        const char16_t *mensagem;
    } exigidos[] = {
        {u"RAZAO_SOCIAL", u"Informe a Razão Social"}, {u"ENDERECO", u"Informe o endereço"},
        {u"BAIRRO", u"Informe o bairro"},             {u"CIDADE", u"Informe a cidade"},
        {u"UF", u"Informe o UF"},                     {u"TELEFONE", u"Informe o Telefone"},
        {u"CNPJ", u"Informe o CNPJ"},                 {u"IE", u"Informe a I.E."},
    };
    for (const auto &e : exigidos)
        if (texto(linha, QString::fromUtf16(e.campo)).isEmpty())
            return {QString::fromUtf16(e.mensagem), QString::fromUtf16(e.campo), {}};
    if (texto(linha, u"PLACA"_s).isEmpty())
        return {u"Informe a Placa Padrão"_s, u"PLACA"_s, {}};
    if (texto(linha, u"UF_PLACA"_s).isEmpty())
        return {u"Informe o UF da Placa Padrão"_s, u"UF_PLACA"_s, {}};
    return {};
}

// The SQL repeats the rule of TransportadoraDestinatario, both spellings and trimmed; a change to
// one has to be made in the other.
bool ExisteTransportadoraDestinatario(db::Database &db, int company, int code)
{
    return !db.scalar(u"SELECT 1 FROM NF_TRANSP WHERE COD_EMP = ? AND COD_TRANSP <> ?"
                      " AND TRIM(RAZAO_SOCIAL) IN (?, ?) LIMIT 1"_s,
                      {company, code, u"DESTINATÁRIO"_s, u"DESTINATARIO"_s})
                .isNull();
}

// The row is taken by value, so a new code reaches the caller only through the return value.
int GravaTransportadora(db::Database &db, int company, QVariantMap linha)
{
    linha[u"COD_EMP"_s] = company;
    db::Transaction tx(db);
    // A missing, zero, negative or non-numeric code converts to 0 or less and means a new carrier.
    if (linha.value(u"COD_TRANSP"_s).toInt() <= 0) {
        // Reserved in the same transaction as the insert, so both are committed together or not at
        // all.
        linha[u"COD_TRANSP"_s] = app::ProximoCodigo(db, u"COD_TRANSP"_s, TabelaTransp().nome);
        insereRegistro(db, TabelaTransp(), linha);
    } else {
        atualizaRegistro(db, TabelaTransp(), linha);
    }
    tx.commit();
    return linha.value(u"COD_TRANSP"_s).toInt();
}

QString RecusaExclusaoTransportadora(db::Database &db, int company, int code)
{
    // One invoice is enough to refuse, hence LIMIT 1; a null scalar means none was found.
    return db.scalar(u"SELECT 1 FROM NF_LANC WHERE COD_EMP = ? AND COD_TRANSP = ? LIMIT 1"_s,
                     {company, code})
                   .isNull()
               ? QString()
               : u"Não é possível excluir uma transportadora que possui lançamentos "
                 "relacionados!"_s;
}

void ExcluiTransportadora(db::Database &db, int company, int code)
{
    db::Transaction tx(db);
    // The refusal is asked inside the transaction of the delete, and throwing leaves before the
    // commit.
    const QString recusa = RecusaExclusaoTransportadora(db, company, code);
    if (!recusa.isEmpty())
        throw Error(recusa);
    db.exec(u"DELETE FROM NF_TRANSP WHERE COD_EMP = ? AND COD_TRANSP = ?"_s, {company, code});
    tx.commit();
}

// Returns the SQL and its parameters without running it. Parameters must be appended in the order
// of their question marks, with the company first.
ConsultaRegistro PesquisaTransportadoras(int company, OpcaoPesquisaTransp opcao,
                                         const QString &texto, bool semelhanca, bool todos)
{
    const bool codigo = opcao == OpcaoPesquisaTransp::Codigo;
    ConsultaRegistro c{u"SELECT * FROM NF_TRANSP WHERE COD_EMP = ?"_s, {company}};
    if (!todos && !texto.isEmpty()) {
        if (codigo && !semelhanca) {
            c.sql += u" AND COD_TRANSP = ?"_s;
            // Text that is not a number becomes 0 here.
            c.params << texto.toInt();
        } else if (semelhanca) {
            // The code is cast to text so that part of it can match: 12 finds 12, 112 and 120.
            c.sql += codigo ? u" AND CAST(COD_TRANSP AS VARCHAR(12))"_s + db::likeOperator()
                            : u" AND UPPER(RAZAO_SOCIAL)"_s + db::likeOperator();
            // Upper case on both sides makes the name search ignore case; the exact search below
            // compares the text as typed.
            c.params << db::likeContains(texto.toUpper());
        } else {
            c.sql += u" AND RAZAO_SOCIAL = ?"_s;
            c.params << texto;
        }
    }
    c.sql += codigo ? u" ORDER BY COD_TRANSP"_s : u" ORDER BY RAZAO_SOCIAL"_s;
    return c;
}

} // namespace tarvo::invoicing
