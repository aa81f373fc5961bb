// The settlements' statements over the plans of both engines (PostgreSQL's over a database
// without statistics): settling a delivery load, a collection route and a bank return reads no
// large table whole.

#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "receivables/baixa_automatica.h"
#include "receivables/retorno_caixa.h"
#include "settlement_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

BaixaViagemPedido pedido(db::Database &db, Viagem v, int romId, ModoIntegracao modo)
{
    BaixaViagemPedido p;
    p.viagem = v;
    p.romId = romId;
    p.dataMovto = QDate(2026, 12, 1);
    p.modo = modo;
    p.linhas = LinhasIntegracao(db, 1, v, romId, modo);
    for (LinhaIntegracao &l : p.linhas) {
        l.codPort = 5;
        l.codConta = u"101"_s;
    }
    p.parcelas = ParcelasDaViagem(ConsultaRomaLoteTitulo(db, 1, v, romId));
    return p;
}

TEST(SettlementPlans, NoSettlementReadsABigTableWhole)
{
    tarvo::receivables::testing::TripSettlementFixture f;
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = NULL"_s);
    // A cheque in a batch: its links to the batch's instalments.
    f.db.exec(u"UPDATE LG_RECEBIMENTO_PAGTO SET COD_FPG = 2 WHERE LOTE = 7 AND SEQ = 2"_s);
    // The orders of the titles, which the settlement marks paid.
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_FIL_NF, NF, SERIE)"
              " SELECT COD_EMP, 500 + TITULO, COD_DIV, TITULO, SERIE FROM CR_TITULO"
              " WHERE TIPO = 'NF'"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, SERIE) SELECT COD_EMP, TITULO, SERIE"
              " FROM CR_TITULO WHERE TIPO = 'PD'"_s);
    db::StatementRecorder recorder;
    f.db.setStatementRecorder(&recorder);
    ConsultaRomaLote(f.db, 1, Viagem::Carga, 44);
    ConsultaRomaLoteFichaFinanc(f.db, 1, Viagem::Carga, 44);
    PagamentosViagem(f.db, 1, Viagem::Carga, 44);
    for (ModoIntegracao m : {ModoIntegracao::TipoDocto, ModoIntegracao::FormaPagamento})
        LinhasIntegracao(f.db, 1, Viagem::Carga, 44, m);
    BaixaViagem(f.db, f.usuario, pedido(f.db, Viagem::Carga, 44, ModoIntegracao::TipoFpgData));
    ConsultaRomaLote(f.db, 1, Viagem::Cobranca, 60);
    TitulosSemDataPagto(f.db, 1, 60, ConsultaRomaLoteTitulo(f.db, 1, Viagem::Cobranca, 60));
    BaixaViagem(f.db, f.usuario,
                pedido(f.db, Viagem::Cobranca, 60, ModoIntegracao::FormaPagamento));
    f.db.setStatementRecorder(nullptr);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 9000 + TITULO"_s);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO) VALUES"
              " (1, 9010, '10/1')"_s);
    f.db.setStatementRecorder(&recorder);
    QList<TituloBaixadoCR> lista;
    OcorrenciaRetorno o;
    o.liquida = 1;
    o.nossoNumero = u"9010"_s;
    o.dataOcorrencia = u"02/12/2026"_s;
    o.portador = u"5-CAIXA"_s;
    o.vrPago = 100;
    const double total = AdicionaTituloBaixadoRetorno(f.db, 1, lista, o, QDate(), 0);
    IntegracaoRetorno in;
    in.portador = u"5-CAIXA"_s;
    in.conta = u"101-RECEBIMENTOS"_s;
    in.total = total;
    in.codFilPortador = 1;
    MemoRetorno m1, m2;
    IntegraLiquidacaoBoletosCaixa(f.db, f.usuario, lista, in, m1, m2);
    ObtemNossoNumeroPorSeuNumero(f.db, 1, u"10/1"_s);
    ObtemSeuNumeroPorNossoNumero(f.db, 1, u"9010"_s);
    LocalizaBoletoRetornoVencimento(f.db, 1, u"10/1"_s, u"341"_s, u"109"_s, u"01/12/2026"_s);
    LocalizaBoletoRetornoAberto(f.db, 1, u"10/1"_s, u"341"_s, u"109"_s);
    f.db.setStatementRecorder(nullptr);
    ASSERT_GT(recorder.statements().size(), 30u);
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db, recorder.statements()))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
}

} // namespace
