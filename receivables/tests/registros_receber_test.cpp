#include "collection/collection_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "receivables/baixa_lote_romaneio.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                    logistics::registerLogisticsSchema, collection::registerCollectionSchema,
                    treasury::registerTreasurySchema}};
    db::Database &db = t.db();
};

// The records every receivables routine reads and writes, with the columns they name.
TEST(RegistrosReceber, EveryRecordHasItsColumnsOnTheDatabase)
{
    Fixture f;
    struct Case {
        const char *table;
        const char *columns;
    };
    const Case cases[] = {
        {"CR_TITULO", "COD_EMP COD_DIV TITULO TIPO SERIE COD_CLI DATA VALOR COD_PAGTO COD_PORT CONTA "
                      "MULTA MORA NF BOLETO SITUACAO OBS USUARIO DT_ALTERA USUARIO_INC DT_INC "
                      "OPERACAO VR_COMISSAO BC_COMISSAO COD_VEND VR_DESC_ORIG_PEDIDO"},
        {"CR_PARCELAS",
         "COD_EMP COD_DIV TITULO TIPO SERIE PARCELA VR_PAR DT_VECTO DT_VECTO_ORIG SITUACAO "
         "DT_PAGTO VR_PAGO JUROS DESCONTO TIPOLIQ VR_SALDO DT_VENCTO_TRANSP PARC_TRANSP BOLID "
         "BANCOB CARCOB OCO_REG DT_OCO_REG OCO_RET DT_OCO_RET DT_CMP_CAR DT_GER_ARQ_REM "
         "FLAG_COBREG VR_CUSEMIBOL VR_COMISSAO VR_COMISSAO_ORIG DT_BX_COMISSAO "
         "DT_BX_COMISSAO_ORIG USUARIO_BX_COMISSAO USUARIO_BX_COMISSAO_ORIG COD_USER_BX_COMISSAO "
         "COD_USER_BX_COMISSAO_ORIG MSG_BOLETO VR_ABATIMENTO VR_DESP_COB VR_DESC_ORIG_PEDIDO"},
        {"CR_RECEBIMENTO_PARCELAS", "COD_EMP COD_FIL TITULO TIPO PARCELA SERIE LOTE ROMID ROMORIG "
                                    "TIPOLIQ VR_SALDO DT_VENCTO_TRANSP PARC_TRANSP COD_BAIXA"},
        {"CR_RECEBIMENTO_PAGTO",
         "LOTE SEQ COD_FPG VALOR_PAGO DATA_PAGTO DATA_MOVTO USUARIO CMC7 COD_BAN AGENCIA "
         "CONTA_CORRENTE NUM_CHEQ NOME_CHEQUE CPF_CNPJ_CHEQUE ROMID ROMORIG INT_CX "
         "SEQ_LANCTO_CXABCO COD_BAIXA"},
        {"CR_TITULO_CANC_BX",
         "ID_CANC_BX USU_CANC_BX DATA_CANC_BX MOT_CANC_BX COD_EMP TITULO TIPO COD_DIV COD_CLI DATA "
         "VALOR COD_PAGTO COD_PORT CONTA MULTA MORA NF BOLETO SITUACAO USUARIO DT_ALTERA OBS SERIE "
         "USUARIO_INC DT_INC OPERACAO"},
        {"CR_PARCELAS_CANC_BX",
         "ID_CANC_BX COD_EMP COD_DIV TITULO SERIE TIPO PARCELA VR_PAR DT_VECTO DESCONTO JUROS "
         "DT_PAGTO VR_PAGO SITUACAO BOLID DT_VECTO_ORIG VR_CUSEMIBOL TIPOLIQ VR_SALDO "
         "DT_VENCTO_TRANSP PARC_TRANSP BANCOB CARCOB OCO_REG DT_OCO_REG DT_OCO_RET OCO_RET "
         "DT_CMP_CAR DT_GER_ARQ_REM FLAG_COBREG"},
        {"CR_RECEBIMENTO_PARCELAS_CANC_BX",
         "ID_CANC_BX LOTE ROMID ROMORIG PARCELA TIPOLIQ VR_SALDO COD_EMP TITULO TIPO SERIE "
         "DT_VENCTO_TRANSP PARC_TRANSP COD_FIL"},
        {"CR_RECEBIMENTO_PAGTO_CANC_BX",
         "ID_CANC_BX SEQ COD_FPG VALOR_PAGO DATA_PAGTO DATA_MOVTO USUARIO CMC7 COD_BAN AGENCIA "
         "CONTA_CORRENTE NUM_CHEQ LOTE ROMID ROMORIG INT_CX SEQ_LANCTO_CXABCO NOME_CHEQUE "
         "CPF_CNPJ_CHEQUE"},
        {"LG_RECEBIMENTO_PARCELAS", "COD_EMP COD_FIL TITULO TIPO LOTE JUROS DESCONTO VALOR_PAGO "
                                    "DATA_PAGTO ROMID PARCELA TIPOLIQ VR_SALDO DT_VENCTO_TRANSP "
                                    "PARC_TRANSP SERIE"},
        {"CR_ROMANEIO_PARCELAS", "COD_EMP COD_FIL TITULO TIPO LOTE JUROS DESCONTO VALOR_PAGO "
                                 "DATA_PAGTO ROMID PARCELA TIPOLIQ VR_SALDO DT_VENCTO_TRANSP "
                                 "PARC_TRANSP SERIE"},
        {"LG_RECEBIMENTO_PAGTO", "LOTE SEQ COD_FPG VALOR_PAGO DATA_PAGTO DATA_MOVTO USUARIO CMC7 "
                                 "COD_BAN AGENCIA CONTA_CORRENTE NUM_CHEQ NOME_CHEQ CNPJCPF_CHEQ"},
        {"CR_ROMANEIO_PAGTO", "LOTE SEQ COD_FPG VALOR_PAGO DATA_PAGTO DATA_MOVTO USUARIO CMC7 "
                              "COD_BAN AGENCIA CONTA_CORRENTE NUM_CHEQ"},
        {"TS_CHEQUE",
         "CHEQUE_ID COD_EMP COD_FIL COD_BAN AGENCIA CONTA_CORRENTE NUM_CHEQ VALOR_CHEQ DATA_PAGTO "
         "DATA_MOVTO STATUS OBS CMC7 NOME_CHEQUE CPF_CHEQUE DEP_LOTE DEP_DATA DEP_COD_CC "
         "DEP_USUARIO DEP_USU_DTHORA DPR_DATA DEV_DATA DEV_USUARIO DEV_USU_DTHORA DEV_ALINEA "
         "DEV_TITCR_COD_EMP DEV_TITCR_COD_DIV DEV_TITCR_TITULO DEV_TITCR_TIPO DEV_TITCR_SERIE "
         "DEV_TITCP_COD_EMP DEV_TITCP_COD_DIV DEV_TITCP_TITULO DEV_TITCP_TIPO DEV_TITCP_SERIE "
         "DT_BAIXA USUARIO_BAIXA USUARIO_EMISSAO EMITIDO DT_EMISSAO OPERACAO"},
        {"TS_CHEQUE_TITULO_CR", "CHEQUE_ID COD_EMP COD_FIL TITULO_CR TIPO PARCELA SERIE"},
        {"CB_BOLETOCOBRANCA",
         "BOLID COD_EMP COD_FIL COD_BAN COD_CAR AGENCIA CONTACORRENTE NOSSONUMERO SEUNUMERO "
         "DT_DESCONTO VLR_DESCONTO VLR_DECONTO_LIQ OCOREMESSA OCORETORNO OCO_REG DT_OCORRETORNO "
         "DT_EMISSAO DT_VENCTO VLR_BOLETO VLR_PAGO DT_CREDITO VLR_JUROSMORA COD_BANCOB AGENCIACOB "
         "TIPO_LIQUIDACAO ESPECIE ACEITE COD_INSTRUCAO1 COD_INSTRUCAO2 TEXTO_DEMONSTRATIVO "
         "TEXTO_INSTCAIXA INSTRUCAO_ENTREGA TIPO_EMISSAO PRAZO_PROTESTO ID_LIQEXTRATO "
         "ORIGEMTARIFA FLAG COD_CLI CLI_CPFCNPJ CLI_RAZAOSOCIAL CLI_ENDERECO CLI_BAIRRO "
         "CLI_CIDADE CLI_CEP CLI_UF VLR_MULTA VR_CUSEMIBOL VR_ORIG_BOL STATUS_TRADEMASTER "
         "NOSSONUMERO_DV DATA_CANCEL USUARIO_CANCEL MOTIVO_CANCEL"},
        {"CB_CARCOB", "COD_EMP COD_BAN COD_CAR VLR_MINCUSEMI VLR_CUSEMIBOL"},
        {"TPARAMETROS", "COD_EMP LOTE_CR LOTE_LG LOTE_COB CHEQUE_ID_CR COD_BAIXA_CB"},
        {"CX_MOVIMENTO", "SEQ COD_EMP COD_FIL COD_PORT COD_CTA DATA VR_MOVIM DEB_CRED TIPO_MOVTO "
                         "USUARIO_CAD DT_HORA_CAD HISTORICO TIPO_INTEGRACAO LOTE_INTEGRACAO "
                         "COD_BAIXA COD_PORT_CONTPART SEQ_LANC_CONTPART"},
        {"CX_PORTADOR", "COD_EMP COD_PORT COD_FIL COD_BAN AGENCIA CC DESCRICAO SENHA"},
        {"CX_PORTADOR_USUARIO", "COD_PORT COD_USER"},
        {"CX_CONTAS", "COD_EMP COD_FIL COD_CTA DESCRICAO DEB_CRED COD_GRUPO HISTORICO_PADRAO"},
        {"CX_GRUPO", "COD_EMP COD_FIL COD_GRUPO DESCRICAO"},
        {"CX_PARAMETROS", "COD_EMP COD_FIL HAB_LANCPARTIDADOBRADA DT_INTEGRACAO"},
        {"CX_FECHAMENTO", "COD_EMP COD_FIL COD_PORT DATA"},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromLatin1(c.table);
        SCOPED_TRACE(c.table);
        QSqlQuery q = f.db.exec(u"SELECT * FROM "_s + table + u" WHERE 1 = 0"_s);
        const QSqlRecord record = q.record();
        for (const QString &column :
             QString::fromLatin1(c.columns).split(u' ', Qt::SkipEmptyParts)) {
            EXPECT_TRUE(record.contains(column)) << column.toStdString();
        }
    }
}

// Amounts keep their declared places on both engines: the wallet's boleto cost has five, the
// settlement's money two.
TEST(RegistrosReceber, AmountsComeBackAtTheirDeclaredPlaces)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, VLR_MINCUSEMI, VLR_CUSEMIBOL)"
              " VALUES (1, '001', '17', ?, ?)"_s,
              {500.0, 2.12345});
    f.db.exec(u"INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, VALOR_PAGO) VALUES"
              " (1, 1, 1, ?)"_s,
              {101.01});
    QSqlQuery w = f.db.exec(u"SELECT VLR_MINCUSEMI, VLR_CUSEMIBOL FROM CB_CARCOB"_s);
    ASSERT_TRUE(w.next());
    EXPECT_DOUBLE_EQ(w.value(0).toDouble(), 500.0);
    EXPECT_DOUBLE_EQ(w.value(1).toDouble(), 2.12345);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VALOR_PAGO FROM CR_RECEBIMENTO_PAGTO"_s).toDouble(),
                     101.01);
}

// The instalment keeps its boleto's nosso número as an integer in BOLID: the two join as they
// stand, and an instalment with BOLID null has no boleto.
TEST(RegistrosReceber, AnInstalmentFindsItsBoletoByItsIntegerNossoNumero)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR,"
              " BOLID) VALUES (1, 1, 50, 'NF', '1', 1, 80, NULL), (1, 1, 50, 'NF', '1', 2, 80,"
              " 123456)"_s);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, BOLID, FLAG)"
              " VALUES (1, 123456, '50-2', 1, '0')"_s);
    EXPECT_FALSE(receivables::ConsultaBoletoParcela(f.db, 1, 50, 1, u"NF"_s, u"1"_s, 1));
    const auto boleto = receivables::ConsultaBoletoParcela(f.db, 1, 50, 2, u"NF"_s, u"1"_s, 1);
    ASSERT_TRUE(boleto);
    EXPECT_EQ(boleto->bolId, 123456);
    EXPECT_EQ(boleto->seuNumero, u"50-2"_s);
}

} // namespace
