/*
 * Builds the customer lookup's SELECT from a filter struct and reads the parameters and user flags
 * that feed it. The statement grows in a fixed sequence: company, search condition, portfolio
 * seller, the user's own limit, then ordering. Text and bind values are appended side by side to
 * one ComandoConsultaCliente, so a condition moved in the text must have its value moved too. The
 * user flags come from LeUsuarioConsultaCliente by way of the filter, and PesquisaClienteRetida is
 * a separate check for the caller that leaves the statement alone.
 */
#include "sales/consulta_cliente.h"

#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/text_collation.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

// Column names cannot be bound, so they come from this fixed set and no typed text reaches the SQL
// through them. Codigo leaves the switch and shares the final return, which also covers a value
// outside the enum.
QString colunaPesquisa(CampoConsultaCliente campo)
{
    switch (campo) {
    case CampoConsultaCliente::NomeFantasia:
        return QStringLiteral("CLI.NOME_FANTASIA");
    case CampoConsultaCliente::RazaoSocial:
        return QStringLiteral("CLI.RAZAO_SOCIAL");
    case CampoConsultaCliente::Cnpj:
        return QStringLiteral("CLI.CNPJ");
    case CampoConsultaCliente::Codigo:
        break;
    }
    return QStringLiteral("CLI.COD_CLI");
}

// A CNPJ/CPF typed with or without its mask, or a part of one: its digits, as the register
// keeps the document (RetiraPontuacao). Empty when the text holds anything else.
QString documentoDigitado(const QString &texto)
{
    const QString digitos = RetiraPontuacao(texto);
    // One character other than 0 to 9 rejects the whole text; the search then falls back to the
    // folded LIKE on the CNPJ column.
    for (const QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return digitos;
}

// The documents that begin with the digits, or hold them anywhere "por semelhança". The
// column keeps digits only, so they compare as they are: the beginning is a range of its
// index (COD_EMP, CNPJ), from the digits up to the digits with the last one raised by one
// (bytewise, ':' follows '9'); a part anywhere is a LIKE, which no index serves.
void condicaoDocumento(ComandoConsultaCliente &c, const QString &digitos, bool emQualquerParte)
{
    if (emQualquerParte) {
        c.sql += QStringLiteral(" AND CLI.CNPJ") + db::likeOperator();
        c.params << db::likeContains(digitos);
        return;
    }
    // Digits "123" give the range from "123" up to but excluding "124"; "129" ends at "12:". The
    // text must not be empty, since back() needs a last character; MontaConsultaCliente checks
    // that before calling.
    QString seguinte = digitos;
    seguinte.back() = QChar(seguinte.back().unicode() + 1);
    c.sql += QStringLiteral(" AND CLI.CNPJ >= ? AND CLI.CNPJ < ?");
    c.params << digitos << seguinte;
}

// Null and blank count as not marked; case and surrounding spaces are ignored.
bool marcado(const QVariant &value)
{
    return value.toString().trimmed().toUpper() == QLatin1String("S");
}

} // namespace

ComandoConsultaCliente MontaConsultaCliente(const db::Dialect &dialect,
                                            const FiltroConsultaCliente &filtro)
{
    ComandoConsultaCliente c;
    // The city is an inner join, so a customer is listed only with a matching TCIDADES row; seller
    // and payment term are left joins and may be missing.
    c.sql = QStringLiteral(
        "SELECT CLI.COD_CLI AS CodigoCliente, RTRIM(CLI.NOME_FANTASIA) AS NomeFantasia,"
        " CLI.CNPJ AS \"CNPJ/CPF\", RTRIM(CID.DESCRICAO) AS Cidade, CLI.UF AS Estado,"
        " CLI.ENDERECO AS Endereco, CLI.BAIRRO AS Bairro, CLI.SITE AS Contato,"
        " VEN.NOME AS Vendedor, CPG.DESCRICAO AS CondPagto,"
        " COALESCE(RTRIM(CLI.TELEFONES), '') AS Telefone,"
        " RTRIM(CLI.RAZAO_SOCIAL) AS RazaoSocial"
        " FROM TCLIENTES CLI"
        " INNER JOIN TCIDADES CID ON CID.COD_EMP = CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE"
        " LEFT JOIN VD_VENDEDOR VEN ON VEN.COD_EMP = CLI.COD_EMP AND VEN.COD_VEND = CLI.VENDEDOR"
        " LEFT JOIN TCPG CPG ON CPG.COD_EMP = CLI.COD_EMP AND CPG.COD_PAGTO = CLI.CPG"
        " WHERE CLI.COD_EMP = ?");
    c.params << filtro.company;

    const QString texto = filtro.texto.trimmed();
    const QString documento =
        filtro.campo == CampoConsultaCliente::Cnpj ? documentoDigitado(texto) : QString();
    if (filtro.campo == CampoConsultaCliente::Codigo) {
        bool ok = false;
        const int code = texto.toInt(&ok);
        c.sql += QStringLiteral(" AND CLI.COD_CLI = ?");
        // Text that is no integer, empty text included, is searched as -1 so that the statement
        // stays valid and the list comes back empty.
        c.params << (ok ? code : -1);
    } else if (!documento.isEmpty()) {
        condicaoDocumento(c, documento, filtro.semelhanca);
    } else {
        // Names come here, and so does a CNPJ search whose text is empty or not purely digits. The
        // pattern is not appended here: likeFolded receives c.params for that.
        const QString padrao =
            filtro.semelhanca ? db::likeContains(texto) : db::likeStartsWith(texto);
        c.sql += QStringLiteral(" AND ") +
                 db::likeFolded(dialect, colunaPesquisa(filtro.campo), padrao, c.params);
    }

    // This limit adds to the user's own limit below; with both in force a customer has to satisfy
    // the two.
    if (filtro.vendedorCarteira != 0) {
        c.sql +=
            QStringLiteral(" AND (CLI.VENDEDOR = ? OR CLI.VENDEDOR2 = ? OR CLI.VENDEDOR3 = ?)");
        c.params << filtro.vendedorCarteira << filtro.vendedorCarteira << filtro.vendedorCarteira;
    }

    const UsuarioConsultaCliente &u = filtro.usuario;
    // Takes precedence over the user's seller code: such a user sees customers whose first seller
    // answers to one of the supervisors granted in TUSUARIOS_VISSUPER, whatever the mode. Without
    // any grant the list is empty.
    if (u.habVisSuper) {
        c.sql +=
            QStringLiteral(" AND CLI.VENDEDOR IN (SELECT V.COD_VEND FROM VD_VENDEDOR V WHERE "
                           "V.COD_EMP = CLI.COD_EMP"
                           " AND V.COD_SUP_VDA IN (SELECT S.COD_SUPVDA FROM TUSUARIOS_VISSUPER S"
                           " WHERE S.COD_EMP = CLI.COD_EMP AND S.COD_USER = ?))");
        c.params << u.codUser;
    } else if (u.codVend != 0) {
        switch (filtro.modo) {
        case ModoConsultaCliente::AssistenteKit:
        case ModoConsultaCliente::CancelaPedido:
            // EXISTS rather than a join, so a customer with several orders of the seller still
            // appears once.
            c.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM PV_PEDIDO P WHERE P.COD_EMP ="
                                    " CLI.COD_EMP AND P.COD_CLI = CLI.COD_CLI AND P.COD_VEND = ?)");
            c.params << u.codVend;
            break;
        case ModoConsultaCliente::ListaPedidos:
            // Looks at the first seller only, unlike the portfolio limit, which also accepts the
            // second and third.
            c.sql += QStringLiteral(" AND CLI.VENDEDOR = ?");
            c.params << u.codVend;
            break;
        case ModoConsultaCliente::Geral:
        case ModoConsultaCliente::Boleto:
        case ModoConsultaCliente::Devolucao:
            break;
        }
    }

    c.sql += QStringLiteral(" ORDER BY ") + colunaPesquisa(filtro.campo);
    if (filtro.campo == CampoConsultaCliente::NomeFantasia ||
        filtro.campo == CampoConsultaCliente::RazaoSocial)
        c.sql += db::textCollationClause(dialect.engine());
    // Equal names would otherwise come in no fixed order; the code settles ties. When searching by
    // code it is already the sort column.
    if (filtro.campo != CampoConsultaCliente::Codigo)
        c.sql += QStringLiteral(", CLI.COD_CLI");
    return c;
}

bool PesquisaClienteRetida(bool tresDigitos, CampoConsultaCliente campo, const QString &texto,
                           bool backspace)
{
    // Tested before the Backspace exception, so erasing the last character does not start a
    // search.
    if (texto.isEmpty())
        return true;
    // With the rule on, "ab" is held when typed but searched when reached by erasing from "abc"; a
    // code such as "7" goes through at once.
    return tresDigitos && campo != CampoConsultaCliente::Codigo && texto.size() < 3 && !backspace;
}

bool PesquisaTresDigitos(db::Database &db, int company)
{
    return marcado(db.scalar(
        QStringLiteral("SELECT PESQ_TRES_DIGITOS FROM TPARAMETROS WHERE COD_EMP = ?"), {company}));
}

UsuarioConsultaCliente LeUsuarioConsultaCliente(db::Database &db, int company, int user)
{
    UsuarioConsultaCliente u;
    // Set before the query, so the user code is kept even when no row is found.
    u.codUser = user;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_VEND, HABVISSUPER, TIPO_EXIBICAO FROM"
                                         " TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                          {company, user});
    if (q.next()) {
        u.codVend = q.value(0).toInt();
        u.habVisSuper = marcado(q.value(1));
        u.tipoExibicao = q.value(2).toInt();
    }
    // Read from the rights table on its own, so it does not depend on the TUSUARIOS row having
    // been found.
    u.semelhanca = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE"
                                            " COD_EMPRESA = ? AND COD_USER = ? AND SISTEMA = ?"
                                            " AND MENU = 1 AND ITEM = 7"),
                             {company, user, QStringLiteral("VENDAS")})
                       .toInt() > 0;
    return u;
}

} // namespace tarvo::sales
