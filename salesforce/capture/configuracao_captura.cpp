/*
 * Collects the capture's settings from database tables and the registry into one plain struct that
 * later code can read without further queries. leConfiguracaoCaptura fills it source by source,
 * and whatever a source lacks keeps its default or becomes empty. InterrompeCapturaComErro is a
 * separate query whose missing answer means stop, the opposite of the switches in the struct,
 * which default to off.
 */
#include "salesforce/capture/configuracao_captura.h"

#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>
#include <QVariant>

namespace tarvo::salesforce {

namespace {

// NULL becomes empty text and padding is cut, so "S " still matches "S" and an unset switch reads
// as off.
QString texto(const QSqlQuery &q, const char *coluna)
{
    return q.value(QLatin1StringView(coluna)).toString().trimmed();
}

} // namespace

QString ChaveCapturaPedidos()
{
    return chaveSistemaTarvo() + QStringLiteral("\\CapturaPedidos");
}

ConfiguracaoCaptura leConfiguracaoCaptura(db::Database &db, int empresa)
{
    ConfiguracaoCaptura c;
    c.empresa = empresa;
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT INTEGRACAO_DUAL, HAB_CPG_IGUAL_CAD_CLI, HAB_CAPTURA_FILIAL_PDR_PD_CLI, "
                    "HAB_CORTE_AUTOMATICO, OPCAO_CORTE_AUTOMATICO, ID_AUTENTICACAO_CLI, "
                    "ARQUIVO_PDB, ORIGEM_ARQUIVO FROM PDAS_CONFIG WHERE COD_EMP = ?"),
                {empresa});
    // Without a row the switches stay false and habCpgIgualCadCli stays empty, which
    // prazoPagamento doesn't take as "N".
    if (q.next()) {
        c.integracaoDual = texto(q, "INTEGRACAO_DUAL") == u"S";
        c.habCpgIgualCadCli = texto(q, "HAB_CPG_IGUAL_CAD_CLI");
        c.capturaFilialPadraoCliente = texto(q, "HAB_CAPTURA_FILIAL_PDR_PD_CLI") == u"S";
        c.corteAutomatico = texto(q, "HAB_CORTE_AUTOMATICO") == u"S";
        c.opcaoCorteAutomatico = q.value(QStringLiteral("OPCAO_CORTE_AUTOMATICO")).toInt();
        c.idAutenticacaoCli = texto(q, "ID_AUTENTICACAO_CLI");
        c.arquivoPdb = texto(q, "ARQUIVO_PDB");
        c.origemArquivo = q.value(QStringLiteral("ORIGEM_ARQUIVO")).toString();
    }
    const sales::ParametrosVenda p = sales::ParametrosVenda::le(db);
    c.habTipoBonificacao = p.HAB_TIPO_BONIFICACAO;
    c.qtdItemPed = p.QTD_ITEM_PED;
    c.filialItinerario = p.FILIAL_ITINERARIO.trimmed() == u"S";
    c.habEmpenho =
        db.scalar(QStringLiteral("SELECT HAB_EMPENHO FROM CE_PARAMETRO")).toString().trimmed() ==
        u"S";
    const auto ids =
        registryRead(ChaveCapturaPedidos(), QStringLiteral("ClientesInterrompemCaptura"));
    // Each id is trimmed, so "12, 34" gives "12" and "34"; a doubled comma adds nothing. With no
    // registry value the list stays empty.
    if (ids)
        for (const QString &id : ids->toString().split(u',', Qt::SkipEmptyParts))
            c.idsClienteInterrompeCaptura.append(id.trimmed());
    c.idClientePrecoUnitario =
        registryRead(ChaveCapturaPedidos(), QStringLiteral("ClientePrecoUnitario"))
            .value_or(QVariant())
            .toString()
            .trimmed();
    return c;
}

bool InterrompeCapturaComErro(db::Database &db, int empresa)
{
    // The company's own row, not the table's first: a setting of another company never applies.
    QSqlQuery q = db.exec(QStringLiteral("SELECT HAB_INTERRUP_CAP_ARQPD_AFVTARVO FROM TPARAMETROS "
                                         "WHERE COD_EMP = ?"),
                          {empresa});
    if (!q.next())
        return true;
    const QString v = q.value(0).toString().trimmed();
    // NULL also reads as empty here, so an unset column stops the file. Any other text, such as
    // "N", lets it go on.
    return v.isEmpty() || v == u"S";
}

} // namespace tarvo::salesforce
