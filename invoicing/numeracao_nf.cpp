#include "invoicing/numeracao_nf.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/numeros_inutilizados.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString semConfiguracao()
{
    return u"A filial não tem configuração de NF."_s;
}

} // namespace

NumeroNFReservado ReservaNumeroNF(db::Database &db, int empresa, int filial, bool usaContingencia)
{
    QSqlQuery q = db::lockRows(db, u"SELECT * FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                               {empresa, filial});
    const db::RowSet linhas = db::RowSet::fromQuery(q);
    if (linhas.isEmpty())
        throw Error(semConfiguracao());
    NumeroNFReservado r;
    r.empresa = empresa;
    r.filial = filial;
    for (qsizetype c = 0; c < linhas.columns.size(); ++c)
        r.configuracao.insert(linhas.columns[c], linhas.rows.first().value(c));
    r.contingencia = usaContingencia &&
                     r.configuracao.value(u"HAB_EMISSAO_SCAN"_s).toString().trimmed() == u"S"_s;
    r.numero = r.configuracao.value(r.contingencia ? u"NF_SCAN"_s : u"NF"_s).toInt() + 1;
    r.serie = r.configuracao.value(u"SERIE"_s).toString().trimmed();
    // Numbers voided at the authority, or reserved for a voiding under way, are never given;
    // the NF-e area keeps them.
    if (!r.contingencia && NumerosInutilizadosDisponiveis())
        r.numero = SP_ERP_PROXIMA_NF_FORA_INUTILIZACAO(db, empresa, filial, r.serie, r.numero).PNF;
    return r;
}

bool NumeroNFCadastrado(db::Database &db, const NumeroNFReservado &reserva, const QString &serie)
{
    return !db.scalar(u"SELECT COD_LANC FROM NF_LANC WHERE "_s +
                          CondicaoNotaPorNumero(db, reserva.numero, false),
                      {reserva.empresa, reserva.filial, reserva.numero, serie})
                .isNull();
}

NumeroNFOcupado NumeroNFOcupadoNaSerie(db::Database &db, const NumeroNFReservado &reserva,
                                       const QString &serie)
{
    QSqlQuery q =
        db.exec(u"SELECT CASE WHEN EXISTS (SELECT 1 FROM NF_LANC WHERE "_s +
                    CondicaoNotaPorNumero(db, reserva.numero, false) +
                    u") THEN 1 ELSE 0 END, CASE WHEN EXISTS (SELECT 1 FROM CR_TITULO"
                    " WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TRIM(SERIE) = ?"
                    " AND TRIM(TIPO) = 'NF') THEN 1 ELSE 0 END"_s,
                {reserva.empresa, reserva.filial, reserva.numero, serie, reserva.empresa,
                 reserva.filial, reserva.numero, serie.trimmed()});
    NumeroNFOcupado o;
    if (q.next()) {
        o.porNota = q.value(0).toInt() != 0;
        o.porTitulo = q.value(1).toInt() != 0;
    }
    return o;
}

void GravaNumeroNF(db::Database &db, const NumeroNFReservado &reserva)
{
    const QString sql = reserva.contingencia
                            ? u"UPDATE NF_CFG_P SET NF_SCAN = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s
                            : u"UPDATE NF_CFG_P SET NF = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s;
    if (db.write(sql, {reserva.numero, reserva.empresa, reserva.filial}) == 0)
        throw Error(semConfiguracao());
}

} // namespace tarvo::invoicing
