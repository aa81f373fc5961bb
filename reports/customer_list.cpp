/*
 * Builds the customer query by adding a condition for each filter in use, and draws the result as
 * a landscape list. SQL text and bound values grow side by side, so they must be appended in the
 * same order. The registration filter compares rearranged text and does not notice an impossible
 * date; a separate check reads the stored dates and throws on the first bad one. The drawing keeps
 * the order of the rows and passes the running count to each page's footer.
 */
#include "reports/customer_list.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "reports/report_sheet.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

db::RowSet SP_ERP_CONS_CLIENTESPORVENDEDOR(db::Database &db,
                                           const SP_ERP_CONS_CLIENTESPORVENDEDOR_Args &a)
{
    // The LEFT JOINs keep customers whose city, payment condition or seller has no record. A null
    // ATIVO falls to ELSE and reads 'ATIVO'.
    QString sql =
        u"SELECT C.COD_CLI, C.RAZAO_SOCIAL, C.NOME_FANTASIA, C.CNPJ, C.IE, C.ENDERECO, C.NUMERO,"
        " C.COMPLEMENTO, C.CEP, C.BAIRRO, CI.DESCRICAO AS CIDADE, C.UF, C.TELEFONES, C.FAX,"
        " C.CELULAR, CP.DESCRICAO AS COND_PAGTO, C.DESCONTO, V.NOME,"
        " CASE WHEN C.ATIVO = 'N' THEN 'INATIVO' ELSE 'ATIVO' END AS SITUACAO FROM TCLIENTES C"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " LEFT JOIN TCPG CP ON CP.COD_EMP = C.COD_EMP AND CP.COD_PAGTO = C.CPG"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
        " WHERE C.COD_EMP = ?"_s;
    QVariantList values{a.PCOD_EMP};
    // Each code is paired with its condition, so that text and value are added together; a zero
    // code adds neither.
    const std::pair<int, const char *> codigos[] = {{a.PCOD_VEND, " AND C.VENDEDOR = ?"},
                                                    {a.PCOD_CID, " AND C.CIDADE = ?"},
                                                    {a.PCOND_PAGTO, " AND C.CPG = ?"}};
    for (const auto &[codigo, condicao] : codigos)
        if (codigo != 0) {
            sql += QLatin1String(condicao);
            values << codigo;
        }
    // A null ATIVO counts as active, in line with the SITUACAO column. A value other than "S" or
    // "N" adds no condition.
    if (a.PSITUACAO == u"S"_s)
        sql += u" AND COALESCE(C.ATIVO, 'S') <> 'N'"_s;
    else if (a.PSITUACAO == u"N"_s)
        sql += u" AND C.ATIVO = 'N'"_s;
    if (a.PDESCONTO == u"S"_s)
        sql += u" AND C.DESCONTO > 0"_s;
    // A null FLAG counts as without credit control.
    if (a.PSEM_CONTROLE_CREDITO == u"S"_s)
        sql += u" AND COALESCE(C.FLAG, 'N') <> 'S'"_s;
    // '05/03/2024' becomes '2024-03-05'. With year, month and day at fixed widths, text order is
    // date order; the length test leaves out values that cannot be cut this way.
    if (a.PCLIATIVOS == 1) {
        // "dd/mm/yyyy" rearranged compares as the date it holds.
        sql += u" AND LENGTH(C.DT_CADASTRO) = 10 AND SUBSTR(C.DT_CADASTRO, 7, 4) || '-' ||"
               " SUBSTR(C.DT_CADASTRO, 4, 2) || '-' || SUBSTR(C.DT_CADASTRO, 1, 2)"
               " BETWEEN ? AND ?"_s;
        values << a.PDT_INI.toString(u"yyyy-MM-dd"_s) << a.PDT_FINAL.toString(u"yyyy-MM-dd"_s);
    }
    const QString ordem = db::textCollationClause(db.engine());
    const QString nome = (a.PORDEM_CLI == 1 ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s) + ordem;
    // No seller, city or condition files first on both engines.
    static const char *const antes[] = {"", "", "COALESCE(V.NOME, '')",
                                        "COALESCE(CI.DESCRICAO, '')", "COALESCE(CP.DESCRICAO, '')"};
    sql += u" ORDER BY "_s;
    // The range test also guards the index into antes, which has entries 0 to 4. Another PORDEM
    // sorts by the name alone; 3 puts the city before the name.
    if (a.PORDEM >= 2 && a.PORDEM <= 4)
        sql += QLatin1String(antes[a.PORDEM]) + ordem + u", "_s;
    // The code gives customers with equal names a fixed sequence.
    sql += nome + u", C.COD_CLI"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

void ConfereDatasCadastro(db::Database &db, int PCOD_EMP)
{
    // DISTINCT brings a date shared by many customers once. Other lengths are passed over, as the
    // list's registration filter drops them too. A text such as "2024-03-05" also has ten
    // characters and is refused.
    QSqlQuery q = db.exec(u"SELECT DISTINCT DT_CADASTRO FROM TCLIENTES WHERE COD_EMP = ?"
                          " AND LENGTH(DT_CADASTRO) = 10"_s,
                          {PCOD_EMP});
    while (q.next()) {
        const QString texto = q.value(0).toString();
        if (!QDate::fromString(texto, u"dd/MM/yyyy"_s).isValid())
            throw Error(u"'%1' não é uma data válida."_s.arg(texto));
    }
}

namespace {

// Height of the footer text, shared by the footer and the page-break test so that rows stop above
// its rule.
constexpr double kRodape = 196;

// Leaves the cursor at 55, where the first customer goes. The three staggered title lines mirror a
// customer's three lines, so a column moved here must move in the detail too.
void cabecalhoClientes(FolhaRelatorio &f, const CabecalhoRelacaoClientes &cab)
{
    f.canvas.newPage();
    f.y = 8;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(287, 60, u"Emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(120, u"Relação de Clientes"_s);
    f.direita(287, 40, u"Página  : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 6;
    f.texto(10, u"Vendedor  : "_s + cab.vendedor);
    f.direita(287, 90, cab.periodo);
    f.y += 4;
    f.texto(10, u"Cidade    : "_s + cab.cidade);
    f.y += 4;
    f.texto(10, u"Situação  : "_s + cab.situacao);
    f.texto(100, u"Filtros: "_s + cab.filtros);
    f.y += 4;
    f.texto(10, u"Cond.Pagto: "_s + cab.condicao);
    f.y += 4;
    f.texto(10, u"Ordenação : "_s + cab.ordem);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
    f.texto(10, u"Cliente"_s);
    f.texto(100, u"CNPJ"_s);
    f.texto(125, u"Endereço"_s);
    f.texto(220, u"Número"_s);
    f.y += 4;
    f.texto(100, u"Insc. Estadual"_s);
    f.texto(125, u"Bairro"_s);
    f.texto(190, u"Cidade"_s);
    f.y += 4;
    f.texto(100, u"Telefones"_s);
    f.texto(150, u"Cond.Pagto"_s);
    if (cab.mostraVendedor)
        f.texto(212, u"Vendedor"_s);
    if (cab.mostraSituacao)
        f.texto(266, u"Situação"_s);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
}

// Sets the cursor itself, so the footer lands at the same height however full the page is.
void rodapeClientes(FolhaRelatorio &f, qsizetype contados)
{
    f.y = kRodape;
    f.canvas.line(10, f.y - 1, 287, f.y - 1);
    f.texto(10, u"Total de Registros: "_s + QString::number(contados));
}

} // namespace

report::Document DesenhaRelacaoClientes(const db::RowSet &rows, const CabecalhoRelacaoClientes &cab)
{
    FolhaRelatorio f(report::Orientation::Landscape, 7);
    cabecalhoClientes(f, cab);
    // The rows are not sorted again here: this choice has to agree with PORDEM_CLI for the list to
    // read in order of the printed name.
    const QString coluna = cab.razaoSocial ? u"RAZAO_SOCIAL"_s : u"NOME_FANTASIA"_s;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A customer takes 13 (4 + 4 + 5) and must end by 194. Starting at 55, ten fit on a page;
        // the eleventh would run from 185 to 198.
        if (f.y + 13 > kRodape - 2) {
            // i is the number of customers already drawn, the current one not included. The footer
            // must come before the header, which opens the next page.
            rodapeClientes(f, i);
            cabecalhoClientes(f, cab);
        }
        const auto v = [&](const QString &c) { return rows.value(i, c).toString(); };
        f.texto(10, v(u"COD_CLI"_s));
        f.texto(22, v(coluna));
        f.texto(100, v(u"CNPJ"_s));
        f.texto(125, v(u"ENDERECO"_s));
        f.texto(220, v(u"NUMERO"_s));
        f.y += 4;
        f.texto(100, v(u"IE"_s));
        f.texto(125, v(u"BAIRRO"_s));
        f.texto(190, v(u"CIDADE"_s));
        f.y += 4;
        f.texto(100, v(u"TELEFONES"_s));
        f.texto(150, v(u"COND_PAGTO"_s));
        if (cab.mostraVendedor)
            f.texto(212, v(u"NOME"_s).left(35));
        if (cab.mostraSituacao)
            f.texto(266, v(u"SITUACAO"_s));
        f.y += 5;
    }
    // Closes the last page; an empty list gets its header and a total of 0.
    rodapeClientes(f, rows.size());
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
