// Block 0's item children of the SPED Fiscal: the consumption of an item made here from its
// product tree (0210) and the units its other packagings come in (0220), each listed in block 0.

#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"
#include "taxbooks/tests/sped_recording_destination.h"

namespace tarvo::taxbooks::efd {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Product 1, a finished product (04), is made by a formula of four units of product 3 (with a
// loss of 1,5 %) and one of product 2 for two of it, and also comes in boxes of 12 (two bar
// codes) and in quarter bundles; product 2, goods for resale, has a formula too.
struct ItensBloco0 : SpedFiscalFixture {
    ItensBloco0()
    {
        documento(1, QDate(2016, 3, 20));
        db.exec(s("UPDATE CE_PRODUTOS SET TIPO_ITEM = '04' WHERE COD_PROD = 1"));
        db.exec(s("INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                  " VALUES (1, 3, 1, 1, 2), (1, 3, 2, 2, 1)"));
        db.exec(s("INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                  " QTD, PERDA) VALUES (1, 3, 1, 3, 4, 1.5), (1, 3, 1, 2, 1, 0), (1, 3, 2, 3, 1,"
                  " 0)"));
        db.exec(s("INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID,"
                  " TIPO_CALC) VALUES (1, 1, '7890000000012', 12, 'CX', 'M'),"
                  " (1, 1, '7890000000005', 12, 'CX', 'M'), (1, 1, '1', 1, 'UN', 'M'),"
                  " (1, 1, 'FD-1', 4, 'FD', 'D')"));
        for (const char *u : {"CX", "FD"})
            db.exec(s("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, ?, ?)"),
                    {s(u), s(u) + s(" un")});
    }
};

TEST_F(ItensBloco0, AMadeItemListsItsComponentsAndEveryItemItsOtherUnits)
{
    for (int versao : {15, 16, 17, 18}) {
        testing::GravadorSped g(versao);
        TParamGeracao p = param();
        p.registros[s("0210")] = true;
        p.registros[s("K220")] = true;
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, versao, g);
        EXPECT_FALSE(p.ErroGeracao) << versao;
        QStringList bloco;
        for (const auto &c : g.chamadas)
            if (c.registro.startsWith(s("02")))
                bloco << c.registro + u':' + c.campos.value(0).toString();
        EXPECT_EQ(bloco.join(u' '), s("0200:1 0210:2 0210:3 0220:CX 0220:FD 0200:2 0200:3"))
            << versao;
        QList<QVariantList> linhas0220;
        for (const auto &c : g.chamadas)
            if (c.registro == u"0220")
                linhas0220 << c.campos;
        ASSERT_EQ(linhas0220.size(), 2);
        QVariantList caixa{s("CX"), 12.0};
        QVariantList fardo{s("FD"), 0.25};
        if (versao >= 16) {
            caixa << s("7890000000005");
            fardo << s("FD-1");
        }
        EXPECT_EQ(linhas0220[0], caixa) << versao;
        EXPECT_EQ(linhas0220[1], fardo) << versao;
        EXPECT_DOUBLE_EQ(g.campos(s("0210")).value(1).toDouble(), 0.5);
    }
    TParamGeracao p = param();
    p.registros[s("0210")] = true;
    p.registros[s("K220")] = true;
    ASSERT_EQ(GeraArquivoSped(db, p, 16).estado, DesfechoSped::Estado::Gerado);
    const QByteArray bytes = leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(16)).isEmpty())
        << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(16))
               .join(u'\n')
               .toStdString();
    for (const char *linha : {"|0190|CX|CX un|", "|0190|FD|FD un|", "|0210|2|0,500000|0,0000|",
                              "|0210|3|2,000000|1,5000|",
                              "|0220|CX|12,000000|7890000000005|", "|0220|FD|0,250000|FD-1|"})
        EXPECT_TRUE(bytes.contains(linha)) << linha << "\n" << bytes.toStdString();
}

TEST_F(ItensBloco0, WithoutTheirRowsNeitherIsWritten)
{
    testing::GravadorSped g(18);
    TParamGeracao p = param();
    p.registros[s("0210")] = false;
    p.registros[s("K220")] = false;
    jobs::JobControl ctl;
    GeraSpedFiscal(db, p, ctl, 18, g);
    EXPECT_FALSE(g.registros().contains(s("0210")));
    EXPECT_FALSE(g.registros().contains(s("0220")));
    // the components are no items of the file then
    EXPECT_EQ(g.registros().count(s("0200")), 1);
}

} // namespace
} // namespace tarvo::taxbooks::efd
