// Goods separation by load: the rows the views give per load and per vehicle (company, sector and
// date conditions bound), the three listings on screen and printer against their files, the box
// and pack columns, the page counting and the checks of the print's inputs.

#include "logistics/regras/tests/separacao_fixture.h"

#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using Fixture = tarvo::logistics::testing::SeparacaoFixture;

namespace {

using Listagem = ListagemSeparacao;
using Ordem = OrdemSeparacao;

QStringList chaves(const QList<LinhaSeparacao> &linhas)
{
    QStringList out;
    for (const LinhaSeparacao &l : linhas)
        out << (l.codPed.isEmpty() ? l.codProd : l.codProd + u"/"_s + l.codPed);
    return out;
}

QString linhaCom(const QByteArray &texto, const QByteArray &trecho)
{
    for (const QByteArray &l : texto.split('\r'))
        if (l.contains(trecho))
            return QString::fromLatin1(l).remove(u'\n');
    return {};
}

FormatoSeparacao formato(const QString &tipoFormPed = QString(), int decimais = 0)
{
    FormatoSeparacao f;
    f.tipoFormPed = tipoFormPed;
    f.vendas.TIPO_IMP_FATPDRE_PED3 = decimais;
    return f;
}

} // namespace

TEST(SeparacaoRomaneio, TheLoadsGoodsComeFromItsOrdersAndInvoicesOfTheCompany)
{
    Fixture f;
    const QList<LinhaSeparacao> itens =
        ConsultaSeparacao(f.db, 1, Listagem::Pedidos, Fixture::porRomaneio());
    // Cheese in FRIOS first, then SECOS; the cancelled order and item are left out, the invoice
    // brings its order's beans, the title brings nothing.
    EXPECT_EQ(chaves(itens), (QStringList{u"201/50"_s, u"201/51"_s, u"101/50"_s, u"101/51"_s,
                                          u"102/50"_s, u"102/900"_s}));
    EXPECT_EQ(itens[5].tipoDocto, u"NF"_s);
    EXPECT_EQ(itens[5].nomeFantasia, u"BOM"_s);
    EXPECT_EQ(itens[0].descrSetor, u"FRIOS"_s);
    EXPECT_DOUBLE_EQ(itens[1].qtd, 8.5);

    const QList<LinhaSeparacao> produtos =
        ConsultaSeparacao(f.db, 1, Listagem::Produtos, Fixture::porRomaneio());
    ASSERT_EQ(chaves(produtos), (QStringList{u"101"_s, u"102"_s, u"201"_s}));
    EXPECT_DOUBLE_EQ(produtos[0].qtd, 1440);
    EXPECT_DOUBLE_EQ(produtos[0].totFator, 120);
    EXPECT_DOUBLE_EQ(produtos[0].totPe, 2);
    EXPECT_DOUBLE_EQ(produtos[1].qtd, 30);
    EXPECT_DOUBLE_EQ(produtos[1].totFator, 3);
    EXPECT_DOUBLE_EQ(produtos[1].totPe, 0);
    EXPECT_DOUBLE_EQ(produtos[2].qtd, 12.5);

    // Another company's load lists nothing here, on every listing.
    FiltroSeparacao alheio = Fixture::porRomaneio();
    alheio.romaneio = u"70"_s;
    for (Listagem l : {Listagem::Pedidos, Listagem::Produtos, Listagem::CaixaPalete})
        EXPECT_TRUE(ConsultaSeparacao(f.db, 1, l, alheio).isEmpty());
    EXPECT_EQ(chaves(ConsultaSeparacao(f.db, 2, Listagem::Produtos, alheio)),
              QStringList{u"101"_s});
}

TEST(SeparacaoRomaneio, AnInvoiceToASupplierNamesTheSupplierNotTheCustomerOfItsCode)
{
    Fixture f;
    FiltroSeparacao devolucao = Fixture::porRomaneio();
    devolucao.romaneio = u"43"_s;
    const QList<LinhaSeparacao> itens = ConsultaSeparacao(f.db, 1, Listagem::Pedidos, devolucao);
    ASSERT_EQ(chaves(itens), QStringList{u"201/901"_s});
    EXPECT_EQ(itens[0].nomeFantasia, u"LATICINIOS SUL"_s);
    EXPECT_EQ(itens[0].razaoSocial, u"LATICINIOS DO SUL LTDA"_s);
    const QByteArray t =
        TextoSeparacao(itens, Listagem::Pedidos, devolucao, formato(), SaidaSeparacao::Tela);
    EXPECT_EQ(linhaCom(t, "901").trimmed(),
              u"NF    901        LATICINIOS SUL - LATICINIOS DO SUL LTDA"_s);
    EXPECT_FALSE(t.contains("SAO JOAO"));
    // An invoice to a customer still names the customer, once.
    const QList<LinhaSeparacao> carga40 =
        ConsultaSeparacao(f.db, 1, Listagem::Pedidos, Fixture::porRomaneio());
    ASSERT_EQ(carga40.size(), 6);
    EXPECT_EQ(carga40[5].codPed, u"900"_s);
    EXPECT_EQ(carga40[5].razaoSocial, u"MERCADO BOM LTDA"_s);
}

TEST(SeparacaoRomaneio, ConditionsOfSectorOrderingAndVehicleAreBound)
{
    Fixture f;
    const struct {
        FiltroSeparacao filtro;
        Listagem listagem;
        QStringList chaves;
    } casos[] = {
        {Fixture::porRomaneio(Ordem::SetorEstoque, u"001-SECOS"_s),
         Listagem::Produtos,
         {u"101"_s, u"102"_s}},
        {Fixture::porRomaneio(Ordem::SetorEstoque, u"002-FRIOS"_s),
         Listagem::Pedidos,
         {u"201/50"_s, u"201/51"_s}},
        {Fixture::porRomaneio(Ordem::Alfabetica),
         Listagem::Produtos,
         {u"101"_s, u"102"_s, u"201"_s}},
        {Fixture::porRomaneio(Ordem::Alfabetica),
         Listagem::Pedidos,
         {u"101/50"_s, u"101/51"_s, u"102/50"_s, u"102/900"_s, u"201/50"_s, u"201/51"_s}},
        // By box/pallet text: the invoice's order has none.
        {Fixture::porRomaneio(Ordem::CaixaPalete),
         Listagem::CaixaPalete,
         {u"102"_s, u"101"_s, u"102"_s, u"201"_s, u"101"_s, u"201"_s}},
        // By vehicle, sorted by the sector's description: FRIOS first.
        {Fixture::porVeiculo(), Listagem::Produtos, {u"201"_s, u"101"_s, u"102"_s}},
        {Fixture::porVeiculo(),
         Listagem::Pedidos,
         {u"201/50"_s, u"201/51"_s, u"101/50"_s, u"101/51"_s, u"102/50"_s, u"102/900"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.chaves.join(u' ').toStdString());
        EXPECT_EQ(chaves(ConsultaSeparacao(f.db, 1, c.listagem, c.filtro)), c.chaves);
    }
    // The delivery dates: both ends included; load 42's order of the 6th joins when asked.
    FiltroSeparacao v = Fixture::porVeiculo();
    v.fim = v.inicio;
    EXPECT_EQ(chaves(ConsultaSeparacao(f.db, 1, Listagem::Pedidos, v)),
              (QStringList{u"201/50"_s, u"101/50"_s, u"102/50"_s}));
    v.inicio = v.fim = QDate(2026, 3, 6);
    EXPECT_EQ(chaves(ConsultaSeparacao(f.db, 1, Listagem::Pedidos, v)), QStringList{u"101/54"_s});
    v.veiculo = 2;
    EXPECT_TRUE(ConsultaSeparacao(f.db, 1, Listagem::Produtos, v).isEmpty());
    // A sector item that does not start with a code is refused, not spliced.
    for (const QString &ruim : {u"1) OR (1=1"_s, u"A-SECOS"_s}) {
        SCOPED_TRACE(ruim.toStdString());
        EXPECT_THROW(ConsultaSeparacao(f.db, 1, Listagem::Produtos,
                                       Fixture::porRomaneio(Ordem::SetorEstoque, ruim)),
                     Error);
    }
}

TEST(SeparacaoRomaneio, EveryListingMatchesItsFileOnScreenAndPrinter)
{
    Fixture f;
    const struct {
        FiltroSeparacao filtro;
        Listagem listagem;
        const char *nome;
    } casos[] = {
        {Fixture::porRomaneio(), Listagem::Pedidos, "romaneio_analitico"},
        {Fixture::porRomaneio(), Listagem::Produtos, "romaneio_sintetico"},
        {Fixture::porRomaneio(Ordem::CaixaPalete), Listagem::CaixaPalete, "romaneio_caixa_palete"},
        {Fixture::porVeiculo(), Listagem::Pedidos, "veiculo_analitico"},
        {Fixture::porVeiculo(Ordem::Alfabetica), Listagem::Produtos, "veiculo_sintetico"},
    };
    const FormatoSeparacao fmt = FormatoSeparacao::le(f.db);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<LinhaSeparacao> linhas = ConsultaSeparacao(f.db, 1, c.listagem, c.filtro);
        const QString base = TARVO_LOGISTICS_DATA "/separacao_"_L1 + QLatin1String(c.nome);
        tarvo::testing::expectBytesMatchGolden(
            TextoSeparacao(linhas, c.listagem, c.filtro, fmt, SaidaSeparacao::Tela),
            base + u"_tela.txt"_s);
        tarvo::testing::expectBytesMatchGolden(
            TextoSeparacao(linhas, c.listagem, c.filtro, fmt, SaidaSeparacao::Impressora),
            base + u".prn"_s);
    }
}

TEST(SeparacaoRomaneio, BoxAndPackColumnsFollowTheFormTypeAndKeepTheirWidth)
{
    LinhaSeparacao agua;
    agua.codProd = u"101"_s;
    agua.descricao = u"AGUA MINERAL 500ML"_s;
    agua.unid = u"UN"_s;
    agua.qtd = 1440;
    agua.totFator = 120;
    agua.fatorUn = u"CX"_s;
    agua.totPe = 2.5;
    agua.peUnid = u"PAL"_s;
    LinhaSeparacao avulso = agua;
    avulso.codProd = u"102"_s;
    avulso.totFator = 0.5;
    avulso.totPe = 0;
    const FiltroSeparacao filtro = Fixture::porRomaneio(Ordem::Alfabetica);
    const auto linha = [&](const LinhaSeparacao &l, const FormatoSeparacao &fmt) {
        const QByteArray t =
            TextoSeparacao({l}, Listagem::Produtos, filtro, fmt, SaidaSeparacao::Tela);
        return linhaCom(t, l.codProd.toLatin1()).mid(6 + 1 + 44 + 2 + 12, 6 + 8);
    };
    const struct {
        FormatoSeparacao fmt;
        LinhaSeparacao linha;
        QString colunas;
    } casos[] = {
        // 120 boxes of "CX" keep the first five characters of "120 CX".
        {formato(), agua, u" 120 C   2 PAL"_s},
        {formato(QString(), 1), agua, u" 120 C 2,5 PAL"_s},
        // Form type "3": the value as it is, two spaces and the unit, with no space before,
        // cut to seven.
        {formato(u"3"_s), agua, u" 120 C2,5  PA "_s},
        // Less than one box or pack leaves the columns blank.
        {formato(), avulso, QString(14, u' ')},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.colunas.toStdString());
        EXPECT_EQ(linha(c.linha, c.fmt), c.colunas);
    }
}

TEST(SeparacaoRomaneio, APageBreaksWhenALineBringsTheCountAboveFiftySeven)
{
    QList<LinhaSeparacao> linhas;
    for (int i = 0; i < 50; ++i) {
        LinhaSeparacao l;
        l.codSet = u"1"_s;
        l.descrSetor = u"SECOS"_s;
        l.codProd = QString::number(1000 + i);
        l.descricao = u"ITEM %1"_s.arg(1000 + i);
        l.unid = u"UN"_s;
        l.qtd = 1;
        linhas << l;
    }
    const FiltroSeparacao filtro = Fixture::porRomaneio();
    const auto imprime = [&](const QList<LinhaSeparacao> &rows) {
        return TextoSeparacao(rows, Listagem::Produtos, filtro, formato(),
                              SaidaSeparacao::Impressora);
    };
    // Header (5), a blank line, the sector heading and its rule: 49 product lines fill the page
    // to 57, which still fits; the listing ends with the closing rule and one form feed.
    const QByteArray umaPagina = imprime(linhas.mid(0, 49));
    EXPECT_EQ(umaPagina.count('\x0c'), 1);
    EXPECT_TRUE(umaPagina.endsWith(QByteArray(79, '=') + "\r\n\x0c\r\n"));
    EXPECT_FALSE(umaPagina.contains("PAGINA: 2"));
    // The 50th brings the count to 58: the next page's header follows at once.
    const QByteArray duas = imprime(linhas);
    EXPECT_EQ(duas.count('\x0c'), 2);
    EXPECT_TRUE(duas.contains("ITEM 1049"));
    const qsizetype quebra = duas.indexOf("\x0c\r\nROMANEIO N 40");
    ASSERT_GT(quebra, 0);
    EXPECT_GT(quebra, duas.indexOf("ITEM 1049"));
    EXPECT_TRUE(duas.mid(quebra).contains("PAGINA: 2"));
    // A page break inside a sector does not repeat its heading.
    EXPECT_EQ(duas.count("SETOR DE ESTOQUE : SECOS"), 1);
}

TEST(SeparacaoRomaneio, AnOrderGoingOnToANewPageRepeatsItsOrderLine)
{
    QList<LinhaSeparacao> linhas;
    for (int i = 0; i < 60; ++i) {
        LinhaSeparacao l;
        l.tipoDocto = u"PD"_s;
        l.codPed = u"50"_s;
        l.nomeFantasia = u"BOM"_s;
        l.razaoSocial = u"MERCADO BOM LTDA"_s;
        l.codProd = QString::number(1000 + i);
        l.descricao = u"ITEM %1"_s.arg(1000 + i);
        l.qtd = 1;
        linhas << l;
    }
    LinhaSeparacao outro = linhas.first();
    outro.codPed = u"51"_s;
    linhas << outro;
    const QByteArray t = TextoSeparacao(linhas, Listagem::Pedidos, Fixture::porRomaneio(),
                                        formato(), SaidaSeparacao::Tela);
    const QByteArray pedido50 = "PD    50         BOM - MERCADO BOM LTDA";
    EXPECT_EQ(t.count(pedido50), 2);
    // Header (5), a blank line and the order line: 51 products fill page 1, the 52nd opens
    // page 2 with a blank line and the order line again.
    const qsizetype quebra = t.indexOf('\x0c');
    ASSERT_GT(quebra, 0);
    EXPECT_TRUE(t.mid(0, quebra).contains("ITEM 1050"));
    EXPECT_FALSE(t.mid(0, quebra).contains("ITEM 1051"));
    EXPECT_TRUE(t.mid(quebra).indexOf(pedido50) < t.mid(quebra).indexOf("ITEM 1051"));
    // Another order on a page with room: a "-" rule, a blank line and its order line.
    EXPECT_TRUE(t.contains(QByteArray(100, '-') + "\r\rPD    51 "));
}

TEST(SeparacaoRomaneio, ThePrintsInputsAreCheckedBeforeAnythingIsRead)
{
    using Campo = RecusaSeparacao::Campo;
    FiltroSeparacao semVeiculo = Fixture::porVeiculo();
    semVeiculo.veiculo = -1;
    FiltroSeparacao datas = Fixture::porVeiculo();
    datas.inicio = datas.fim.addDays(1);
    FiltroSeparacao mesmoDia = Fixture::porVeiculo();
    mesmoDia.fim = mesmoDia.inicio;
    FiltroSeparacao semNumero = Fixture::porRomaneio();
    semNumero.romaneio = u"  "_s;
    const struct {
        FiltroSeparacao filtro;
        QString mensagem;
        Campo campo;
    } casos[] = {
        {semVeiculo, u"Informe o veículo"_s, Campo::Veiculo},
        {datas, u"Data final menor que inicial"_s, Campo::DataInicial},
        {mesmoDia, QString(), Campo::Nenhum},
        {semNumero, u"Informe o Número do Romaneio"_s, Campo::Romaneio},
        {Fixture::porRomaneio(Ordem::CaixaPalete), QString(), Campo::Nenhum},
        // By vehicle there is no box/pallet listing: the hidden load number is not listed.
        {Fixture::porVeiculo(Ordem::CaixaPalete),
         u"A ordenação Caixa/Palete lista um romaneio: pesquise por Romaneio ou escolha outra"
         " ordenação."_s,
         Campo::Ordem},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const RecusaSeparacao r = VerificaFiltroSeparacao(c.filtro);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
    EXPECT_EQ(MensagemSemProdutosSeparacao(Listagem::Pedidos, BuscaSeparacao::Romaneio),
              u"Não há produtos deste romaneio cadastrados neste setor"_s);
    EXPECT_EQ(MensagemSemProdutosSeparacao(Listagem::Produtos, BuscaSeparacao::Veiculo),
              u"Não há produtos cadastrados neste setor para o veículo"_s);
    EXPECT_EQ(MensagemSemProdutosSeparacao(Listagem::Pedidos, BuscaSeparacao::Veiculo),
              u"Não há produtos cadastrado neste setor para o veículo"_s);
}

TEST(SeparacaoRomaneio, LoadNumberVehicleAndSectorListsAreTheCompanys)
{
    Fixture f;
    EXPECT_EQ(ItinerarioRomaneioSeparacao(f.db, 1, u" 40 "_s), std::optional<QString>(u"NORTE"_s));
    // Another company's load, a load without itinerary, no load at all.
    for (const QString &n : {u"70"_s, u"41"_s, u"99"_s}) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_FALSE(ItinerarioRomaneioSeparacao(f.db, 1, n).has_value());
    }
    const QList<std::pair<int, QString>> veiculos = VeiculosSeparacao(f.db, 1);
    ASSERT_EQ(veiculos.size(), 2);
    EXPECT_EQ(veiculos[0], (std::pair<int, QString>{2, u"002-ACCELO"_s}));
    EXPECT_EQ(veiculos[1], (std::pair<int, QString>{1, u"001-CARGO 816"_s}));
    QStringList setores;
    for (const auto &s : SetoresSeparacao(f.db, 1))
        setores << s.second;
    EXPECT_EQ(setores, (QStringList{u"000-TODOS"_s, u"002-FRIOS"_s, u"001-SECOS"_s}));
}

TEST(SeparacaoRomaneio, ThePreviewHeaderNamesOrderingTypeAndSector)
{
    CabecalhoPreviaSeparacao c;
    c.emissao = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
    c.ordenacao = u"Setor de Estoque"_s;
    c.tipoImpressao = u"Sintético"_s;
    c.setor = u"000-TODOS"_s;
    const QString dump =
        report::dumpPages(PreviaSeparacao(QByteArray("LINHA 1\rLINHA 2\r\x0cLINHA 3\r"), c));
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    for (const QString &t :
         {u":: ERP - Tarvo ::"_s, u"Separação de Mercadorias por Romaneio"_s,
          u"Emissão : 04/03/2026 10:00:00"_s, u"Página : 2"_s,
          u"Ordenação     : Setor de Estoque"_s, u"Tipo de Impressão: Sintético"_s,
          u"Setor Estoque : 000-TODOS"_s, u"LINHA 3"_s})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
}
