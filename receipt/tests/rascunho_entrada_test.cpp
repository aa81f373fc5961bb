// Receipt drafts: saving with the document's items and batches, replacing the old draft in one
// transaction, recovering, deleting with items and batches, the closed month, and the list.

#include "receipt/entrada/rascunho_entrada.h"
#include "receipt/rascunho_routines.h"
#include "receipt/tests/nfe_entrada_fixture.h"

#include "framework/db/database.h"
#include "framework/db/server_clock.h"

#include <QFileInfo>
#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct MundoRascunho : MundoNFeEntrada {
    MundoRascunho()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }

    int conta(const char *tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabela)).toInt();
    }

    // The purchase document open with CFOP 1102, and a batch for its first item.
    std::unique_ptr<NFeEntrada> compra()
    {
        poeNaPasta(u"nota.xml"_s, documento(u"compra.xml"_s));
        std::unique_ptr<NFeEntrada> r = abre();
        r->SelecionaArquivoDaLista(u"nota.xml"_s);
        r->EscolheCFOP(u"1102"_s);
        const ItemXMLEntrada &primeiro = r->cdsdtsXMLEntradaItens.first();
        LoteValidadeEntrada lote;
        lote.COD_EMP = 1;
        lote.COD_FIL = 1;
        lote.COD_PROD = primeiro.ProdutoVinc;
        lote.ITEM = primeiro.ITEM;
        lote.SLD_INICIAL = 10;
        lote.SAIDAS = 2;
        lote.DT_VALIDADE = QDate(2027, 6, 30);
        lote.LOTE_FORNECEDOR = u"L-9"_s;
        r->cdsLoteValidade << lote;
        return r;
    }
};

// A draft is dated by its branch's day on its state's clock, not the machine's.
QDate diaDaFilial(MundoRascunho &m)
{
    return db::DataHoraFiscal(m.db(), 1, 1).date();
}

} // namespace

TEST(RascunhoEntrada, SavesTheDocumentAndRecoversItWithItsBatches)
{
    MundoRascunho m;
    std::unique_ptr<NFeEntrada> r = m.compra();
    const int itens = int(r->cdsdtsXMLEntradaItens.size());
    ASSERT_GT(itens, 1);
    m.caixas.answerYes();
    ASSERT_TRUE(SalvaRascunho(*r)) << m.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(m.caixas.texts().last().startsWith(u"Rascunho salvo com sucesso!"_s));
    EXPECT_EQ(m.conta("CE_MOVIM_RASCUNHO"), 1);
    EXPECT_EQ(m.conta("CE_MOVIM_ITEM_RASCUNHO"), itens);
    EXPECT_EQ(m.conta("CE_LOTEVALIDADE_RASCUNHO"), 1);
    EXPECT_EQ(m.db().scalar(u"SELECT SLD_FINAL FROM CE_LOTEVALIDADE_RASCUNHO"_s).toDouble(), 8);
    EXPECT_EQ(m.db().scalar(u"SELECT NUM_LOTE FROM CE_LOTEVALIDADE_RASCUNHO"_s).toInt(), 30062027);
    EXPECT_TRUE(QFileInfo::exists(QDir(m.pastaEntrada).filePath(u"_nota.xml"_s)));

    const QList<RascunhoEntrada> lista =
        PesquisaRascunhos(m.db(), 1, 1, diaDaFilial(m).addDays(-1), diaDaFilial(m));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.first().NOME_DEST, u"ALIMENTOS"_s);
    EXPECT_TRUE(PesquisaRascunhos(m.db(), 1, 2, diaDaFilial(m), diaDaFilial(m)).isEmpty());
    EXPECT_TRUE(PesquisaRascunhos(m.db(), 1, 1, diaDaFilial(m).addDays(1),
                                  diaDaFilial(m).addDays(9))
                    .isEmpty());

    // A new window recovers it, without the purchase-order link.
    std::unique_ptr<NFeEntrada> outra = m.abre();
    ASSERT_TRUE(RecuperaRascunho(*outra, lista.first().LANC))
        << m.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(outra->RecuperandoRascunho, 1);
    ASSERT_TRUE(outra->cdsdtsXMLEntrada);
    EXPECT_EQ(outra->cdsdtsXMLEntrada->NF, r->cdsdtsXMLEntrada->NF);
    EXPECT_EQ(outra->cdsdtsXMLEntrada->ChaveAcesso, r->cdsdtsXMLEntrada->ChaveAcesso);
    EXPECT_EQ(outra->codigoParceiro, u"10"_s);
    EXPECT_EQ(outra->cfop, u"1102"_s);
    ASSERT_EQ(outra->cdsdtsXMLEntradaItens.size(), itens);
    const ItemXMLEntrada &antes = r->cdsdtsXMLEntradaItens.first();
    const ItemXMLEntrada &depois = outra->cdsdtsXMLEntradaItens.first();
    EXPECT_EQ(depois.ProdutoVinc, antes.ProdutoVinc);
    EXPECT_EQ(depois.CodProd, antes.CodProd);
    // The document's fields with 4 and 2 decimals.
    EXPECT_EQ(depois.Qtd.section(u","_s, 1).size(), 4) << depois.Qtd.toStdString();
    EXPECT_EQ(depois.VrUnit.section(u","_s, 1).size(), 2) << depois.VrUnit.toStdString();
    EXPECT_TRUE(outra->vinculoPedidosCompra.cdsPedidosVinculados.isEmpty());
    ASSERT_EQ(outra->cdsLoteValidade.size(), 1);
    EXPECT_EQ(outra->cdsLoteValidade.first().ITEM, antes.ITEM);
    EXPECT_EQ(outra->cdsLoteValidade.first().COD_PROD, antes.ProdutoVinc);
    EXPECT_EQ(outra->cdsLoteValidade.first().LOTE_FORNECEDOR, u"L-9"_s);
    // Only the item with batches wrote one.
    EXPECT_EQ(m.db().scalar(u"SELECT COUNT(DISTINCT ITEM) FROM CE_LOTEVALIDADE_RASCUNHO"_s).toInt(), 1);
}

TEST(RascunhoEntrada, TheSameDocumentAsksToReplaceAndAFailingNewDraftKeepsTheOld)
{
    MundoRascunho m;
    std::unique_ptr<NFeEntrada> r = m.compra();
    m.caixas.answerYes();
    ASSERT_TRUE(SalvaRascunho(*r));
    const int antigo = m.db().scalar(u"SELECT LANC FROM CE_MOVIM_RASCUNHO"_s).toInt();

    // No to the replacement: nothing written.
    m.caixas.answerYes().answerNo();
    EXPECT_FALSE(SalvaRascunho(*r));
    EXPECT_TRUE(m.caixas.texts().last().endsWith(
        u" ATENÇÃO! Rascunho do lançamento já existe no banco de dados! Deseja substituir?"_s));
    EXPECT_EQ(m.db().scalar(u"SELECT LANC FROM CE_MOVIM_RASCUNHO"_s).toInt(), antigo);

    // A new draft whose item fails: the old draft stays whole.
    m.exec(tarvo::testing::TestDatabase::onPostgres()
               ? "CREATE FUNCTION recusa_item() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION"
                 " 'item recusado'; END $$ LANGUAGE plpgsql"
               : "SELECT 1");
    m.exec(tarvo::testing::TestDatabase::onPostgres()
               ? "CREATE TRIGGER recusa BEFORE INSERT ON CE_MOVIM_ITEM_RASCUNHO FOR EACH ROW"
                 " EXECUTE FUNCTION recusa_item()"
               : "CREATE TRIGGER recusa BEFORE INSERT ON CE_MOVIM_ITEM_RASCUNHO BEGIN SELECT"
                 " RAISE(ABORT, 'item recusado'); END");
    m.caixas.answerYes().answerYes();
    EXPECT_FALSE(SalvaRascunho(*r));
    EXPECT_TRUE(m.caixas.texts().last().startsWith(
        u"Erro ao inserir o item 1 do lançamento como rascunho! Msg.Original: "_s))
        << m.caixas.texts().last().toStdString();
    EXPECT_EQ(m.db().scalar(u"SELECT LANC FROM CE_MOVIM_RASCUNHO"_s).toInt(), antigo);
    EXPECT_EQ(m.conta("CE_MOVIM_ITEM_RASCUNHO"), int(r->cdsdtsXMLEntradaItens.size()));
    EXPECT_EQ(m.conta("CE_LOTEVALIDADE_RASCUNHO"), 1);

    // Yes to the replacement: one draft, under a new number.
    m.exec(tarvo::testing::TestDatabase::onPostgres() ? "DROP TRIGGER recusa ON CE_MOVIM_ITEM_RASCUNHO"
                                                      : "DROP TRIGGER recusa");
    m.caixas.answerYes().answerYes();
    EXPECT_TRUE(SalvaRascunho(*r));
    EXPECT_EQ(m.conta("CE_MOVIM_RASCUNHO"), 1);
    EXPECT_NE(m.db().scalar(u"SELECT LANC FROM CE_MOVIM_RASCUNHO"_s).toInt(), antigo);
    EXPECT_EQ(m.conta("CE_LOTEVALIDADE_RASCUNHO"), 1);
}

TEST(RascunhoEntrada, AClosedMonthRefusesTheDraft)
{
    MundoRascunho m;
    std::unique_ptr<NFeEntrada> r = m.compra();
    const QDate hoje = diaDaFilial(m);
    m.exec("INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, ANO, MES, STATUS_FECHADO) VALUES"
           " (1, 1, ?, ?, 'Fechado')",
           {hoje.year(), hoje.month()});
    EXPECT_FALSE(SalvaRascunho(*r));
    EXPECT_EQ(m.caixas.texts().value(0), u"ANA, período do lançamento com status FECHADO!\r"
                                         "Operação de salvar o rascunho não permitida."_s);
    EXPECT_EQ(r->focoSugerido, u"mskDtEntrada"_s);
    EXPECT_EQ(m.conta("CE_MOVIM_RASCUNHO"), 0);
}

TEST(RascunhoEntrada, ADraftWhoseSupplierIsGoneRecoversNothing)
{
    MundoRascunho m;
    std::unique_ptr<NFeEntrada> r = m.compra();
    m.caixas.answerYes();
    ASSERT_TRUE(SalvaRascunho(*r));
    const int lanc = m.db().scalar(u"SELECT LANC FROM CE_MOVIM_RASCUNHO"_s).toInt();
    m.exec("UPDATE TFORNECEDOR SET ATIVO = 'N' WHERE COD_FORN = 10");
    std::unique_ptr<NFeEntrada> outra = m.abre();
    EXPECT_FALSE(RecuperaRascunho(*outra, lanc));
    EXPECT_FALSE(outra->cdsdtsXMLEntrada);
    EXPECT_TRUE(outra->cdsdtsXMLEntradaItens.isEmpty());
    EXPECT_EQ(outra->RecuperandoRascunho, 0);
}

TEST(RascunhoEntrada, DeletingADraftTakesItsItemsAndBatches)
{
    MundoRascunho m;
    std::unique_ptr<NFeEntrada> r = m.compra();
    m.caixas.answerYes();
    ASSERT_TRUE(SalvaRascunho(*r));
    const QList<RascunhoEntrada> lista =
        PesquisaRascunhos(m.db(), 1, 1, diaDaFilial(m), diaDaFilial(m));
    ASSERT_EQ(lista.size(), 1);
    m.caixas.answerNo();
    EXPECT_FALSE(ExcluiRascunhoEscolhido(m.db(), lista.first()));
    EXPECT_EQ(m.conta("CE_MOVIM_RASCUNHO"), 1);
    m.caixas.answerYes();
    EXPECT_TRUE(ExcluiRascunhoEscolhido(m.db(), lista.first()));
    EXPECT_EQ(m.caixas.texts().last(),
              u"ANA, deseja excluir o rascunho do documento de nº"_s +
                  QString::number(lista.first().DOC) + u"?"_s);
    for (const char *tabela :
         {"CE_MOVIM_RASCUNHO", "CE_MOVIM_ITEM_RASCUNHO", "CE_LOTEVALIDADE_RASCUNHO"})
        EXPECT_EQ(m.conta(tabela), 0) << tabela;
}

// The draft writers straight: numbered headers, texts cut to their columns and amounts to
// their scale, nothing given written null, and an item or a batch without its header refused.
TEST(RascunhoEntrada, WritersNumberTheHeaderAndRefuseRowsWithoutOne)
{
    MundoRascunho m;
    const int primeiro =
        PRC_ERP_INSERE_CE_MOVIM_RASCUNHO(m.db(), {.PCOD_EMP = 1, .PDOC = 77}).PLANC;
    const int segundo =
        PRC_ERP_INSERE_CE_MOVIM_RASCUNHO(m.db(), {.PCOD_EMP = 1, .PDOC = 78}).PLANC;
    EXPECT_GT(primeiro, 0);
    EXPECT_NE(primeiro, segundo);
    EXPECT_THROW(PRC_ERP_INSERE_CE_MOVIM_RASCUNHO(m.db(), {.PDOC = 79}), Error);
    PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO(m.db(), {.PCOD_EMP = 1,
                                                   .PLANC = primeiro,
                                                   .PITEM = 1,
                                                   .PCOD_PROD = 5,
                                                   .PUNID = u"  CAIXAS  "_s,
                                                   .PVR_UNIT = 1.234567});
    QSqlQuery q = m.db().exec(u"SELECT UNID, VR_UNIT, QTD FROM CE_MOVIM_ITEM_RASCUNHO WHERE "
                              "COD_EMP = 1 AND LANC = ?"_s,
                              {primeiro});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"CAIXA"_s);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1.23457); // NUMERIC(12,5)
    EXPECT_TRUE(q.value(2).isNull());
    q.finish();
    const int semCabecalho = segundo + 100;
    EXPECT_THROW(PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO(
                     m.db(), {.PCOD_EMP = 1, .PLANC = semCabecalho, .PITEM = 1}),
                 Error);
    EXPECT_THROW(PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO(
                     m.db(), {.PCOD_EMP = 1, .PLANC = semCabecalho, .PITEM = 1}),
                 Error);
    EXPECT_EQ(m.conta("CE_MOVIM_ITEM_RASCUNHO"), 1);
    EXPECT_EQ(m.conta("CE_LOTEVALIDADE_RASCUNHO"), 0);
}
