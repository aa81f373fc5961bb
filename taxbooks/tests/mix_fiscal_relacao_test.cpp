#include "framework/core/errors.h"
#include "framework/db/identifier_guard.h"
#include "framework/db/statement_recorder.h"
#include "taxbooks/mix_fiscal_piscofins.h"
#include "taxbooks/tests/mix_fiscal_fixture.h"

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace tarvo::taxbooks::testing;

namespace {

using RelacaoMixFiscal = MixFiscalFixture;

const std::array<ObjetoMXF, 5> todosObjetos{ObjetoMXF::TmpPisCofins, ObjetoMXF::TmpIcmsEntrada,
                                            ObjetoMXF::TmpIcmsSaida, ObjetoMXF::ViewPisCofins,
                                            ObjetoMXF::ViewIcms};

TEST_F(RelacaoMixFiscal, PerBranchWithoutABranchIsRefusedAndNothingIsSaved)
{
    RelacaoMXF r;
    r.empresa = 1;
    r.tratamento[0] = 10;
    EXPECT_EQ(SalvaRelacaoMXF(db, r, std::nullopt, MxfPorFilial(db, 1)), u"Informe a filial!"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_RELACAO_CFOP"_s), 0);
    // Company-wide, the same row is the company's single one, with the company's objects.
    EXPECT_EQ(SalvaRelacaoMXF(db, r, std::nullopt, false), QString());
    const RelacaoMXF empresa = *LeRelacaoMXF(db, 1, 0);
    EXPECT_EQ(empresa.tmpPisCofins, u"MXF_TMP_PIS_COFINS_E1_F0"_s);
    EXPECT_EQ(empresa.captionFilial, QString());
    correcaoPisCofins(empresa, 1);
    ContextoRunMXF c = contexto(empresa);
    c.filialLog = 0;
    EXPECT_EQ(CarregaListaPISCOFINS(db, c).size(), 1);
    // Saving it again creates nothing more.
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    EXPECT_EQ(SalvaRelacaoMXF(db, r, 0, false), QString());
    db.setStatementRecorder(nullptr);
    for (const db::RecordedStatement &s : recorder.statements())
        EXPECT_FALSE(s.sql.startsWith(u"CREATE"_s)) << s.sql.toStdString();
}

TEST_F(RelacaoMixFiscal, ANewBranchCreatesItsObjectsNamedByCompanyAndBranch)
{
    const RelacaoMXF r = relaciona(3);
    EXPECT_EQ(r.tmpPisCofins, u"MXF_TMP_PIS_COFINS_E1_F3"_s);
    EXPECT_EQ(r.tmpIcmsEntrada, u"MXF_TMP_ICMS_ENTRADA_E1_F3"_s);
    EXPECT_EQ(r.tmpIcmsSaida, u"MXF_TMP_ICMS_SAIDA_E1_F3"_s);
    EXPECT_EQ(r.viewPisCofins, u"MXF_VW_PIS_COFINS_E1_F3"_s);
    EXPECT_EQ(r.viewIcms, u"MXF_VW_ICMS_E1_F3"_s);
    for (ObjetoMXF o : todosObjetos)
        EXPECT_TRUE(db::catalogueHasObject(db, NomeObjetoMXF(o, 1, 3)));
    EXPECT_EQ(r.cfop[0], u"5102"_s);
    EXPECT_EQ(r.cfop[3], u"5405"_s);
    EXPECT_EQ(r.cfop[1], QString());
    EXPECT_EQ(r.captionFilial, u"003-LOJA TRES"_s);
    // The view shows the service's rows with the company's product.
    correcaoPisCofins(r, 2);
    correcaoPisCofins(r, 9);
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM MXF_VW_PIS_COFINS_E1_F3"_s).toString(),
              u"PRODUTO 2"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_VW_PIS_COFINS_E1_F3"_s), 1);
}

TEST_F(RelacaoMixFiscal, EditingKeepsTheObjectsAndABranchChangeCreatesTheNewOnes)
{
    RelacaoMXF r = relaciona(3);
    correcaoPisCofins(r, 1);
    r.tratamento[0] = QVariant();
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    EXPECT_EQ(SalvaRelacaoMXF(db, r, 3, true), QString());
    db.setStatementRecorder(nullptr);
    for (const db::RecordedStatement &s : recorder.statements())
        EXPECT_FALSE(s.sql.startsWith(u"CREATE"_s)) << s.sql.toStdString();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_TMP_PIS_COFINS_E1_F3"_s), 1);
    // The cleared scenario has no CFOP and the legend says so.
    const RelacaoMXF gravada = *LeRelacaoMXF(db, 1, 3);
    EXPECT_TRUE(gravada.tratamento[0].isNull());
    EXPECT_EQ(MontaLegendaICMS(&gravada).value(2),
              u"SAC - Saída do Atacado para Contribuinte (não há CFOP vinculado ao cadastro)"_s);
    EXPECT_EQ(MontaLegendaICMS(&gravada).value(5),
              u"SNC - Saída do Atacado ou Varejo para Não Contribuinte (CFOP vinculado: 5405)"_s);

    // A branch change moves the row: the new branch's objects, the former's left in place.
    r.filial = 4;
    EXPECT_EQ(SalvaRelacaoMXF(db, r, 3, true), QString());
    EXPECT_EQ(FiliaisComRelacaoMXF(db, 1), QList<int>{4});
    EXPECT_TRUE(db::catalogueHasObject(db, u"MXF_TMP_PIS_COFINS_E1_F4"_s));
    EXPECT_TRUE(db::catalogueHasObject(db, u"MXF_TMP_PIS_COFINS_E1_F3"_s));
    EXPECT_EQ(LeRelacaoMXF(db, 1, 4)->tmpIcmsSaida, u"MXF_TMP_ICMS_SAIDA_E1_F4"_s);
}

TEST_F(RelacaoMixFiscal, ANewRowForARelatedBranchIsRefusedAndTheStoredOneKept)
{
    relaciona(3);
    RelacaoMXF r;
    r.empresa = 1;
    r.filial = 3;
    EXPECT_THROW(SalvaRelacaoMXF(db, r, std::nullopt, true), Error);
    EXPECT_EQ(LeRelacaoMXF(db, 1, 3)->cfop[0], u"5102"_s);
}

TEST_F(RelacaoMixFiscal, AFailedCreationLeavesNeitherTheRowNorAnyTable)
{
    // Something else already holds the name of the branch's first view.
    db.exec(u"CREATE INDEX MXF_VW_PIS_COFINS_E1_F3 ON TDIVISAO (RAZAO_SOCIAL)"_s);
    RelacaoMXF r;
    r.empresa = 1;
    r.filial = 3;
    try {
        SalvaRelacaoMXF(db, r, std::nullopt, true);
        FAIL() << "the save went through";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"ERRO ao criar objetos para integração MXF por filial!\nMsg.Original: "_s))
            << e.message().toStdString();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_RELACAO_CFOP"_s), 0);
    for (ObjetoMXF o : {ObjetoMXF::TmpPisCofins, ObjetoMXF::TmpIcmsEntrada, ObjetoMXF::TmpIcmsSaida})
        EXPECT_FALSE(db::catalogueHasObject(db, NomeObjetoMXF(o, 1, 3)));
}

TEST_F(RelacaoMixFiscal, DeletingTheRowRemovesItsObjects)
{
    relaciona(3);
    ExcluiRelacaoMXF(db, 1, 3);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_RELACAO_CFOP"_s), 0);
    for (ObjetoMXF o : todosObjetos)
        EXPECT_FALSE(db::catalogueHasObject(db, NomeObjetoMXF(o, 1, 3)));
}

TEST_F(RelacaoMixFiscal, AStoredNameOutsideItsPatternIsRefusedBeforeAnyStatement)
{
    relaciona(3);
    db.exec(u"UPDATE MXF_RELACAO_CFOP SET TMP_PIS_COFINS = 'TMENU', TMP_ICMS_SAIDA ="
            " 'MXF_TMP_ICMS_SAIDA_E1_F3 T, TMENU' WHERE COD_DIV = 3"_s);
    ContextoRunMXF c = contexto(*LeRelacaoMXF(db, 1, 3));
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    try {
        CarregaListaPISCOFINS(db, c);
        FAIL() << "the list read a table outside the pattern";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"ERRO ao carregar classificação PIS/COFINS!\nMsg.Original: Nome de"
                               " objeto inválido para o banco de dados: TMENU"_s);
    }
    EXPECT_TRUE(recorder.statements().empty());
    // The ICMS list's routine opens its own transaction, and no statement of it runs.
    EXPECT_THROW(CarregaListaICMS(db, c), Error);
    db.setStatementRecorder(nullptr);
    for (const db::RecordedStatement &s : recorder.statements())
        EXPECT_FALSE(s.sql.contains(u"TMENU"_s) || s.sql.contains(u"MXF_"_s)) << s.sql.toStdString();
}

TEST_F(RelacaoMixFiscal, TheListIsTheCompanysOwn)
{
    relaciona(3);
    db.exec(u"INSERT INTO MXF_RELACAO_CFOP (COD_EMP, COD_DIV, TRAT_FISC_SAC) VALUES (2, 5, 10)"_s);
    const QList<RelacaoMXF> lista = ListaRelacoesMXF(db, 1);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].filial, 3);
    // Company 2's row reads its own treatment 10, not company 1's.
    EXPECT_EQ(ListaRelacoesMXF(db, 2).value(0).cfop[0], u"6102"_s);
    EXPECT_EQ(FiliaisComRelacaoMXF(db, 1), QList<int>{3});
}

} // namespace
