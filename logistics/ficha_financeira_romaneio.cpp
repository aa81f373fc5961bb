#include "logistics/ficha_financeira_romaneio.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The receipt batches of the load: those of its receipt rows that match one of its documents.
const QString kLotesDoRomaneio =
    u"SELECT R.LOTE FROM LG_RECEBIMENTO_PARCELAS R INNER JOIN LG_ROMANEIO_ITENS I ON"
    " I.COD_EMP = R.COD_EMP AND I.COD_FIL = R.COD_FIL AND I.COD_PED = R.TITULO AND"
    " I.TIPO_DOCTO = R.TIPO AND I.ROMID = R.ROMID AND I.SERIE = R.SERIE"
    " WHERE R.COD_EMP = ? AND R.ROMID = ?"_s;

} // namespace

QString ConfereFichaFinanceira(const QString &situacao)
{
    const QString s = situacao.trimmed();
    if (s == u"2"_s || s == u"3"_s)
        return {};
    return u"O Romaneio tem que estar conferido para impressão da ficha financeira"_s;
}

double TotalTitulosRomaneioCarga(db::Database &db, int company, int romId)
{
    return db
        .scalar(u"SELECT SUM(CP.VR_PAR) FROM LG_ROMANEIO_ITENS I INNER JOIN CR_PARCELAS CP ON"
                " CP.COD_EMP = I.COD_EMP AND CP.TITULO = I.COD_PED AND CP.TIPO = I.TIPO_DOCTO"
                " AND CP.COD_DIV = I.COD_FIL AND CP.SERIE = I.SERIE"
                " WHERE I.COD_EMP = ? AND I.ROMID = ? AND EXISTS (SELECT 1 FROM"
                " LG_RECEBIMENTO_PARCELAS R WHERE R.COD_EMP = I.COD_EMP AND R.COD_FIL = I.COD_FIL"
                " AND R.TITULO = I.COD_PED AND R.TIPO = I.TIPO_DOCTO AND R.ROMID = I.ROMID"
                " AND R.PARCELA = CP.PARCELA AND R.SERIE = I.SERIE)"_s,
                {company, romId})
        .toDouble();
}

FichaFinanceiraRomaneio ConsultaFichaFinanceira(db::Database &db, int company, int romId)
{
    FichaFinanceiraRomaneio f;
    const QString situacao =
        db.scalar(u"SELECT SITUACAO FROM LG_ROMANEIO WHERE "_s +
                      db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND ROMID = ?"_s,
                  {company, romId})
            .toString();
    f.recusa = ConfereFichaFinanceira(situacao);
    if (!f.recusa.isEmpty())
        return f;
    f.totalTitulos = ArredondaValor(TotalTitulosRomaneioCarga(db, company, romId), 2);
    f.linhas = receivables::ConsultaRomaLoteFichaFinanc(db, company, receivables::Viagem::Carga,
                                                        romId);
    if (f.linhas.isEmpty()) {
        f.recusa = u"Não há pedido recebido por este romaneio"_s;
        return f;
    }
    for (const receivables::LinhaFichaFinanceira &l : f.linhas)
        f.recebido += l.total;
    f.recebido = ArredondaValor(f.recebido, 2);
    f.diferenca = ArredondaValor(f.recebido - f.totalTitulos, 2);
    return f;
}

db::RowSet RecebimentosFichaAnaliticaRomaneio(db::Database &db, int company, int romId,
                                              bool razaoSocial)
{
    const QString nome = razaoSocial ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s;
    QSqlQuery q = db.exec(
        u"SELECT P.TITULO, P.TIPO, P.PARCELA, P.JUROS, P.DESCONTO, P.VALOR_PAGO, P.DATA_PAGTO,"
        " T.DATA, CP.VR_PAR, P.VR_SALDO, P.DT_VENCTO_TRANSP, P.PARC_TRANSP, P.SERIE, T.COD_CLI,"
        " TRIM(V.NOME) AS NOME, TRIM("_s +
            nome +
            u") AS NOME_FANTASIA FROM LG_RECEBIMENTO_PARCELAS P"
            " INNER JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_FIL"
            " AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
            " INNER JOIN CR_PARCELAS CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_DIV = P.COD_FIL"
            " AND CP.TITULO = P.TITULO AND CP.TIPO = P.TIPO AND CP.SERIE = P.SERIE"
            " AND CP.PARCELA = P.PARCELA"
            " LEFT JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
            " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
            " WHERE P.COD_EMP = ? AND P.LOTE IN ("_s +
            kLotesDoRomaneio +
            u") AND EXISTS (SELECT 1 FROM LG_RECEBIMENTO_PAGTO G INNER JOIN PV_FPG F ON"
            " F.COD_EMP = G.COD_EMP AND F.COD_FPG = G.COD_FPG WHERE G.COD_EMP = P.COD_EMP"
            " AND G.LOTE = P.LOTE) ORDER BY P.DATA_PAGTO, P.TITULO, P.PARCELA"_s,
        {company, company, romId});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::logistics
