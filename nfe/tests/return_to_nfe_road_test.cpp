// The road of a sale and back: the invoice a finalised order became, released and given its
// NF-e, is returned by the return wizard's rules (the whole invoice, or part of it at a changed
// quantity), and the return's NF-e is written by the same generation step. Its figures are the
// return invoice's stored ones, and those are the returned share of the sale's items.

#include "invoicing/return_choice.h"
#include "invoicing/return_effectuation.h"
#include "invoicing/return_page.h"
#include "invoicing/return_search.h"
#include "nfe/tests/order_to_nfe_road_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The return's own figures, asserted alike on both engines.
struct FigurasDevolucao {
    double vrProdutos, bcIcms, vrIcms, vrNf, vrIpiDevolvido = 0;
};

struct CasoDevolucao {
    const char *nome;
    CasoFiscal venda;
    // The quantity returned of each item of the sale; empty, the whole invoice.
    std::vector<double> devolvidas;
    FigurasDevolucao figuras;
};

const CasoFiscal kVendaDentro{.nome = "InsideCst00",
                              .uf = "SP",
                              .contribuinte = true,
                              .indFinal = 0,
                              .cst = "00",
                              .aliqIcms = 18,
                              .itens = {{10, 10}, {3, 7.77}}};

const CasoFiscal kVendaComIpi{.nome = "InsideCst00Ipi10",
                              .uf = "SP",
                              .contribuinte = true,
                              .indFinal = 0,
                              .cst = "00",
                              .aliqIcms = 18,
                              .aliqIpi = 10,
                              .itens = {{10, 10}, {3, 7.77}}};

const std::vector<CasoDevolucao> &casosDevolucao()
{
    // clang-format off
    static const std::vector<CasoDevolucao> c{
        {"WholeInvoice", kVendaDentro, {}, {123.31, 123.31, 22.2, 123.31}},
        // 4 of 10 at 10,00 and 1 of 3 at 7,77: each item's figures are its loaded ones times
        // the share (ICMS 18,00 → 7,20 and 4,20 → 1,40).
        {"PartOfEachItemAtAChangedQuantity", kVendaDentro, {4, 1}, {47.77, 47.77, 8.6, 47.77}},
        // The sale's IPI comes back as returned IPI, the share of the goods beside it.
        {"WholeIpiSaleReturnsItsIpi", kVendaComIpi, {}, {123.31, 123.31, 22.2, 135.64, 12.33}},
        {"PartOfAnIpiSaleReturnsItsIpi", kVendaComIpi, {4, 1}, {47.77, 47.77, 8.6, 52.55, 4.78}},
    };
    // clang-format on
    return c;
}

void PrintTo(const CasoDevolucao &c, std::ostream *os)
{
    *os << c.nome;
}

constexpr int kUsuario = 7; // the clerk LiberadorNF logs in

// The road's world, and the return's: CFOP 5102 comes back as 1202, which moves stock in, under
// the treatment "DEVOLUCAO DE VENDA".
class EstradaDevolucaoNFe : public ::testing::TestWithParam<CasoDevolucao>,
                            protected EstradaFiscal {
protected:
    EstradaDevolucaoNFe() : EstradaFiscal(GetParam().venda) {}
    const CasoDevolucao &d = GetParam();

    void SetUp() override
    {
        prepara();
        exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO,"
             " HAB_IMPORTACAO, HAB_EXPORTACAO, MOV_ESTOQUE) VALUES"
             " (1, 1202, '1202', 'DEVOLUCAO DE VENDA', 'E', 'N', 'N', 'N', 'S')");
        exec("UPDATE TCFO SET COD_FISCAL_DEVOL = '1202' WHERE COD_FISCAL = '5102'");
        exec("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
             " IPI, RED_BAS_CALC_FE, IND_PRES, IND_FINAL, RESSARCIMENTO_ST, TRIB_PIS_COFINS,"
             " OCULTA_ICMS) VALUES (1, 7, '1202', 'DEVOLUCAO DE VENDA', 'S', 'N', 'N', 1, 0,"
             " 'N', 'S', 'N')");
        exec("UPDATE NF_PARAMETROS SET TIPO_MOV_DEVOL = 2 WHERE COD_EMP = 1");
    }

    // The sale up to its NF-e: the order finalised, invoiced, released and generated.
    int vende()
    {
        QString texto;
        EXPECT_TRUE(finaliza(texto)) << texto.toStdString();
        QString erro;
        const int lanc = invoicing::GeraNFPedidoVenda(db, argumentos(), erro);
        EXPECT_GT(lanc, 0) << erro.toStdString();
        FormularioNFGravado formulario;
        EXPECT_EQ(EmiteNotasServidorNFe(db, liberacao(), formulario).liberadas, 1)
            << caixas.texts().join(u'|').toStdString();
        EXPECT_EQ(gera(), 1);
        return lanc;
    }

    int gera()
    {
        TdmNFe dm{db};
        ValoresNFe valores;
        LogGravado log;
        GeracaoNFe geracao(dm, valores, log);
        const ResultadoGeracaoNFe r = geracao.GeraArquivosNFe(1, 1);
        EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(u'|').toStdString() << " | "
                                        << caixas.texts().join(u'|').toStdString();
        return r.geradas;
    }

    // The return page as the clerk leaves it: the sale found and chosen, the quantities of a
    // partial return typed, the treatment picked, the page's checks passed.
    invoicing::DevolucaoRascunho devolve()
    {
        using namespace tarvo::invoicing;
        DevolucaoRascunho r;
        r.tipo = TipoNotaDevolucao::Emitida;
        r.parcial = !d.devolvidas.empty();
        FiltroBuscaDevolucao filtro;
        filtro.dataInicial = filtro.dataFinal = kDia;
        EXPECT_FALSE(BuscaDocumentosDevolucao(db, 1, r, filtro));
        EXPECT_EQ(r.documentos.size(), 1);
        for (DocumentoDevolucao &doc : r.documentos)
            doc.selecionado = true;
        const EscolhaDevolucao e = EscolheDocumentosDevolucao(db, 1, kUsuario, r);
        EXPECT_FALSE(e.aviso) << (e.aviso ? e.aviso->mensagem.toStdString() : std::string());
        for (qsizetype i = 0; i < qsizetype(d.devolvidas.size()); ++i) {
            r.itens[i].parcial = true;
            const std::optional<AvisoDevolucao> a =
                AlteraQuantidadeDevolucao(db, 1, r, int(i), d.devolvidas[std::size_t(i)]);
            EXPECT_FALSE(a) << a->mensagem.toStdString();
        }
        if (r.parcial)
            TotalizaDevolucao(db, 1, r);
        r.dataSaida = db.serverDateTime().date();
        r.cabecalho.tratamento = u"DEVOLUCAO DE VENDA"_s;
        r.cabecalho.cfop = u"1202"_s;
        bool painel = false;
        const ConferenciaDevolucao conf = ConfereDevolucao(db, 1, r, painel, false, r.dataSaida);
        EXPECT_TRUE(conf.ok()) << (conf.aviso ? conf.aviso->mensagem.toStdString() : std::string());
        return r;
    }

    // One figure of an item of an invoice.
    double doItem(const char *coluna, int lanc, int item)
    {
        return soma((u"SELECT "_s + QLatin1String(coluna) +
                     u" FROM NF_LANC_ITEM WHERE COD_LANC = ? AND ITEM = ?"_s)
                        .toUtf8()
                        .constData(),
                    {lanc, item});
    }
};

TEST_P(EstradaDevolucaoNFe, TheReturnNFeCarriesTheReturnedShareOfTheSale)
{
    const int venda = vende();
    ASSERT_GT(venda, 0);
    const QString chaveVenda =
        valor("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?", {venda})
            .toString()
            .trimmed();
    ASSERT_EQ(chaveVenda.size(), 44);

    invoicing::DevolucaoRascunho rascunho = devolve();
    const invoicing::DevolucaoEfetivada r = invoicing::EfetivaDevolucao(db, 1, kUsuario, rascunho);
    ASSERT_TRUE(r.ok) << (r.mensagens.isEmpty() ? std::string()
                                                : r.mensagens.first().mensagem.toStdString());
    const int lanc = r.codLanc;

    // The return invoice: its header the sum of its items, each item the returned share of
    // the sale's item it came from.
    cabecalhoSomaItens(lanc);
    const std::size_t itens = d.devolvidas.empty() ? c.itens.size() : d.devolvidas.size();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = ?", {lanc}).toInt(),
              int(itens));
    for (std::size_t i = 0; i < itens; ++i) {
        SCOPED_TRACE(i + 1);
        const int item = int(i + 1);
        const double vendida = c.itens[i].qtd;
        const double devolvida = d.devolvidas.empty() ? vendida : d.devolvidas[i];
        EXPECT_DOUBLE_EQ(doItem("QTD", lanc, item), devolvida);
        for (const char *coluna : {"VR_TOTAL", "BC_ICMS", "VR_ICMS"})
            EXPECT_DOUBLE_EQ(doItem(coluna, lanc, item),
                             r2(doItem(coluna, venda, item) * devolvida / vendida))
                << coluna;
        EXPECT_EQ(
            valor("SELECT CFOP_NFS FROM NF_LANC_ITEM WHERE COD_LANC = ? AND ITEM = ?", {lanc, item})
                .toString()
                .trimmed(),
            u"1202"_s);
    }
    const FigurasDevolucao &e = d.figuras;
    EXPECT_DOUBLE_EQ(soma("SELECT VR_PRODUTOS FROM NF_LANC WHERE COD_LANC = ?", {lanc}),
                     e.vrProdutos);
    EXPECT_DOUBLE_EQ(soma("SELECT BASE_ICMS FROM NF_LANC WHERE COD_LANC = ?", {lanc}), e.bcIcms);
    EXPECT_DOUBLE_EQ(soma("SELECT VR_ICMS FROM NF_LANC WHERE COD_LANC = ?", {lanc}), e.vrIcms);
    const double vrNf = soma("SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?", {lanc});
    EXPECT_DOUBLE_EQ(vrNf, e.vrNf);
    EXPECT_EQ(valor("SELECT CFOP FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString().trimmed(),
              u"1202"_s);

    // Its NF-e, by the generation step the sale's went through: signed, valid, its totals the
    // stored ones, returning the sale's key.
    ASSERT_EQ(gera(), 1);
    const QString chave = valor("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?", {lanc})
                              .toString()
                              .trimmed();
    QFile arquivo(pasta.filePath(u"NFEPENDE_"_s + chave + u".xml"_s));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
    const QByteArray pendente = arquivo.readAll();
    AssinadorTeste a;
    NFe_Util_2G util(a.configuracao());
    int status = 0;
    QString mensagem, numero, detalhe;
    const QByteArray assinado =
        util.AssinarDocumento(pendente, u"infNFe"_s, a.pfx, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    EXPECT_EQ(util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe), 5501)
        << mensagem.toStdString() << " | " << detalhe.toStdString();

    QDomDocument nfe;
    ASSERT_TRUE(nfe.setContent(pendente));
    totaisSomaItens(nfe, vrNf);
    totaisDoCabecalho(nfe, lanc);
    const QDomElement tot = abaixo(nfe.documentElement(), "ICMSTot");
    EXPECT_DOUBLE_EQ(r2(filho(tot, "vProd")), e.vrProdutos);
    EXPECT_DOUBLE_EQ(r2(filho(tot, "vBC")), e.bcIcms);
    EXPECT_DOUBLE_EQ(r2(filho(tot, "vICMS")), e.vrIcms);
    const QDomElement ide = abaixo(nfe.documentElement(), "ide");
    EXPECT_EQ(ide.firstChildElement(u"finNFe"_s).text(), u"4"_s);
    EXPECT_EQ(ide.firstChildElement(u"tpNF"_s).text(), u"0"_s) << "an entry";
    const QDomNodeList refs = nfe.elementsByTagName(u"refNFe"_s);
    ASSERT_EQ(refs.size(), 1);
    EXPECT_EQ(refs.item(0).toElement().text(), chaveVenda);
    // The sale's IPI comes back in the returned-IPI group, never as IPI of the return: each
    // item states the share of its goods returned and the IPI that share bore.
    EXPECT_DOUBLE_EQ(r2(filho(tot, "vIPI")), 0);
    EXPECT_DOUBLE_EQ(r2(filho(tot, "vIPIDevol")), e.vrIpiDevolvido);
    const QDomNodeList dets = nfe.elementsByTagName(u"det"_s);
    ASSERT_EQ(dets.size(), int(itens));
    for (int i = 0; i < dets.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QDomElement devol = abaixo(dets.item(i).toElement(), "impostoDevol");
        const double vendida = c.itens[std::size_t(i)].qtd;
        const double devolvida = d.devolvidas.empty() ? vendida : d.devolvidas[std::size_t(i)];
        const double ipiVenda = doItem("VR_IPI", venda, i + 1);
        EXPECT_DOUBLE_EQ(filho(abaixo(dets.item(i).toElement(), "IPITrib"), "vIPI"), 0);
        if (!(ipiVenda > 0)) {
            EXPECT_TRUE(devol.isNull());
            continue;
        }
        ASSERT_FALSE(devol.isNull());
        EXPECT_DOUBLE_EQ(filho(devol, "pDevol"), r2(devolvida * 100 / vendida));
        EXPECT_DOUBLE_EQ(filho(devol.firstChildElement(u"IPI"_s), "vIPIDevol"),
                         r2(ipiVenda * devolvida / vendida));
    }
    for (int i = 0; i < dets.size(); ++i)
        EXPECT_EQ(abaixo(dets.item(i).toElement(), "prod").firstChildElement(u"CFOP"_s).text(),
                  u"1202"_s)
            << "det " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Devolucoes, EstradaDevolucaoNFe, ::testing::ValuesIn(casosDevolucao()),
                         [](const ::testing::TestParamInfo<CasoDevolucao> &i) {
                             return std::string(i.param.nome);
                         });

} // namespace
