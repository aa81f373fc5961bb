// A branch's month from its documents to the file, per layout: an NF-e of two items, a
// supplier's entry whose ST the record adjustment worked out, the processing of the month, an
// inventory month and the month-end stock; the file equals its golden copy and block 0 lists
// exactly what the other blocks name. TARVO_REGRAVA_SPED=1 writes the golden copies again.

#include "taxbooks/ajuste_registros_efd.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"

#include <set>

namespace tarvo::taxbooks::efd {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

QList<QStringList> linhas(const QByteArray &arquivo, const char *registro)
{
    QList<QStringList> r;
    for (const QString &l : QString::fromLatin1(arquivo).split(s("\r\n"))) {
        QStringList campos = l.split(u'|');
        if (campos.size() > 2 && campos[1] == QLatin1String(registro))
            r << campos.mid(1, campos.size() - 2);
    }
    return r;
}

// The values of one field (1 = the first after REG) over the records named.
std::set<QString> campo(const QByteArray &arquivo,
                        std::initializer_list<std::pair<const char *, int>> registros)
{
    std::set<QString> r;
    for (const auto &reg : registros)
        for (const QStringList &l : linhas(arquivo, reg.first))
            if (!l.value(reg.second).isEmpty())
                r.insert(l.value(reg.second));
    return r;
}

struct MesCompleto : SpedFiscalFixture {
    MesCompleto()
    {
        db.exec(s("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA, CNPJ, CIDADE,"
                  " ENDERECO) VALUES (1, 9, 'Atacado Sul', 'J', '11222333000262', 10, 'Rua C')"));
        db.exec(s("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES"
                  " (1, 'CX', 'Caixa')"));
        db.exec(s("UPDATE CE_PRODUTOS SET UNID = 'CX' WHERE COD_PROD = 3"));
        // the NF-e of two items the branch issued on the 10th, ICMS of 18%
        nota(3, 1, 101, testing::dia(10));
        itemNota(3, 1, 1, 1, 2);
        itemNota(3, 1, 2, 2, 3);
        db.exec(s("UPDATE NF_LANC_ITEM SET SIT_TRIB = '000', BC_ICMS = 10, ICMS = 18,"
                  " VR_ICMS = 1.8 WHERE COD_LANC = 1"));
        // an NF-e of the 15th cancelled at the authority: its C100 alone, in the short form
        nota(3, 5, 105, testing::dia(15));
        itemNota(3, 5, 1, 1, 1);
        db.exec(s("UPDATE NF_LANC SET NFE_STATUS = '1', NFE_CHAVEACESSO ="
                  " '31260311222333000181550010000001051000001050' WHERE COD_LANC = 5"));
        // a supplier's entry of the 12th whose item has a margin and no ST yet
        movimento(3, 2, 555, testing::dia(12));
        db.exec(s("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO, PRODUTO,"
                  " QTD, VR_TOTAL, CST, CFOP_NFE, ICMS, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA,"
                  " VR_LV_BASE_CALC_ICMS, VR_LV_ICMS) VALUES (1, 2, 1, 3, '3', 4, 80, '010',"
                  " '1403', 12, 40, 18, 80, 9.6)"));
        RecalculaDocumentoST(db, 1, 2);
        // an NFC-e of the 20th to a consumer: its C100 of model 65 with no participant and
        // its C190, no C170
        db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV) VALUES (1, 7001, 3)"));
        db.exec(s("INSERT INTO PV_PEDIDO_NFCE (COD_EMP, COD_PED, NFCE, SERIE, CHAVE_ACESSO,"
                  " VR_TOT_PRODUTOS, VR_TOT_DESCONTO, VR_TOT_NF, VR_ICMS, BC_ICMS, DT_HR_EMISSAO,"
                  " NUMERO_PROTOCOLO) VALUES (1, 7001, 31, 2,"
                  " '31260311222333000181650020000000311000000318', 20, 0, 20, 3.6, 20, ?,"
                  " '131260000000031')"),
                {QDateTime(testing::dia(20), QTime(15, 0))});
        db.exec(s("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                  " VR_TOTAL, SIT_TRIB, PERC_ICMS) VALUES (1, 7001, 1, '1', 'UN', 2, 10, 20, '000',"
                  " 18)"));
        db.exec(s("INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, COD_PROD, CFOP,"
                  " SIT_TRIB, ALIQ_ICMS, BC_ICMS, VR_ICMS) VALUES (1, 7001, 1, 1, '5102', '000',"
                  " 18, 20, 3.6)"));
        // the inventory of February and the stock at the end of March
        db.exec(s("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                  " CUSTO_MEDIO, SALDO_VALOR) VALUES (1, 3, 3, '02/2026', 6, 20, 120),"
                  " (1, 3, 1, '03/2026', 8, 5, 40), (1, 3, 3, '03/2026', 10, 20, 200)"));
        // the month's card sales through an institution, declared from layout 17 on
        db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET REGISTRO_1601 = 'S' WHERE COD_EMP = 1"
                  " AND COD_DIV = 3"));
        db.exec(s("INSERT INTO TINSTITUICAO_FINANCEIRA (ID, RAZAO_SOCIAL, CNPJ, COD_MUN,"
                  " ENDERECO) VALUES (4, 'Banco Cartões', '11222333000343', 3106200, 'Rua D')"));
        db.exec(s("INSERT INTO NF_1601 (COD_EMP, COD_DIV, MES_ANO, COD_PART_IP, COD_PART_IT,"
                  " TOT_VS, TOT_ISS, TOT_OUTROS) VALUES (1, 3, '03/2026', 'F4', '', 210.4, 0,"
                  " 0)"));
        const ResultadoProcessamentoEFD r = processa(pedido({3}));
        EXPECT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
    }
};

TEST_F(MesCompleto, EachLayoutsFileEqualsItsGoldenCopyAndBlockZeroListsWhatTheOthersName)
{
    for (int versao : {13, 14, 15, 16, 17, 18}) {
        TParamGeracao p = param(testing::dia(1), testing::dia(31));
        p.registros[s("H005")] = true;
        p.registros[s("1601")] = true;
        p.MesAnoInventario = s("02/2026");
        const DesfechoSped d = GeraArquivoSped(db, p, versao);
        ASSERT_EQ(d.estado, DesfechoSped::Estado::Gerado)
            << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
        const QByteArray bytes = leArquivo(arquivo());
        EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao)).isEmpty())
            << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao))
                   .join(u'\n')
                   .toStdString();
        // the entry's worked-out ST reaches its item and the month's ICMS is assessed
        EXPECT_FALSE(linhas(bytes, "C170").isEmpty());
        EXPECT_EQ(linhas(bytes, "C170").value(0).value(17), s("10,56"));
        EXPECT_EQ(linhas(bytes, "E110").size(), 1);
        EXPECT_EQ(linhas(bytes, "K200").size(), 2);

        // block 0 names exactly the participants, items and units of the other blocks
        EXPECT_EQ(
            campo(bytes, {{"0150", 1}}),
            campo(bytes,
                  {{"C100", 3}, {"D100", 3}, {"K200", 5}, {"K280", 6}, {"1601", 1}, {"1601", 2}}));
        EXPECT_EQ(linhas(bytes, "1601").size(), versao >= 17 ? 1 : 0) << versao;
        EXPECT_EQ(campo(bytes, {{"0200", 1}}), campo(bytes, {{"C170", 2},
                                                             {"H010", 1},
                                                             {"K200", 2},
                                                             {"K220", 2},
                                                             {"K220", 3},
                                                             {"K270", 4},
                                                             {"K275", 1},
                                                             {"K280", 2}}));
        EXPECT_EQ(campo(bytes, {{"0190", 1}}),
                  campo(bytes, {{"C170", 5}, {"H010", 2}, {"0200", 5}}));

        const QString golden = QStringLiteral(TARVO_TEST_DATA "/sped_fiscal_mes_%1.txt")
                                   .arg(versao, 3, 10, QChar(u'0'));
        if (qEnvironmentVariableIsSet("TARVO_REGRAVA_SPED")) {
            QFile f(golden);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        EXPECT_EQ(bytes, leArquivo(golden)) << versao;
    }
}

} // namespace
} // namespace tarvo::taxbooks::efd
