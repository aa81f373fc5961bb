#include "logistics/ui/fichas_financeiras_romaneio.h"

#include "framework/report/page_dump.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

RotulosFichaRomaneio rotulos()
{
    return {9, QDate(2026, 12, 30), QTime(18, 30), u"ANA PAULA"_s};
}

TEST(FichasFinanceirasRomaneio, TheSummarySheetListsEachFormWithItsTotals)
{
    FichaFinanceiraRomaneio f;
    f.linhas = {{1, u"DINHEIRO"_s, QDate(), 50, 1},
                {2, u"CHEQUE"_s, QDate(2026, 12, 28), 50, 1},
                {2, u"CHEQUE"_s, QDate(2026, 12, 29), 40, 1}};
    f.totalTitulos = 150;
    f.recebido = 140;
    f.diferenca = -10;
    const QString texto = report::dumpPages(Tqrp_Ficha_Financ_Roma(f, rotulos()));
    for (const QString &t : {u"Ficha Financeira Romaneio"_s, u"Romaneio: 9"_s,
                             u"Usuário : ANA PAULA"_s, u"28/12/2026"_s, u"29/12/2026"_s,
                             u"Total Geral Recebido:"_s, u"140,00"_s, u"150,00"_s, u"-10,00"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    EXPECT_EQ(texto.count(u"CHEQUE"_s), 2);
}

TEST(FichasFinanceirasRomaneio, TheAnalyticSheetsSumTheirOwnRows)
{
    db::RowSet rows;
    rows.columns = {u"TITULO"_s, u"TIPO"_s, u"PARCELA"_s, u"JUROS"_s, u"DESCONTO"_s,
                    u"VALOR_PAGO"_s, u"DATA_PAGTO"_s, u"DATA"_s, u"VR_PAR"_s, u"VR_SALDO"_s,
                    u"DT_VENCTO_TRANSP"_s, u"PARC_TRANSP"_s, u"SERIE"_s, u"COD_CLI"_s,
                    u"NOME"_s, u"NOME_FANTASIA"_s};
    rows.rows = {{50, u"PD"_s, 1, 0, 6.67, 93.33, QDate(2026, 12, 30), QDate(2026, 12, 1), 100,
                  QVariant(), QVariant(), QVariant(), u"0"_s, 7, u"CARLOS"_s, u"BOM"_s},
                 {900, u"NF"_s, 1, 0, 3.33, 46.67, QDate(2026, 12, 30), QDate(2026, 12, 2), 50,
                  QVariant(), QVariant(), QVariant(), u"1"_s, 7, u"CARLOS"_s, u"BOM"_s}};
    const QString um = report::dumpPages(Tqrp_Ficha_Financ_RomaSint(rows, false, rotulos()));
    for (const QString &t : {u"Ficha Financeira Analítica"_s, u"Data Pagamento"_s, u"140,00"_s,
                             u"150,00"_s, u"-10,00"_s, u"10,00"_s, u"Total Descontos:"_s})
        EXPECT_TRUE(um.contains(t)) << t.toStdString();
    EXPECT_FALSE(um.contains(u"Dt Emissão"_s));
    const QString dois = report::dumpPages(Tqrp_Ficha_Financ_RomaSint(rows, true, rotulos()));
    EXPECT_TRUE(dois.contains(u"Dt Emissão"_s));
    EXPECT_TRUE(dois.contains(u"01/12/2026"_s));
    EXPECT_EQ(dois.count(QString(90, u'-')), 2);
}

MapaRecebimento mapa(const QString &habFinanceiro)
{
    MapaRecebimento m;
    m.linhas.columns = {u"ROMID"_s,     u"NF"_s,        u"COD_PED"_s,  u"CLIENTE"_s,
                        u"VENDEDOR"_s,  u"COD_PAGTO"_s, u"COD_PAGTO_DESC"_s, u"CIDADE"_s,
                        u"DT_VECTO"_s,  u"VR_TOTAL"_s,  u"MOTORISTA"_s, u"VEICULO"_s,
                        u"AJUDANTE"_s,  u"MOVTO"_s,     u"HAB_FINANCEIRO"_s, u"DATA"_s,
                        u"DATA_SAIDA"_s};
    m.linhas.rows = {{9, 900, 52, u"7 - BOM"_s, u"CARLOS"_s, 3, u"30 DIAS"_s, u"CAMPINAS"_s,
                      QDate(2027, 1, 29), 150.0, u"JOSE"_s, u"BAU"_s, u"PEDRO"_s, u"VENDA"_s,
                      habFinanceiro, QDateTime(QDate(2026, 12, 29), QTime()), u"30/12/2026"_s}};
    m.condicoes.columns = {u"CONDICAO"_s, u"VR_TOTAL"_s, u"QTD"_s};
    m.condicoes.rows = {{u"30 DIAS"_s, 150.0, 1}};
    m.formas.columns = {u"COD_FPG"_s, u"DESCRICAO"_s, u"TOTAL"_s, u"QTD_TITULO"_s};
    m.ocorrencias.columns = {u"COD_ORM"_s, u"DESCRICAO"_s, u"TOTAL"_s, u"QTD_TITULO"_s};
    return m;
}

TEST(FichasFinanceirasRomaneio, TheMapPrintsItsSubReportsOnlyWithRows)
{
    const QDateTime emissao(QDate(2026, 12, 30), QTime(19, 0));
    MapaRecebimento m = mapa(u"S"_s);
    QString texto = report::dumpPages(MapaRecebimentoRomaneio(m, 9, u"ANA"_s, emissao));
    for (const QString &t : {u"Mapa para Recebimento"_s, u"JOSE"_s, u"7 - BOM"_s,
                             u"29/01/2027"_s, u"Resumo por Condição de Pagamento"_s,
                             u"30/12/2026"_s, u"150,00"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    EXPECT_FALSE(texto.contains(u"Total Recebido por Forma de Recebimento"_s));
    EXPECT_FALSE(texto.contains(u"Total Recebido por Ocorrência"_s));

    m.formas.rows = {{1, u"DINHEIRO"_s, 150.0, 1}};
    m.ocorrencias.rows = {{1, u"ENTREGUE"_s, 150.0, 1}};
    texto = report::dumpPages(MapaRecebimentoRomaneio(m, 9, u"ANA"_s, emissao));
    EXPECT_TRUE(texto.contains(u"Total Recebido por Forma de Recebimento"_s));
    EXPECT_TRUE(texto.contains(u"ENTREGUE"_s));

    // Without the financial flag the row prints no due date.
    texto = report::dumpPages(MapaRecebimentoRomaneio(mapa(u"N"_s), 9, u"ANA"_s, emissao));
    EXPECT_FALSE(texto.contains(u"29/01/2027"_s));
}

} // namespace
