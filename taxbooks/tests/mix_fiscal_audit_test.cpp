#include "taxbooks/cuca_fresca_register.h"
#include "taxbooks/mix_fiscal_log.h"
#include "framework/testing/two_workstations.h"
#include "taxbooks/tests/mix_fiscal_fixture.h"

#include <QSqlQuery>

#include <mutex>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace tarvo::taxbooks::testing;

namespace {

TEST(MixFiscalAuditTexts, TypesAndModalitiesAsTheAuditNamesThem)
{
    EXPECT_EQ(DescricaoTipoLogMXF(0), u"ATUALIZAÇÃO PIS/COFINS"_s);
    EXPECT_EQ(DescricaoTipoLogMXF(1), u"ATUALIZAÇÃO ICMS"_s);
    EXPECT_EQ(DescricaoTipoLogMXF(2), u"REMOÇÃO PIS/COFINS"_s);
    EXPECT_EQ(DescricaoTipoLogMXF(3), u"REMOÇÃO ICMS"_s);
    EXPECT_EQ(DescricaoTipoLogMXF(4), QString());
    EXPECT_EQ(DescricaoTipoLogMXF(QVariant()), QString());
    for (const auto &[tipo, texto] :
         {std::pair{" 0", "PREÇO FINAL"}, std::pair{"4 ", "MVA (%)"}, std::pair{"5", "PAUTA - VALOR"},
          std::pair{"", "NÃO INFORMADO"}, std::pair{"2", "NÃO INFORMADO"}})
        EXPECT_EQ(DescricaoTipoMvaMXF(QString::fromLatin1(tipo)), QString::fromUtf8(texto)) << tipo;
}

struct AuditoriaMixFiscal : MixFiscalFixture {
    AuditoriaMixFiscal()
    {
        db.setFixedClock(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        GravaLogMestre(db, 1, 3, 1, u"MARIA SILVA"_s, TipoLogMXF::AtualizacaoPisCofins);
        GravaLogItem(db, 1, 1, TipoLogMXF::AtualizacaoPisCofins, 1, u"PRODUTO 1"_s,
                     {{u"NCM"_s, u"22021000"_s}});
        GravaLogItem(db, 1, 1, TipoLogMXF::AtualizacaoPisCofins, 55, u"APAGADO"_s, {});
        db.setFixedClock(QDateTime(QDate(2026, 3, 12), QTime(18, 0)));
        GravaLogMestre(db, 1, 4, 2, u"JOAO"_s, TipoLogMXF::RemocaoIcms);
        GravaLogMestre(db, 2, 1, 3, u"MARIA SILVA"_s, TipoLogMXF::AtualizacaoIcms);
    }
    QList<int> ids(const FiltroLogMXF &f)
    {
        QVariantList p;
        QSqlQuery q = db.exec(SelectLogMXF(1, f, p), p);
        QList<int> l;
        while (q.next())
            l << q.value(u"ID"_s).toInt();
        return l;
    }
    QList<int> itens(int id, bool icms)
    {
        QSqlQuery q = db.exec(SelectItensLogMXF(icms), {1, id});
        QList<int> l;
        while (q.next())
            l << q.value(u"COD_PROD"_s).toInt();
        return l;
    }
};

TEST_F(AuditoriaMixFiscal, SearchesStayWithinTheCompany)
{
    using P = PesquisaLogMXF;
    struct Caso {
        const char *nome;
        FiltroLogMXF filtro;
        QList<int> ids;
    };
    const QDate d10(2026, 3, 10), d12(2026, 3, 12);
    const Caso casos[] = {
        {"everything", {P::Usuario, false}, {2, 1}},
        {"user containing", {P::Usuario, true, true, u"ARIA"_s}, {1}},
        {"user equal", {P::Usuario, true, false, u"ARIA"_s}, {}},
        {"user with a wildcard typed", {P::Usuario, true, true, u"%"_s}, {}},
        {"dates, both ends", {P::Data, true, true, {}, d10, d12}, {1, 2}},
        {"one day", {P::Data, true, true, {}, d12, d12}, {2}},
        {"dates reversed", {P::Data, true, true, {}, d12, d10}, {}},
        {"PIS/COFINS", {P::PisCofins, true}, {1}},
        {"ICMS", {P::Icms, true}, {2}},
        {"branch", {P::Filial, true, true, u"4"_s}, {2}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ids(c.filtro), c.ids) << c.nome;
}

TEST_F(AuditoriaMixFiscal, AHeadersItemsShowOnTheirOwnPageWithTheProductsDescription)
{
    EXPECT_EQ(itens(1, false), (QList<int>{1, 55}));
    EXPECT_TRUE(itens(1, true).isEmpty());
    EXPECT_TRUE(itens(2, true).isEmpty()); // an empty discard
    QSqlQuery q = db.exec(SelectItensLogMXF(false), {1, 1});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(u"DESCRICAO"_s).toString(), u"PRODUTO 1"_s);
    EXPECT_EQ(q.value(u"NCM"_s).toString(), u"22021000"_s);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(u"DESCRICAO"_s).isNull()); // a product deleted since
}

struct CucaFresca : MixFiscalFixture {
    CadastroCucaFresca linhaValida()
    {
        CadastroCucaFresca c;
        c.empresa = 1;
        c.filial = 3;
        c.codPagto = 12;
        c.codReceb = 34;
        return c;
    }
};

TEST_F(CucaFresca, FieldsAreCheckedInOrderWithTheUsersShortName)
{
    struct Caso {
        int filial, pagto, receb;
        const char *mensagem;
        const char *campo;
    };
    for (const Caso &c : {Caso{0, 0, 0, "ANA, informe a filial!", "COD_DIV"},
                          Caso{3, 0, 5, "ANA, informe o código de Pagamento!", "COD_PAGTO"},
                          Caso{3, 5, -1, "ANA, informe o código de Recebimento!", "COD_RECEB"},
                          Caso{3, 5, 6, "", ""}}) {
        CadastroCucaFresca l = linhaValida();
        l.filial = c.filial;
        l.codPagto = c.pagto;
        l.codReceb = c.receb;
        const RecusaCucaFresca r = ValidaCamposCucaFresca(l, u"ANA"_s);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo));
    }
}

TEST_F(CucaFresca, ASecondRowOfTheBranchIsRefusedAndStampsComeFromTheServerClock)
{
    const QDateTime criado(QDate(2026, 3, 1), QTime(8, 0));
    db.setFixedClock(criado);
    EXPECT_EQ(SalvaCucaFresca(db, linhaValida(), true, 0, u"ANA"_s).mensagem, QString());
    CadastroCucaFresca outra = linhaValida();
    outra.codPagto = 99;
    const RecusaCucaFresca r = SalvaCucaFresca(db, outra, true, 0, u"ANA"_s);
    EXPECT_EQ(r.mensagem, u"Cadastro já criado para esta filial!"_s);
    EXPECT_EQ(r.campo, u"COD_DIV"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM INT_CAD_CUCAFRESCA"_s), 1);
    // Another company may hold the same branch.
    outra.empresa = 2;
    EXPECT_EQ(SalvaCucaFresca(db, outra, true, 0, u"ANA"_s).mensagem, QString());

    const QDateTime alterado(QDate(2026, 3, 2), QTime(9, 15));
    db.setFixedClock(alterado);
    CadastroCucaFresca muda = linhaValida();
    muda.codReceb = 77;
    EXPECT_EQ(SalvaCucaFresca(db, muda, false, 3, u"BETO"_s).mensagem, QString());
    QSqlQuery q = db.exec(u"SELECT COD_RECEB, USU_CRIACAO, DATA_CRIACAO, USU_ALTERACAO,"
                          " DATA_ALTERACAO FROM INT_CAD_CUCAFRESCA WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 77);
    EXPECT_EQ(q.value(1).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(2).toDateTime(), criado);
    EXPECT_EQ(q.value(3).toString(), u"BETO"_s);
    EXPECT_EQ(q.value(4).toDateTime(), alterado);
}

TEST_F(CucaFresca, TwoWorkstationsKeyingTheSameBranchGetOneRowAndOneRefusal)
{
    QStringList mensagens;
    std::mutex m;
    tarvo::testing::onTwoWorkstations(t, u"cuca fresca"_s, [&](int, db::Database &conexao) {
        const RecusaCucaFresca r = SalvaCucaFresca(conexao, linhaValida(), true, 0, u"ANA"_s);
        const std::lock_guard<std::mutex> lock(m);
        mensagens << r.mensagem;
    });
    mensagens.sort();
    EXPECT_EQ(mensagens, (QStringList{QString(), u"Cadastro já criado para esta filial!"_s}));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM INT_CAD_CUCAFRESCA"_s), 1);
}

TEST_F(CucaFresca, SearchesAreTheCompanysOwn)
{
    for (int f : {3, 13, 4}) {
        CadastroCucaFresca l = linhaValida();
        l.filial = f;
        SalvaCucaFresca(db, l, true, 0, u"ANA"_s);
    }
    CadastroCucaFresca alheia = linhaValida();
    alheia.empresa = 2;
    SalvaCucaFresca(db, alheia, true, 0, u"ANA"_s);
    const auto filiais = [this](bool filtro, bool semelhanca, const QString &texto) {
        QVariantList p;
        QSqlQuery q = db.exec(SelectCucaFresca(filtro, semelhanca, texto, 1, p), p);
        QList<int> l;
        while (q.next())
            l << q.value(u"COD_DIV"_s).toInt();
        return l;
    };
    EXPECT_EQ(filiais(false, true, QString()), (QList<int>{3, 4, 13}));
    EXPECT_EQ(filiais(true, true, u"3"_s), (QList<int>{3, 13}));
    EXPECT_EQ(filiais(true, false, u"3"_s), (QList<int>{3}));
}

} // namespace
