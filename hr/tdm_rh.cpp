/*
 * Owns the datasets behind the personnel windows and reopens them with their queries. Each Abre
 * method passes a statement and its bound values to one shared helper, so opening again with
 * another company or filter replaces the rows shown. The first module is also reachable through a
 * file-level pointer, while the second is simply constructed by its user.
 */
#include "hr/tdm_rh.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "hr/depto_pessoal.h"

#include <QDateTime>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// Its address goes to criaModulo, and dmRH only reads it, so callers of dmRH must be ready for a
// nullptr.
Tdm_RH *programa = nullptr;

// The dataset is closed first so that it can be reused with a new statement; the values must
// follow the order of the question marks.
void abre(db::Dataset &d, const QString &sql, const QVariantList &params)
{
    d.Close();
    d.setSql(sql);
    d.setParams(params);
    d.Open();
}

} // namespace

Tdm_RH::Tdm_RH(db::Database &db) : adodtsCargos(db), adodtsSetores(db)
{
    adodtsCargos.setName(u"adodtsCargos"_s);
    adodtsSetores.setName(u"adodtsSetores"_s);
}

void Tdm_RH::AbreCargos(int empresa)
{
    // The code after the name gives positions with the same description a fixed order.
    abre(adodtsCargos, u"SELECT * FROM RH_CARGOS WHERE COD_EMP = ? ORDER BY DESCRICAO, COD_CARGO"_s,
         {empresa});
}

void Tdm_RH::AbreSetores(int empresa)
{
    abre(adodtsSetores,
         u"SELECT * FROM RH_SETORES WHERE COD_EMP = ? ORDER BY DESCRICAO, COD_SETOR"_s, {empresa});
}

Tdm_RH &CriaDmRH(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_RH>(connection, owner, u"dm_RH"_s, &programa);
}

Tdm_RH *dmRH()
{
    return programa;
}

TdmDeptoPessoal::TdmDeptoPessoal(db::Database &db)
    : cdsColaborador(db), cdsTipoDesp(db), cdsFichaFinanc(db), sqlqryColabCli(db)
{
    cdsColaborador.setName(u"cdsColaborador"_s);
    cdsTipoDesp.setName(u"cdsTipoDesp"_s);
    cdsFichaFinanc.setName(u"cdsFichaFinanc"_s);
    sqlqryColabCli.setName(u"sqlqryColabCli"_s);
}

void TdmDeptoPessoal::AbreColaboradores(int empresa)
{
    abre(cdsColaborador, u"SELECT * FROM DP_COLABORADOR WHERE COD_EMP = ? ORDER BY COD_COL"_s,
         {empresa});
}

void TdmDeptoPessoal::AbreTiposDespesa(int empresa)
{
    abre(cdsTipoDesp, u"SELECT * FROM DP_TIPO_DESPESA WHERE COD_EMP = ? ORDER BY COD_TIPO"_s,
         {empresa});
}

void TdmDeptoPessoal::AbreFicha(int empresa, int filial, int colaborador, int status,
                                const QDate &de, const QDate &ate)
{
    // The statement and its values come from the rule as one pair, which keeps markers and
    // parameters matched.
    const ConsultaRH c = ConsultaFicha(empresa, filial, colaborador, status, de, ate);
    abre(cdsFichaFinanc, c.sql, c.params);
}

void TdmDeptoPessoal::AbrePedidos(int empresa, int filial, int codCli, const QDate &de,
                                  const QDate &ate, const QString &status)
{
    const ConsultaRH c = ConsultaPedidosColaborador(empresa, filial, codCli, de, ate, status);
    abre(sqlqryColabCli, c.sql, c.params);
}

} // namespace tarvo::hr
