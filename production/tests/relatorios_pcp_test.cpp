// The registers' printed lists: grouped by branch whatever the list's order, the values masked
// and the item types as text, the count at the end; the trees' print follows the list's search
// and leaves out trees without a post.

#include "production/postos_trabalho.h"
#include "production/relatorios_pcp.h"

#include "producao_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

const EmissaoPcp kEmissao{QDateTime(kHoje, QTime(10, 0)), u"ANA"_s};

// Each printed line: its texts from left to right joined by " | ", pages one after the other.
QStringList linhas(const report::Document &d)
{
    QStringList saida;
    for (const report::Page &p : d.pages) {
        std::map<int, std::multimap<double, QString>> porAltura;
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
                porAltura[qRound(e.yMm * 2)].emplace(e.xMm, e.text);
        for (const auto &[y, textos] : porAltura) {
            QStringList l;
            for (const auto &[x, t] : textos)
                l << t;
            saida << l.join(u" | "_s);
        }
    }
    return saida;
}

TEST(RelatoriosPcp, PostsPrintByBranchInTheListsOrderWithTheirCount)
{
    ProducaoFixture f;
    f.db.exec(u"UPDATE PCP_POSTO_TRAB SET ESTOQUE_INTER = 'S', EQUIPE_QTD = 2.5 WHERE"
              " COD_POSTO = 2"_s);
    // The list is by name: FORNO (1), FORNO DOIS (2), MISTURADOR (1).
    const db::RowSet lista = PesquisaPostosTrabalho(f.db, 1, QString(), true, true);
    const report::Document d = ImprimePostosTrabalho(lista, kEmissao);
    ASSERT_EQ(d.pages.size(), 1u);
    const QString titulos = u"Posto de Trabalho | Estoque Intermediário | Equipe (Qtd de Pessoas)"_s;
    EXPECT_EQ(linhas(d), (QStringList{u":: ERP - Tarvo :: | Data/Hora Emissão : 15/03/2026 10:00:00"_s,
                                      u":: PCP - Postos de Trabalho ::"_s,
                                      u"Usuário Emissão   : ANA"_s,
                                      u"Filial | 1 - FILIAL 1"_s,
                                      titulos,
                                      u"1 | FORNO | NÃO | 1,000"_s,
                                      u"2 | MISTURADOR | SIM | 2,500"_s,
                                      u"Filial | 2 - FILIAL 2"_s,
                                      titulos,
                                      u"3 | FORNO DOIS | NÃO | 1,000"_s,
                                      u"Total de Registros : | 3"_s}));
}

TEST(RelatoriosPcp, ProductsPerPostShowTheItemTypeTextAndTheSwitchesAsWords)
{
    ProducaoFixture f;
    f.vinculo(2, 10, 3);
    f.vinculo(1, 10, 1);
    f.vinculo(1, 30, 2);
    f.db.exec(u"UPDATE PCP_PROD_POSTO_TRAB SET SETUP_MIN = 0, CAPAC_PRODUCAO_HR = 0, LOTE_MIN ="
              " 0, ESTAGIO_FINAL = 'S', EXIGE_APONTAMENTO = 'N'"_s);
    f.db.exec(u"UPDATE PCP_PROD_POSTO_TRAB SET TIPO_ITEM = '01', EXIGE_APONTAMENTO = 'S',"
              " ESTAGIO_FINAL = 'N', SETUP_MIN = 15, CAPAC_PRODUCAO_HR = 1200.5, LOTE_MIN = 50"
              " WHERE COD_PROD = 30"_s);
    const db::RowSet lista =
        ExecutaConsultaPcp(f.db, ConsultaProdutosPostoCadastro(1, false, QString(), true, true));
    const report::Document d = ImprimeProdutosPostoTrabalho(lista, kEmissao);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_GT(d.setup.widthMm, d.setup.heightMm); // landscape
    const QStringList l = linhas(d);
    const qsizetype filial1 = l.indexOf(u"Filial | 1 - FILIAL 1"_s);
    const qsizetype filial2 = l.indexOf(u"Filial | 2 - FILIAL 2"_s);
    ASSERT_GE(filial1, 0);
    ASSERT_GT(filial2, filial1);
    EXPECT_EQ(l.at(filial1 + 1), u"Produto | Unid | Tipo do Item | Posto de Trabalho | Setup (min)"
                                 " | Capac. Prod./Hr | Lote Mínimo | Exige Apont. | Estágio Final"_s);
    EXPECT_EQ(l.mid(filial1 + 2, 2),
              (QStringList{u"10 | PAO DE QUEIJO | KG | 04-PRODUTO ACABADO | FORNO | 0 | 0,000 |"
                           " 0,000 | NÃO | SIM"_s,
                           u"30 | POLVILHO | KG | 01-MATÉRIA-PRIMA | MISTURADOR | 15 | 1.200,500"
                           " | 50,000 | SIM | NÃO"_s}));
    EXPECT_EQ(l.at(filial2 + 2), u"10 | PAO DE QUEIJO | KG | 04-PRODUTO ACABADO | FORNO DOIS | 0 |"
                                 " 0,000 | 0,000 | NÃO | SIM"_s);
    EXPECT_EQ(l.last(), u"Total de Registros : | 3"_s);
}

struct ArvoresFixture : ProducaoFixture {
    ArvoresFixture()
    {
        arvore(1, 10, 1, {{20, 2.0}, {30, 0.5}});
        arvore(2, 20, 2, {{40, 1.25}});
        // No post: left out of the print.
        arvore(3, 40, 0, {{30, 1.0}});
    }
    void arvore(int cod, int prod, int posto, const QList<std::pair<int, double>> &insumos)
    {
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, UNID,"
                " QTD, TIPO, PROD_FINAL, COD_POSTO) VALUES (1, 1, ?, ?, 'KG', 10, 'C', ?, ?)"_s,
                {cod, prod, prod == 10 ? u"S"_s : u"N"_s,
                 posto == 0 ? QVariant() : QVariant(posto)});
        for (const auto &[insumo, qtd] : insumos)
            db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                    " UNID, QTD, PERDA) VALUES (1, 1, ?, ?, 'KG', ?, 0)"_s,
                    {cod, insumo, qtd});
    }
};

TEST(RelatoriosPcp, TreesPrintTheirInputsUnderTheMasterAndCountTrees)
{
    ArvoresFixture f;
    const report::Document d =
        ImprimeArvoresProdutos(ArvoresParaImpressao(f.db, 1, false, QString(), true, true),
                               kEmissao);
    ASSERT_EQ(d.pages.size(), 1u);
    const QString mestre = u"Produto | Posto de Trabalho"_s;
    const QString titulos = u"Unid | Qtd | Estrutura | Prod Final"_s;
    const QString colunas = u"Item | Tipo do Item | Unid | Qtd Padrão"_s;
    EXPECT_EQ(linhas(d).mid(3), (QStringList{u"Filial | 1 - FILIAL 1"_s,
                                             mestre,
                                             u"10 | PAO DE QUEIJO | FORNO"_s,
                                             titulos,
                                             u"KG | 10,000 | COMPOSIÇÃO | SIM"_s,
                                             colunas,
                                             u"20 | MASSA | 03-PRODUTO EM PROCESSO | KG | 2,000"_s,
                                             u"30 | POLVILHO | 01-MATÉRIA-PRIMA | KG | 0,500"_s,
                                             mestre,
                                             u"20 | MASSA | MISTURADOR"_s,
                                             titulos,
                                             u"KG | 10,000 | COMPOSIÇÃO | NÃO"_s,
                                             colunas,
                                             u"40 | QUEIJO | 01-MATÉRIA-PRIMA | KG | 1,250"_s,
                                             u"Total de Registros : | 2"_s}));
}

TEST(RelatoriosPcp, TreesPrintFollowsTheListsSearch)
{
    ArvoresFixture f;
    const struct {
        bool porCodigo;
        const char16_t *texto;
        bool semelhanca;
        bool todos;
        QList<int> mestres;
    } casos[] = {
        {true, u"20", false, false, {20}},
        {true, u"20", false, true, {10, 20}},
        {false, u"queijo", true, false, {10}}, // QUEIJO's own tree has no post
        {false, u"queijo", false, false, {}},
        {false, u"", false, false, {10, 20}},
        {false, u"%", true, false, {}}, // typed literally
    };
    for (const auto &c : casos) {
        const db::RowSet r = ArvoresParaImpressao(f.db, 1, c.porCodigo,
                                                  QString::fromUtf16(c.texto), c.semelhanca,
                                                  c.todos);
        QList<int> mestres;
        for (qsizetype i = 0; i < r.size(); ++i)
            if (!mestres.contains(r.value(i, u"COD_PROD"_s).toInt()))
                mestres << r.value(i, u"COD_PROD"_s).toInt();
        EXPECT_EQ(mestres, c.mestres) << QString::fromUtf16(c.texto).toStdString() << c.todos;
    }
}

} // namespace
