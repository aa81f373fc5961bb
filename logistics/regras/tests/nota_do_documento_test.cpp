// The reads that join a load's documents to their invoices: each finds the branch's issued
// invoice of the document's number and series, never one of the same number in another branch,
// series or company, nor for a document of number 0 an invoice waiting for its number.

#include "logistics/regras/averbacao_carga.h"
#include "logistics/regras/consulta_mdfe.h"
#include "logistics/regras/entregas_motorista.h"
#include "logistics/regras/historico_romaneio.h"
#include "logistics/regras/ocorrencias_logisticas.h"
#include "logistics/regras/produtos_clientes_romaneio.h"
#include "logistics/regras/tests/nota_do_documento_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// The rows' values of `colunas`, a row's joined by ':' and the rows by ';'.
QString figura(const db::RowSet &rows, const QStringList &colunas)
{
    QStringList linhas;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList valores;
        for (const QString &c : colunas) {
            const QVariant v = rows.value(i, c);
            valores << (v.typeId() == QMetaType::QString ? v.toString().trimmed()
                                                         : QString::number(v.toDouble()));
        }
        linhas << valores.join(u':');
    }
    return linhas.join(u';');
}

struct Caminho {
    const char *nome;
    std::function<QString(db::Database &)> figura;
    const char *esperada;
};

} // namespace

TEST(NotaDoDocumento, EachReadJoinsTheBranchsInvoiceOfTheDocumentsNumberAndSeries)
{
    NotasDaCarga f;
    const QDate inicio(2025, 3, 1);
    const QDate fim(2025, 3, 5);
    const Caminho caminhos[] = {
        {"the driver's deliveries",
         [&](db::Database &db) {
             return figura(ConsultaEntregasPorMotorista(db, 1, 3, inicio, fim),
                           {u"COD_PED"_s, u"VR_PAR"_s, u"PEDIDO"_s});
         },
         "1001:11:11;1002:12:12"},
        {"the deliveries with an occurrence",
         [&](db::Database &db) {
             return figura(PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db, 1, inicio, fim, 0),
                           {u"DESCRICAO"_s, u"FREQ"_s, u"SOMAPED"_s});
         },
         "CLIENTE AUSENTE:2:23"},
        {"the loads' history",
         [&](db::Database &db) {
             return figura(SP_ERP_CONS_HISTORICO_ROM(db, {.PCOD_EMP = 1,
                                                          .PDT_INI = inicio,
                                                          .PDT_FIM = fim,
                                                          .PSITUACAO = u"T"_s}),
                           {u"ROMID"_s, u"QTD_PED"_s, u"VR_CUSTO"_s, u"VR_TOTAL"_s});
         },
         "60:2:450:700"},
        {"the load's customers of a product",
         [&](db::Database &db) {
             return figura(SP_ERP_CONSPRODUTOSXCLIENTESPORROMID(db, 1, 60, u"100"_s),
                           {u"COD_PED"_s, u"NOME_FANTASIA"_s, u"QTD"_s});
         },
         "1001:MERCADO CENTRAL:2;1002:MERCADO CENTRAL:3"},
        {"the cargo insurance's invoices",
         [&](db::Database &db) {
             return figura(PRC_ERP_AVERBACAO_CARGA_PS(db, {.PCOD_EMP = 1,
                                                           .PCOD_FIL = 1,
                                                           .PDT_INI = u"2025-03-01"_s,
                                                           .PDT_FIM = u"2025-03-05"_s}),
                           {u"COD_PED"_s, u"VR_NF"_s, u"CNPJ"_s, u"UF"_s});
         },
         "1001:11:12345678000199:MG;1002:12:12345678000199:MG"},
        {"the branch's manifests",
         [&](db::Database &db) {
             const ConsultaMDFe numero{.numero = u"500"_s, .serie = u"1"_s};
             return figura(ConsultaMDFes(db, 1, 1, numero), {u"ROMID"_s, u"PESO_BRUTO"_s});
         },
         "60:3"},
        {"the manifest's invoices",
         [&](db::Database &db) {
             return figura(NotasDoMDFe(db, 1, 1, 500, u"1"_s),
                           {u"NF"_s, u"VR_NF"_s, u"CLIENTE"_s, u"PESO_BRUTO"_s});
         },
         "1001:11:MERCADO CENTRAL:1;1002:12:MERCADO CENTRAL:2"},
    };
    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.figura(f.db), QString::fromUtf8(c.esperada));
    }
}
