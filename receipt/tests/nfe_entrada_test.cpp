// Loading a supplier's document, its branch and header, the issuer's link to a supplier or a
// customer, the entry CFOP and the header check.

#include "receipt/entrada/nfe_entrada.h"

#include "framework/testing/fuso_da_maquina.h"
#include "receipt/tests/nfe_entrada_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// Writes the document into the folder, opens a receipt and picks the file by name, so a test
// starts with the load finished and its boxes collected in m. Callers declare m before the
// receipt, which is therefore destroyed first.
std::unique_ptr<NFeEntrada> carregaNaPasta(MundoNFeEntrada &m, const QByteArray &bytes,
                                           const QString &nome = u"nota.xml"_s)
{
    m.poeNaPasta(nome, bytes);
    std::unique_ptr<NFeEntrada> r = m.abre();
    r->SelecionaArquivoDaLista(nome);
    return r;
}

// The whole text of the box shown at loading when the issuer's CNPJ has more than one row. The
// test that uses it gets there with one supplier and one customer.
const QString kMaisDeUm =
    u"ANA, ATENÇÃO! O CNPJ vinculado ao XML foi encontrado em mais de um registro na base!\n"
    "A vinculação automática será feita após a escolha do CFOP da operação."_s;

} // namespace

TEST(CarregaNFeEntrada, CopiesTheHeaderAndShowsTheIssuer)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = carregaNaPasta(m, m.documento(u"compra.xml"_s));
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    const CabecalhoXMLEntrada &c = *r->cdsdtsXMLEntrada;
    // The branch's day in São Paulo, whatever the machine's zone.
    const QDate hoje = QDateTime::currentDateTimeUtc().toOffsetFromUtc(-3 * 3600).date();
    EXPECT_EQ(c.Serie, u"1"_s);
    EXPECT_EQ(c.Data, hoje);
    // The entry date is held twice, as a date in the header and as dd/MM/yy text in the edit
    // field, and both must show the same day.
    EXPECT_EQ(r->dataEntrada, hoje.toString(u"dd/MM/yy"_s));
    // dhEmi only: the date part; no exit date: the issue date.
    EXPECT_EQ(c.DtEmissao, QDateTime::currentDateTime().addSecs(-3600).toOffsetFromUtc(-3 * 3600).date());
    // The issue time is expected to be one hour before now. At 00:30 in São Paulo that is 23:30 of
    // the previous day, so these two dates can be one day before Data.
    EXPECT_EQ(c.DtSaida, c.DtEmissao);
    EXPECT_EQ(c.ChaveAcesso, u"35261212345678000195550010000001231403020100"_s);
    EXPECT_DOUBLE_EQ(c.VrNF.value(), 855.40);
    EXPECT_DOUBLE_EQ(c.VrProdutos.value(), 802.00);
    EXPECT_DOUBLE_EQ(c.VrICMS.value(), 118.92);
    EXPECT_DOUBLE_EQ(c.vDesconto.value(), 6.00);
    EXPECT_EQ(c.OBS, u"Pedido de compra do cliente"_s);
    EXPECT_EQ(c.FINANCEIRO_CR, u"N"_s);
    EXPECT_EQ(c.CRT, 3);
    // Loading finds a candidate but does not yet say whether it is a supplier or a customer;
    // EscolheCFOP() settles that.
    EXPECT_EQ(c.FLAG_CLI_FORN, QString());
    EXPECT_EQ(r->especie, u"NFe"_s);
    EXPECT_EQ(r->cnpjEmitente, kCnpjFornecedor);
    EXPECT_EQ(r->razaoEmitente, u"FORNECEDOR DE ALIMENTOS LTDA"_s);
    EXPECT_EQ(r->filial, 1);
    // The one supplier of the CNPJ is the candidate; no CFOP is proposed without the
    // adjustment window.
    EXPECT_EQ(r->codigoParceiro, u"10"_s);
    EXPECT_EQ(r->UFEmitente, u"SP"_s);
    EXPECT_EQ(r->cfop, QString());
    EXPECT_EQ(r->focoSugerido, u"dblckCFOCodFiscal"_s);
}

TEST(CarregaNFeEntrada, ADocumentForAnotherCompanysBranchIsRefused)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r =
        carregaNaPasta(m, m.documento(u"compra.xml"_s, kCnpjFilialOutraEmpresa));
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Arquivo XML não relacionado a nenhuma filial "
                                            "cadastrada no sistema."_s});
    EXPECT_FALSE(r->cdsdtsXMLEntrada);

    // After a good document, the refused one leaves nothing: choosing the CFOP imports the
    // good one's items again, under its own header.
    m.caixas.clear();
    m.poeNaPasta(u"boa.xml"_s, m.documento(u"simples_nacional.xml"_s));
    r->SelecionaArquivoDaLista(u"boa.xml"_s);
    // nota.xml still holds the document addressed to the other company, written by the first load.
    r->SelecionaArquivoDaLista(u"nota.xml"_s);
    // A single box means that the good document was accepted silently and only the refused one
    // complained.
    EXPECT_EQ(m.caixas.count(), 1);
    // The refused document was the last one selected, so number 45 and product SN-1 show that the
    // import went back to boa.xml for both the header and the items.
    r->EscolheCFOP(u"1102"_s);
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    EXPECT_EQ(r->cdsdtsXMLEntrada->NF, 45);
    ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), 1);
    EXPECT_EQ(r->cdsdtsXMLEntradaItens[0].CodProd, u"SN-1"_s);
}

TEST(CarregaNFeEntrada, TheSingleBranchSettingSkipsTheDestinationCheck)
{
    MundoNFeEntrada m;
    const QString ini = homePath(u"KELM.INI"_s);
    // The setting is saved before carregaNaPasta() opens the receipt, so it is in force for the
    // whole load.
    db::KelmIni kelm = db::KelmIni::load(ini);
    kelm.setValue(u"NFE"_s, u"ENTRADA_FILIAL_UNICA"_s, u"S"_s);
    kelm.save(ini);
    std::unique_ptr<NFeEntrada> r =
        carregaNaPasta(m, m.documento(u"compra.xml"_s, u"00000000000000"_s));
    EXPECT_TRUE(m.caixas.texts().isEmpty());
    // The destination CNPJ is not matched here, yet the receipt still ends up with branch 1.
    EXPECT_EQ(r->filial, 1);
    EXPECT_TRUE(r->cdsdtsXMLEntrada);
}

TEST(CarregaNFeEntrada, TheSimplesNacionalCreditIsHighlightedOnlyForItsIssuers)
{
    struct Caso {
        const char *fixture;
        const char *parametro;
        const char *destaca;
    };
    // Two conditions have to hold together: the branch's parameter is "S" and the issuer is under
    // the Simples Nacional. The second row fails the first condition and the third row fails the
    // other.
    const Caso casos[] = {
        {"simples_nacional.xml", "S", "S"},
        {"simples_nacional.xml", "N", "N"},
        {"compra.xml", "S", "N"}, // CRT 3
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.parametro);
        // A new world for each row, since the parameter is inserted under the same company and
        // branch every time.
        MundoNFeEntrada m;
        m.exec("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV, DESTACA_CREDITO_ICMS_SN)"
               " VALUES (1, 1, ?)",
               {QString::fromLatin1(c.parametro)});
        std::unique_ptr<NFeEntrada> r =
            carregaNaPasta(m, m.documento(QString::fromLatin1(c.fixture)));
        EXPECT_EQ(r->DestacaCreditoICMSSN, QString::fromLatin1(c.destaca));
    }
}

TEST(CarregaNFeEntrada, TheDialogLoadsAnyFileAndACancelReloadsThePreviousOne)
{
    MundoNFeEntrada m;
    QTemporaryDir outra;
    // The file lies outside the receipt's own folder, and its name has an inner dot: only the last
    // extension may be cut off, leaving "Fornecedor.2026".
    const QString arquivo = outra.filePath(u"Fornecedor.2026.xml"_s);
    MundoNFeEntrada::grava(arquivo, m.documento(u"compra.xml"_s));
    std::unique_ptr<NFeEntrada> r = m.abre();
    r->AbreArquivoDoDialogo(QString());
    EXPECT_FALSE(r->cdsdtsXMLEntrada); // cancelled before any choice: nothing
    r->AbreArquivoDoDialogo(arquivo);
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    EXPECT_EQ(r->NomeArquivoXML, u"Fornecedor.2026"_s);
    EXPECT_EQ(r->ArquivoDoDialogo, 1);
    // The header is dropped by hand so that its presence after the cancel proves a real reload and
    // not a leftover. An empty name is how the dialog reports a cancel.
    r->cdsdtsXMLEntrada.reset();
    r->AbreArquivoDoDialogo(QString());
    EXPECT_TRUE(r->cdsdtsXMLEntrada);
}

TEST(CabecalhoNFeEntrada, EntryDateAndKeyChecks)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = carregaNaPasta(m, m.documento(u"compra.xml"_s));
    const QDate saida = r->cdsdtsXMLEntrada->DtSaida;
    // The exit date is the lower limit: one day earlier is refused, and the same day is accepted
    // below.
    r->dataEntrada = saida.addDays(-1).toString(u"dd/MM/yy"_s);
    EXPECT_FALSE(r->ValidaDataEntrada());
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Data Inválida!"_s});
    EXPECT_EQ(r->focoSugerido, u"mskDtEntrada"_s);
    m.caixas.clear();
    r->dataEntrada = saida.toString(u"dd/MM/yy"_s);
    EXPECT_TRUE(r->ValidaDataEntrada());
    // Well formed as dd/MM/yy, but February has no 31st day, so it must be refused as well.
    r->dataEntrada = u"31/02/26"_s;
    EXPECT_FALSE(r->ValidaDataEntrada());
    m.caixas.clear();

    // An access key has 44 digits. One digit short gives the message, and 44 digits let the query
    // go on.
    EXPECT_FALSE(r->ValidaChaveConsulta(QString(43, u'1')));
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Impossível consultar. Chave inválida!"_s});
    EXPECT_TRUE(r->ValidaChaveConsulta(QString(44, u'1')));
}

TEST(CabecalhoNFeEntrada, TheHeaderCheckReportsTheFirstMissingPart)
{
    MundoNFeEntrada m;
    // Built straight on the database with no document loaded: the check looks at the fields of the
    // form, which the test fills by hand.
    NFeEntrada r(m.db());
    r.arquivoSelecionado = u"nota.xml"_s;
    EXPECT_FALSE(r.ValidaCabecalhoEntrada()); // neither branch nor date
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Selecione a filial desejada."_s});
    EXPECT_EQ(r.focoSugerido, u"dblckFilial"_s);

    // A null mensagem marks the row in which the check passes, with no box and no focus change.
    struct Caso {
        const char *arquivo;
        int filial;
        const char *cfop, *data, *parceiro, *mensagem, *foco;
    };
    // Each of the first four rows leaves one part out of an otherwise complete header, so the
    // message and the focus point to that part. A blank CFOP counts as none chosen, and a date
    // with only the mask's slashes counts as empty.
    const Caso casos[] = {
        {"", 1, "1102", "01/12/26", "10",
         "Selecione a NFe de entrada antes de fazer sua integração.", "cbbNomArq"},
        {"nota.xml", 1, " ", "01/12/26", "10",
         "Selecione o CFOP correspondente à operação de integração da NFe de entrada.",
         "dblckCFOCodFiscal"},
        {"nota.xml", 1, "1102", "  /  /  ", "10", "Selecione a data de entrada.", "mskDtEntrada"},
        {"nota.xml", 1, "1102", "01/12/26", "",
         "Selecione o fornecedor/cliente correspondente à operação de integração da NFe de "
         "entrada.",
         "dbeCodForn"},
        {"nota.xml", 1, "1102", "01/12/26", "10", nullptr, ""},
    };
    for (const Caso &c : casos) {
        m.caixas.clear();
        // The rows share one receipt. Without this, the last row, which expects no focus, would
        // still find "dbeCodForn" from the row before it.
        r.focoSugerido.clear();
        r.arquivoSelecionado = QString::fromUtf8(c.arquivo);
        r.filial = c.filial;
        r.cfop = QString::fromUtf8(c.cfop);
        r.dataEntrada = QString::fromUtf8(c.data);
        r.codigoParceiro = QString::fromUtf8(c.parceiro);
        EXPECT_EQ(r.ValidaCabecalhoEntrada(), c.mensagem == nullptr);
        EXPECT_EQ(m.caixas.texts(),
                  c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        EXPECT_EQ(r.focoSugerido, QString::fromUtf8(c.foco));
    }
}

TEST(CabecalhoNFeEntrada, ItemStatusAndRegisteredCfop)
{
    // The register's total is compared with the document's total less the discount: 100 − 6 = 94
    // is "Igual", and a difference of one cent is already "Menor" or "Maior". Two cases come
    // before the comparison: an item without a linked product is "S/Conf" even when the totals
    // agree, and a register total of 0 is "Vazio" rather than "Menor".
    struct Caso {
        int produto;
        double nfe, cadastro, desconto;
        const char *status;
    };
    const Caso casos[] = {
        {0, 100, 100, 0, "S/Conf"},   {7, 100, 0, 0, "Vazio"},
        {7, 100, 99.99, 0, "Menor"},  {7, 100, 100.01, 0, "Maior"},
        {7, 100, 94, 6, "Igual"},     {7, 100, 99, 1, "Igual"},
    };
    for (const Caso &c : casos) {
        ItemXMLEntrada item;
        item.ProdutoVinc = c.produto;
        item.VlrTotalNFe = c.nfe;
        item.VrlTotalProdCad = c.cadastro;
        item.vDesc = c.desconto;
        EXPECT_EQ(NFeEntrada::StatusConferenciaItem(item), QString::fromLatin1(c.status))
            << c.cadastro;
    }
    MundoNFeEntrada m;
    NFeEntrada r(m.db());
    // Blanks around the code are ignored.
    EXPECT_TRUE(r.CFOPCadastrado(u" 1102 "_s));
    EXPECT_FALSE(r.CFOPCadastrado(u"5405"_s)); // another company's
}

TEST(EmitenteNFeEntrada, ASupplierAndACustomerOfOneCnpjWaitForTheCfop)
{
    MundoNFeEntrada m;
    // Without a WHERE, so the world's customers get the supplier's CNPJ and the issuer matches a
    // row in both registers.
    m.exec("UPDATE TCLIENTES SET CNPJ = ?", {kCnpjFornecedor});
    std::unique_ptr<NFeEntrada> r = carregaNaPasta(m, m.documento(u"compra.xml"_s));
    EXPECT_EQ(m.caixas.texts(), QStringList{kMaisDeUm});
    // With two matches neither is taken: the candidate list and the party code stay empty until a
    // CFOP says which kind of party is meant.
    EXPECT_TRUE(r->adodtsFornCli.isEmpty());
    EXPECT_EQ(r->codigoParceiro, QString());

    m.caixas.clear();
    r->EscolheCFOP(u"1102"_s); // E/N: the supplier
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(r->cdsdtsXMLEntrada->FLAG_CLI_FORN, u"F"_s);
    // The header's CPG goes with the linked party: 3 with this supplier, 5 once the customer takes
    // its place.
    EXPECT_EQ(r->cdsdtsXMLEntrada->CPG, 3);
    EXPECT_EQ(r->codigoParceiro, u"10"_s);
    EXPECT_EQ(r->nomeParceiro, u"ALIMENTOS"_s);
    EXPECT_EQ(r->adodtsFornCliTag, 0);
    EXPECT_EQ(r->IPIBasePISCOFINS, u"S"_s);
    EXPECT_EQ(r->NaoTribOutrasBCICMS, u"N"_s);

    // The party is decided again at each choice of CFOP, without reloading the document, and the
    // values set for the supplier must all be replaced.
    r->EscolheCFOP(u"1202"_s); // E/S: the customer
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(r->cdsdtsXMLEntrada->FLAG_CLI_FORN, u"C"_s);
    EXPECT_EQ(r->cdsdtsXMLEntrada->CPG, 5);
    EXPECT_EQ(r->codigoParceiro, u"20"_s);
    EXPECT_EQ(r->nomeParceiro, u"MERCADO"_s);
    // The state follows the linked party as well: the same document gives SP when the supplier is
    // the candidate.
    EXPECT_EQ(r->UFEmitente, u"RJ"_s);
    EXPECT_EQ(r->IPIBasePISCOFINS, u"N"_s); // no fiscal treatment for 1202
    EXPECT_TRUE(r->mostraDevolucaoVenda);

    r->EscolheCFOP(u"1411"_s); // another return CFOP without the sales-return mark
    EXPECT_FALSE(r->mostraDevolucaoVenda);
}

TEST(EmitenteNFeEntrada, TheSameCnpjInAnotherCompanyIsNotASecondRow)
{
    MundoNFeEntrada m;
    // Both the code 10 and the CNPJ repeat those of company 1's supplier. A search that left out
    // the company would find two rows and put off the link, as in the previous test.
    m.exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CNPJ, ATIVO) VALUES"
           " (2, 10, 'DA OUTRA', ?, 'S')",
           {kCnpjFornecedor});
    std::unique_ptr<NFeEntrada> r = carregaNaPasta(m, m.documento(u"compra.xml"_s));
    EXPECT_TRUE(m.caixas.texts().isEmpty());
    EXPECT_EQ(r->adodtsFornCli.size(), 1);
    EXPECT_EQ(r->codigoParceiro, u"10"_s);
}

TEST(EmitenteNFeEntrada, InactiveUnknownAndTypedParties)
{
    MundoNFeEntrada m;
    // Changed before the load, since it is loading that looks for the issuer and reports an
    // inactive one.
    m.exec("UPDATE TFORNECEDOR SET ATIVO = 'N'");
    std::unique_ptr<NFeEntrada> r = carregaNaPasta(m, m.documento(u"compra.xml"_s));
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Fornecedor 10 - ALIMENTOS está inativo! Impossível realizar o vínculo "
                          "automático no lançamento!"_s});
    EXPECT_TRUE(r->adodtsFornCli.isEmpty());
    m.caixas.clear();
    r->EscolheCFOP(u"1102"_s);
    // Boxes raised by the CFOP choice are of no interest here; what is compared is the answer to
    // the typed code.
    m.caixas.clear();
    // The code is typed first and checked when the field is left. An inactive supplier is refused
    // on this path too, not just in the automatic link.
    r->DefineCodigoParceiro(u"10"_s);
    r->SaiCodigoParceiro();
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Fornecedor não cadastrado ou está inativo!"_s});
    EXPECT_EQ(r->focoSugerido, u"dbeCodForn"_s);

    // A CNPJ nobody has: shown in red.
    m.exec("UPDATE TFORNECEDOR SET CNPJ = '00000000000191'");
    m.caixas.clear();
    // The same file is selected again so that the issuer is searched in the changed register.
    r->SelecionaArquivoDaLista(u"nota.xml"_s);
    EXPECT_EQ(r->nomeParceiro, u"FORNECEDOR/CLIENTE NÃO CADASTRADO"_s);
    EXPECT_TRUE(r->nomeParceiroEmVermelho);

    // "0" with a CFOP chosen opens the lookup of the CFOP's kind.
    m.exec("UPDATE TFORNECEDOR SET ATIVO = 'S'");
    int pesquisas = 0;
    // Stands in for the lookup window: it counts how often it is opened and answers with supplier
    // 10. A code of "0" asks for it, and 1102 is a supplier's CFOP, so this is the lookup
    // expected.
    r->pesquisaFornecedor = [&pesquisas]() -> std::optional<int> {
        ++pesquisas;
        return 10;
    };
    r->EscolheCFOP(u"1102"_s);
    r->DefineCodigoParceiro(u"0"_s);
    m.caixas.clear();
    r->SaiCodigoParceiro();
    EXPECT_EQ(pesquisas, 1);
    // Supplier 10 is active again but still has the changed CNPJ, so a party picked in the lookup
    // is accepted without matching the issuer's CNPJ.
    EXPECT_EQ(r->codigoParceiro, u"10"_s);
    EXPECT_EQ(r->nomeParceiro, u"ALIMENTOS"_s);
    EXPECT_TRUE(m.caixas.texts().isEmpty());
}

TEST(EmitenteNFeEntrada, ChangingThePartyDropsTheOrderLinksUnlessTheyAreBeingMade)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = carregaNaPasta(m, m.documento(u"compra.xml"_s));
    int descartes = 0;
    // Set after the load, so that only the changes of party made below are counted.
    r->descartaVinculosPedidos = [&descartes] { ++descartes; };
    r->DefineCodigoParceiro(u"11"_s);
    EXPECT_EQ(descartes, 1);
    // While the links are being made, the change of party belongs to that work, and dropping the
    // links would undo it. The counter therefore stays at 1.
    r->vinculandoPedidos = true;
    r->DefineCodigoParceiro(u"10"_s);
    EXPECT_EQ(descartes, 1);
}

TEST(EmitenteNFeEntrada, AReturnFromACustomerLinksItByTheReturnCfop)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = carregaNaPasta(m, m.documento(u"devolucao.xml"_s));
    EXPECT_EQ(r->codigoParceiro, u"20"_s);
    // A purchase CFOP asks for a supplier: the customer candidate is dropped.
    r->EscolheCFOP(u"1102"_s);
    // The flag follows the CFOP even when no party of that kind is found for the issuer.
    EXPECT_EQ(r->cdsdtsXMLEntrada->FLAG_CLI_FORN, u"F"_s);
    EXPECT_TRUE(r->adodtsFornCli.isEmpty());
    m.caixas.clear();
    r->EscolheCFOP(u"1202"_s);
    EXPECT_EQ(r->cdsdtsXMLEntrada->FLAG_CLI_FORN, u"C"_s);
    // Dropping the candidate was not final: the CFOP choice searches again and finds customer 20
    // without a new load.
    EXPECT_EQ(r->codigoParceiro, u"20"_s);
    EXPECT_TRUE(r->mostraDevolucaoVenda);
}

// The entry date proposed for a loaded document is the receiving branch's day in its state's
// zone, whatever zone the workstation runs in: late in the evening in São Paulo it is already
// tomorrow in Tokyo and in UTC.
TEST(CarregaNFeEntrada, TheEntryDateIsTheBranchsDayWhateverTheMachinesZone)
{
    struct Caso {
        const char *momento; // the server's clock, in UTC
        QDate data;
    };
    // São Paulo is three hours behind UTC, so the two moments are 23:30 on the 10th and 00:30 on
    // the 11th. In UTC both already fall on the 11th, so a date taken from the server's clock
    // without conversion would fail the first row.
    const Caso casos[] = {{"2026-03-11T02:30:00Z", QDate(2026, 3, 10)},
                          {"2026-03-11T03:30:00Z", QDate(2026, 3, 11)}};
    for (const char *tz : tarvo::testing::kFusosDaMaquina) {
        // Set before the world and the receipt are created, and held for both moments.
        const tarvo::testing::FusoDaMaquina fuso(tz);
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(tz) + " " + c.momento);
            MundoNFeEntrada m;
            // The clock has to be fixed before the load, because that is when the entry date is
            // proposed.
            m.db().setFixedClock(
                QDateTime::fromString(QString::fromLatin1(c.momento), Qt::ISODate));
            std::unique_ptr<NFeEntrada> r = carregaNaPasta(m, m.documento(u"compra.xml"_s));
            ASSERT_TRUE(r->cdsdtsXMLEntrada);
            EXPECT_EQ(r->cdsdtsXMLEntrada->Data, c.data);
            EXPECT_EQ(r->dataEntrada, c.data.toString(u"dd/MM/yy"_s));
        }
    }
}
