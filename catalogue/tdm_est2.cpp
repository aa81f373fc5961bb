/*
 * Gives the module's datasets their names and statements and, for the writable ones, the table
 * their changes go back to; no rows are read here. The registers share one shape, a select by
 * company whose parameter is filled at each open. The constructor sets that shape first and then
 * replaces the statements of the two sorted lists.
 */
#include "catalogue/tdm_est2.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"

namespace tarvo::catalogue {

namespace {

const QString companyParameter = QStringLiteral("EMPRESA_ATUAL");

// The table name is put into the text because SQL cannot bind an identifier, so it must be a name
// fixed in code, never typed input.
void prepare(db::Dataset &d, const char *name, const QString &table, bool writable)
{
    d.setName(QString::fromUtf8(name));
    d.setSql(QStringLiteral("SELECT * FROM %1 WHERE COD_EMP = :EMPRESA_ATUAL").arg(table));
    if (writable)
        d.setUpdateTable(table);
    // The current company when the statement still asks for it (searches bind their own).
    d.BeforeOpen = [](db::Dataset &rows) {
        // Looked up at each open, so the handler outlives a window's new statement and follows a
        // change of company; a statement without the parameter is left alone.
        if (db::Param *company = rows.FindParam(companyParameter))
            company->SetValue(db::currentCompany());
    };
}

} // namespace

// The datasets' initialisers take db_, so it must stay declared before them in the class.
Tdm_est2::Tdm_est2(db::Database &connection) : db_(&connection)
{
    prepare(adodtsGrupos, "adodtsGrupos", QStringLiteral("CE_GRUPOS"), true);
    prepare(adodts_Fiscal, "adodts_Fiscal", QStringLiteral("CE_FISCAL"), false);
    prepare(adodtsMarcas, "adodtsMarcas", QStringLiteral("CE_MARCAS"), true);
    prepare(adodtsClasses, "adodtsClasses", QStringLiteral("CE_CLASSES"), true);
    prepare(adodtsUnidades, "adodtsUnidades", QStringLiteral("CE_UNIDADES"), true);
    prepare(adodtsFabricante, "adodtsFabricante", QStringLiteral("CE_FABRICANTE"), true);
    prepare(adodtsTipos, "adodtsTipos", QStringLiteral("CE_TIPOS"), true);
    prepare(adodtsEmbalagem, "adodtsEmbalagem", QStringLiteral("CE_EMBALAGEM"), true);
    prepare(adodtsSetEstoque, "adodtsSetEstoque", QStringLiteral("CE_SETORESTOQUE"), true);
    prepare(adodtsSetBalanca, "adodtsSetBalanca", QStringLiteral("CE_LOCAL"), true);
    prepare(adodtsClasseSIF, "adodtsClasseSIF", QStringLiteral("CE_CLASSE_SIF"), true);
    prepare(adodtsTipoSetorEstoque, "adodtsTipoSetorEstoque",
            QStringLiteral("CE_TIPO_SETORESTOQUE"), true);
    prepare(adodtsLckTipoSetorEst, "adodtsLckTipoSetorEst", QStringLiteral("CE_TIPO_SETORESTOQUE"),
            false);
    // Must follow prepare, which would overwrite this text; the BeforeOpen set there still applies
    // because the parameter keeps its name. The collation clause qualifies DESCRICAO, so that
    // column must end the text.
    adodtsLckTipoSetorEst.setSql(
        QStringLiteral("SELECT * FROM CE_TIPO_SETORESTOQUE WHERE COD_EMP = :EMPRESA_ATUAL "
                       "ORDER BY DESCRICAO") +
        db::textCollationClause(db_->engine()));
    adodts_Fiscal.setSql(
        QStringLiteral(
            "SELECT * FROM CE_FISCAL WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO") +
        db::textCollationClause(db_->engine()));
    // Gets neither a statement nor a BeforeOpen here, so its user sets the SQL and binds the
    // parameters before opening it.
    adodtsTiposMovimento.setName(QStringLiteral("adodtsTiposMovimento"));
}

// The pointers are to members and end with the module. The list is kept by hand: a new dataset
// must be added here too.
QList<db::Dataset *> Tdm_est2::Datasets()
{
    return {&adodtsGrupos,        &adodts_Fiscal,    &adodtsMarcas,    &adodtsClasses,
            &adodtsUnidades,      &adodtsFabricante, &adodtsTipos,     &adodtsEmbalagem,
            &adodtsSetEstoque,    &adodtsSetBalanca, &adodtsClasseSIF, &adodtsLckTipoSetorEst,
            &adodtsTiposMovimento, &adodtsTipoSetorEstoque};
}

} // namespace tarvo::catalogue
