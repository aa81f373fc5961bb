#include "payables/tdm_pagar.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/ry_application_context.h"

#include <QStringList>

namespace tarvo::payables {

namespace {

Tdm_pagar *&programModule()
{
    static Tdm_pagar *module = nullptr;
    return module;
}

void abre(db::Dataset &ds)
{
    ds.Close();
    ds.setParams({db::currentCompany()});
    ds.Open();
}

} // namespace

Tdm_pagar::Tdm_pagar(db::Database &connection)
    : db_(&connection), adodtsCP_Parametros(connection), adodtsCentroCusto(connection),
      adodtsPlanoContasAnalit(connection), adodtsHistPadrao(connection), TB_TITULOS(connection),
      TB_PARCELAS(connection)
{
    adodtsCP_Parametros.setSql(
        QStringLiteral("SELECT COD_EMP, HAB_VALIDA_TOTAL_FINANCXNF, OBG_CENTRO_CUSTO,"
                       " OBRIGA_CONTA_RESULTADO FROM CP_PARAMETROS WHERE COD_EMP = ?"));
    adodtsCentroCusto.setSql(QStringLiteral("SELECT COD_CUSTOS, DESCRICAO FROM CP_CUSTOS"
                                            " WHERE COD_EMPR = ? ORDER BY COD_CUSTOS"));
    adodtsPlanoContasAnalit.setSql(
        QStringLiteral("SELECT COD_REDUZIDO, COD_CONTA, DESCRICAO FROM TS_CONTARESULTADO"
                       " WHERE COD_EMP = ? AND FLAG_SINTANALIT = 'A' ORDER BY COD_CONTA"));
    adodtsHistPadrao.setSql(QStringLiteral("SELECT COD_HIST, DESCRICAO FROM TS_HISTORICOPADRAO"
                                           " WHERE COD_EMP = ? ORDER BY COD_HIST"));
    TB_TITULOS.setName(QStringLiteral("TB_TITULOS"));
    TB_TITULOS.setSql(QStringLiteral("SELECT * FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ?"
                                     " AND TITULO = ? AND TIPO_TITULO = ?"));
    TB_PARCELAS.setName(QStringLiteral("TB_PARCELAS"));
    TB_PARCELAS.setSql(QStringLiteral("SELECT * FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN"
                                      " = ? AND COD_TITULO = ? AND TIPO = ?"
                                      " ORDER BY COD_TITULO, PARCELA"));
}

Tdm_pagar::~Tdm_pagar() = default;

void Tdm_pagar::AbreTitulo(int empresa, int fornecedor, int titulo, const QString &tipo)
{
    TB_TITULOS.Close();
    TB_TITULOS.setParams({empresa, fornecedor, titulo, tipo});
    TB_TITULOS.Open();
}

void Tdm_pagar::AbreParcelas(int empresa, int fornecedor, int titulo, const QString &tipo)
{
    TB_PARCELAS.Close();
    TB_PARCELAS.setParams({empresa, fornecedor, titulo, tipo});
    TB_PARCELAS.Open();
}

void Tdm_pagar::AbreListas()
{
    for (db::Dataset *ds :
         {&adodtsCP_Parametros, &adodtsCentroCusto, &adodtsPlanoContasAnalit, &adodtsHistPadrao})
        abre(*ds);
}

QString Tdm_pagar::Parametro(const QString &coluna)
{
    abre(adodtsCP_Parametros);
    if (adodtsCP_Parametros.RecordCount() == 0)
        return QString();
    return adodtsCP_Parametros.FieldByName(coluna).AsString().trimmed();
}

Tdm_pagar &CriaDmPagar(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_pagar>(connection, owner, QStringLiteral("dm_pagar"),
                                     &programModule());
}

Tdm_pagar *dm_pagar() { return programModule(); }

} // namespace tarvo::payables
