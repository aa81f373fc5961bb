// The receipt's whole road, per fiscal case: a supplier's NF-e imported, its taxes recalculated,
// saved as an unprocessed entry and processed into stock. On every case the posted book value
// is the sum of the items', the payable or receivable is the document's total with its
// instalments adding up to it, and the chosen balance holds the items' quantities.

#include "receipt/entrada/gravacao_entrada.h"
#include "receipt/entrada/processamento_nproc.h"
#include "receipt/tests/processamento_nproc_fixture.h"
#include "receivables/titulo_pedido.h"

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct CasoEstrada {
    const char *nome;
    const char *cfop;
    int parceiro;          // 10 the supplier, 20 the customer
    const char *tipo;      // the title's kind: "P" payable, "R" receivable
    bool apenasEstoqueNF;  // "Apenas Estoque (NF)": the fiscal balance instead of the physical
};

const CasoEstrada kCasos[] = {
    {"PurchaseForResale", "1102", 10, "P", false},
    {"PurchaseIntoTheFiscalStockOnly", "1102", 10, "P", true},
    {"ReturnUnderAReversalCfop", "1411", 20, "R", false},
};

double soma(MundoProcessamento &m, const char *sql, const QVariantList &params)
{
    return m.db().scalar(QString::fromUtf8(sql), params).toDouble();
}

} // namespace

TEST(EstradaRecebimento, EachFiscalCaseIsSavedAndPostedWhole)
{
    for (const CasoEstrada &c : kCasos) {
        SCOPED_TRACE(c.nome);
        MundoProcessamento m;
        m.exec("UPDATE TCFO SET CONTAS = 'S' WHERE COD_EMP = 1");
        m.exec("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30/60/90'),"
               " (1, 5, '30/60/90 CLIENTE')");
        m.exec("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
               " VALUES (1, 3, 1, 33.33, 30), (1, 3, 2, 33.33, 60), (1, 3, 3, 33.34, 90),"
               " (1, 5, 1, 50, 30), (1, 5, 2, 50, 60)");
        m.poeNaPasta(u"nota.xml"_s, m.documento(u"compra.xml"_s));
        std::unique_ptr<NFeEntrada> r = m.abre();
        r->SelecionaArquivoDaLista(u"nota.xml"_s);
        r->EscolheCFOP(QString::fromLatin1(c.cfop));
        if (c.parceiro == 20) {
            r->codigoParceiro = u"20"_s;
            r->cdsdtsXMLEntrada->FLAG_CLI_FORN = u"C"_s;
        }
        r->apenasEstoqueNF = c.apenasEstoqueNF;
        r->RecalculaICMS();
        r->RecalculaPIS();
        r->RecalculaCOFINS();
        r->RecalculaIPI();
        ASSERT_TRUE(r->cdsdtsXMLEntrada);
        const double total = r->cdsdtsXMLEntrada->VrNF.value_or(0);
        const int lanc = GravaLancamentoNProc(*r, {});
        ASSERT_GT(lanc, 0) << m.caixas.texts().join(u" | "_s).toStdString();

        QSqlQuery h = m.db().exec(u"SELECT DOC, DATA, DT_SAIDA, COD_DIV, COD_FORN, CPG FROM"
                                  " CE_MOVIM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s,
                                  {lanc});
        ASSERT_TRUE(h.next());
        LancamentoNaoProcessado l;
        l.COD_EMP = 1;
        l.LANC = lanc;
        l.DOC = h.value(0).toInt();
        l.DATA = db::toDate(h.value(1));
        l.DT_SAIDA = db::toDate(h.value(2));
        l.COD_DIV = h.value(3).toInt();
        l.COD_DEST = h.value(4).toInt();
        l.CPG = h.value(5).toInt();
        h.finish();
        const ResultadoProcessamento p =
            ProcessaLancamentoNProc(m.db(), l, {}, OrigemProcessamento::NFeEntrada);
        ASSERT_TRUE(p.processado) << p.erro.toStdString();

        // The book: the header's accounting value is its items'.
        const QVariantList posted{p.lancEstoque};
        EXPECT_NEAR(soma(m, "SELECT VR_LV_CONTABIL FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?",
                         posted),
                    soma(m, "SELECT SUM(VR_LV_CONTABIL) FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND"
                            " LANC = ?",
                         posted),
                    0.001);
        // The stock: the quantities of the items with a product, on the chosen balance; an
        // item the document names no product of moves nothing.
        const double recebido = soma(m, "SELECT SUM(QTD) FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND"
                                        " LANC = ? AND PRODUTO <> '0'",
                                     posted);
        EXPECT_GT(recebido, 0);
        EXPECT_NEAR(soma(m, "SELECT SUM(QTD_FISICO) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1",
                         {}),
                    c.apenasEstoqueNF ? 0 : recebido, 0.0005);
        EXPECT_NEAR(soma(m, "SELECT SUM(QTD_FISCAL) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1",
                         {}),
                    c.apenasEstoqueNF ? recebido : 0, 0.0005);
        // The title: the document's total, its instalments adding up to it.
        const double sinal = QLatin1String(c.tipo) == QLatin1String("R") ? -1 : 1;
        if (QLatin1String(c.tipo) == QLatin1String("P")) {
            EXPECT_NEAR(soma(m, "SELECT VR_TOTAL FROM CP_TITULOS WHERE COD_EMP = 1 AND TITULO = ?",
                             {lanc}),
                        total, 0.001);
            EXPECT_NEAR(soma(m, "SELECT SUM(VR_PARCELA) FROM CP_PARCELAS WHERE COD_EMPR = 1 AND"
                                " COD_TITULO = ?",
                             {lanc}),
                        total, 0.001);
        } else {
            EXPECT_NEAR(soma(m, "SELECT VALOR FROM CR_TITULO WHERE COD_EMP = 1 AND TITULO = ?",
                             {l.DOC}),
                        sinal * total, 0.001);
            EXPECT_NEAR(soma(m, "SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE COD_EMP = 1 AND"
                                " TITULO = ?",
                             {l.DOC}),
                        sinal * total, 0.001);
        }
    }
}
