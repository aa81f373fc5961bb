// The MDF-e query of a branch: the checks before it, the NF-e and CT-e manifests it lists, the
// authority asked once per listed manifest and the detail lists.

#include "logistics/regras/consulta_mdfe.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Branch 2 of company 1: load 1 with manifest 7/1 carrying invoices 100 (type 0), 101 (type 2)
// and 102 (type 1, not carried); load 2 with manifest 0/1 and two CT-e; load 3 without number.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        const QDateTime dia(QDate(2025, 3, 5), QTime(9, 0));
        db.exec(
            u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES (1, 7, 'VW', 'ABC1234')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'CENTRO')"_s);
        db.exec(
            u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI, ITNCOD, MDFE_DIV, MDFE_NUM,"
            " MDFE_SERIE, MDFE_CHAVEACESSO, PESBRU) VALUES (1, 1, ?, 7, 3, 2, 7, '1', 'K1', NULL),"
            " (1, 2, ?, 7, 3, 2, 0, '1', 'K2', 321.5), (1, 3, ?, 7, 3, 2, NULL, '1', 'K3', 1)"_s,
            {dia, dia, dia});
        const struct {
            int nf;
            const char *tipo;
            const char *peso;
        } notas[] = {{100, "0", "1.234,5"}, {101, "2", "10,25"}, {102, "1", "99"}};
        for (const auto &n : notas) {
            db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                    " TIPO) VALUES (1, 1, ?, 'NF', '1', ?)"_s,
                    {n.nf, QString::fromLatin1(n.tipo)});
            db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, PESO_BRUTO,"
                    " VR_LV_CONTABIL, COD_CLI, DATA) VALUES (1, 2, ?, ?, '1', ?, 50, 9, ?)"_s,
                    {n.nf, n.nf, QString::fromLatin1(n.peso), dia});
        }
        db.exec(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 9, 'MERCADO')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 1, 'SANTOS'),"
                " (1, 2, 'CAMPINAS')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_CTE (COD_EMP, ROMID, CTE_ID, CHAVE_ACESSO_CTE, CIDADE)"
                " VALUES (1, 2, 1, 'CTE-S', 1), (1, 2, 2, 'CTE-C', 2)"_s);
    }
    ConsultaMDFe periodo()
    {
        ConsultaMDFe c;
        c.filtro = FiltroMDFe::Data;
        c.inicio = c.fim = QDate(2025, 3, 5);
        return c;
    }
};

} // namespace

TEST(ConsultaMDFe, TheChecksBeforeAnyQuery)
{
    const struct {
        int filial;
        FiltroMDFe filtro;
        const char *numero;
        const char *serie;
        const char *chave;
        QString mensagem;
        CampoConsultaMDFe campo;
    } casos[] = {
        {0, FiltroMDFe::Data, "", "", "", u"Filial deve ser selecionada!"_s,
         CampoConsultaMDFe::Filial},
        {2, FiltroMDFe::Numero, " ", "1", "", u"Informe o Nº do MDFe!"_s,
         CampoConsultaMDFe::Pesquisa},
        {2, FiltroMDFe::Numero, "7", " ", "", u"Informe a série do MDFe!"_s,
         CampoConsultaMDFe::Serie},
        {2, FiltroMDFe::Chave, "", "", "  ", u"Informe a chave de acesso!"_s,
         CampoConsultaMDFe::Pesquisa},
        {2, FiltroMDFe::Chave, "", "", "K1", QString(), CampoConsultaMDFe::Nenhum},
        {2, FiltroMDFe::Data, "", "", "", QString(), CampoConsultaMDFe::Nenhum},
    };
    for (const auto &c : casos) {
        ConsultaMDFe q;
        q.filtro = c.filtro;
        q.numero = QString::fromLatin1(c.numero);
        q.serie = QString::fromLatin1(c.serie);
        q.chave = QString::fromLatin1(c.chave);
        const RecusaConsultaMDFe r = VerificaConsultaMDFe(c.filial, q);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo) << c.mensagem.toStdString();
    }
}

// A manifest numbered 0 is still listed: only a null number is left out.
TEST(ConsultaMDFe, APeriodSearchListsNfeAndCteManifestsByNumber)
{
    Fixture f;
    const db::RowSet r = ConsultaMDFes(f.db, 1, 2, f.periodo());
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"ROMID"_s).toInt(), 2);
    EXPECT_EQ(r.value(0, u"TIPO_EMITENTE"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO"_s).toDouble(), 321.5);
    EXPECT_EQ(r.value(1, u"ROMID"_s).toInt(), 1);
    EXPECT_EQ(r.value(1, u"TIPO_EMITENTE"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(r.value(1, u"PESO_BRUTO"_s).toDouble(), 1244.75);
    EXPECT_EQ(r.value(1, u"PLACA"_s).toString(), u"ABC1234"_s);
    EXPECT_EQ(r.value(1, u"ITNDES"_s).toString(), u"CENTRO"_s);

    ConsultaMDFe numero;
    numero.numero = u" 7 "_s;
    numero.serie = u"1"_s;
    EXPECT_EQ(ConsultaMDFes(f.db, 1, 2, numero).size(), 1);
    ConsultaMDFe chave;
    chave.filtro = FiltroMDFe::Chave;
    chave.chave = u"K2"_s;
    EXPECT_EQ(ConsultaMDFes(f.db, 1, 2, chave).value(0, u"ROMID"_s).toInt(), 2);
    EXPECT_TRUE(ConsultaMDFes(f.db, 2, 2, f.periodo()).isEmpty());
}

TEST(ConsultaMDFe, TheAuthorityIsAskedOncePerManifestAndItsTextShownForItsCodes)
{
    const struct {
        int codigo;
        QString resultado;
    } casos[] = {
        {100, u"Autorizado o uso do MDF-e"_s},        {101, u"Cancelamento de MDF-e homologado"_s},
        {132, u"Encerramento de MDF-e homologado"_s}, {0, u"MDFe não registrado no SEFAZ"_s},
        {217, u"MDFe não registrado no SEFAZ"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ResultadoSefaz(c.codigo, c.resultado), c.resultado);

    Fixture f;
    db::RowSet r = ConsultaMDFes(f.db, 1, 2, f.periodo());
    QStringList pedidas;
    PreencheResultadosSefaz(r, [&](const QString &chave, int &codigo, QString &motivo) {
        pedidas << chave;
        codigo = chave == u"K1"_s ? 132 : 217;
        motivo = u"Encerramento de MDF-e homologado"_s;
    });
    EXPECT_EQ(pedidas, QStringList({u"K2"_s, u"K1"_s}));
    EXPECT_EQ(r.value(0, u"RESULTADO_SEFAZ"_s).toString(), u"MDFe não registrado no SEFAZ"_s);
    EXPECT_EQ(r.value(1, u"RESULTADO_SEFAZ"_s).toString(), u"Encerramento de MDF-e homologado"_s);
}

TEST(ConsultaMDFe, DetailListsTheCarriedInvoicesAndTheCteByCity)
{
    Fixture f;
    const db::RowSet notas = NotasDoMDFe(f.db, 1, 2, 7, u"1"_s);
    ASSERT_EQ(notas.size(), 2);
    EXPECT_EQ(notas.value(0, u"NF"_s).toInt(), 100);
    EXPECT_EQ(notas.value(1, u"NF"_s).toInt(), 101);
    EXPECT_DOUBLE_EQ(notas.value(0, u"PESO_BRUTO"_s).toDouble(), 1234.5);
    EXPECT_EQ(notas.value(0, u"CLIENTE"_s).toString(), u"MERCADO"_s);
    // Invoice 101 turned into a purchase returned to supplier 9 (payment term 99, whose code
    // COD_CLI holds): it is listed under the supplier.
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
              " (1, 9, 'FABRICA RIO LTDA', 'FABRICA')"_s);
    f.db.exec(u"UPDATE NF_LANC SET CPG = 99 WHERE NF = 101"_s);
    const db::RowSet devolucao = NotasDoMDFe(f.db, 1, 2, 7, u"1"_s);
    ASSERT_EQ(devolucao.size(), 2);
    EXPECT_EQ(devolucao.value(0, u"CLIENTE"_s).toString(), u"MERCADO"_s);
    EXPECT_EQ(devolucao.value(1, u"CLIENTE"_s).toString(), u"FABRICA"_s);
    const db::RowSet ctes = CtesDoMDFe(f.db, 1, 2);
    ASSERT_EQ(ctes.size(), 2);
    EXPECT_EQ(ctes.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);
    EXPECT_EQ(ctes.value(0, u"CHAVE_ACESSO_CTE"_s).toString(), u"CTE-C"_s);
}
