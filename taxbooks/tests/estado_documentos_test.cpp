// One state per document, read one way by every file and book: a month of branch 3 with a
// sale, a sale cancelled at the authority whose reversal has not run, a sale the ERP cancelled,
// the company's own return of a sale (entry CFOP 1202) and a voided number, processed and
// written as SPED Fiscal and EFD Contribuições, beside the fiscal books.

#include "framework/core/rounding.h"
#include "invoicing/livros_fiscais.h"
#include "taxbooks/efd/sped_bloco_apoio.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/efd_contribuicoes_fixture.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"

namespace tarvo::taxbooks {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

QString chave(int nf)
{
    return s("3126031122233300018155001%1").arg(nf, 19, 10, QChar(u'0'));
}

// The month's documents of branch `filial`, each with one item of product 1 at 18 %.
void mes(testing::EfdFixture &f, int filial)
{
    const struct {
        int nf;
        const char *flag, *status, *entSai, *cfop;
        double total;
    } notas[] = {{101, "I", "0", "1", "5102", 100},  // a sale
                 {102, "I", "1", "1", "5102", 26.25}, // cancelled at the authority only
                 {103, "C", "1", "1", "5102", 50},    // cancelled and reversed
                 {104, "I", "0", "0", "1202", 30}};   // the company's own return of a sale
    for (const auto &n : notas) {
        f.nota(filial, n.nf, n.nf, testing::dia(10), n.entSai);
        f.db.exec(s("UPDATE NF_LANC SET FLAG = ?, NFE_STATUS = ?, NFE_SITUACAO = '5',"
                    " NFE_CHAVEACESSO = ?, CFOP = ?, RECEBER = 'S' WHERE COD_LANC = ?"),
                  {s(n.flag), s(n.status), chave(n.nf), s(n.cfop), n.nf});
        f.db.exec(s("INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                    " VR_TOTAL, CFOP_NFS, SIT_TRIB, ICMS, BC_ICMS, VR_ICMS, CST_PIS, BC_PIS,"
                    " ALIQ_PIS, VR_PIS, CST_COFINS, BC_COFINS, ALIQ_COFINS, VR_COFINS)"
                    " VALUES (1, ?, ?, 1, '1', 1, ?, ?, '000', 18, ?, ?, '01', ?, 1.65, ?, '01',"
                    " ?, 7.6, ?)"),
                  {filial, n.nf, n.total, s(n.cfop), n.total,
                   ArredondaValor(n.total * 0.18, 2), n.total,
                   ArredondaValor(n.total * 0.0165, 2), n.total,
                   ArredondaValor(n.total * 0.076, 2)});
    }
    f.inutilizada(filial, 105, 105, testing::dia(11));
}

// The books of the month at the branch; the exit books take their date type (the issue date).
db::RowSet resumoSaidas(db::Database &db, int filial)
{
    return invoicing::SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC(db, {.PCOD_EMP = 1,
                                                                  .PCOD_DIV = filial,
                                                                  .PDT_INI = testing::dia(1),
                                                                  .PDT_FIM = testing::dia(31),
                                                                  .PTIPO_DATA = 0});
}

db::RowSet livroSaidas(db::Database &db, int filial)
{
    return invoicing::SP_ERP_CONSRELLIVSAI(db, {.PCOD_EMP = 1,
                                                .PCOD_DIV = filial,
                                                .PDT_INI = testing::dia(1),
                                                .PDT_FIM = testing::dia(31),
                                                .PTIPO_DATA = 0});
}

// The value of `coluna` on the summary row of `cfop`.
double doCfop(const db::RowSet &resumo, const char *cfop, const char *coluna)
{
    for (qsizetype i = 0; i < resumo.size(); ++i)
        if (resumo.value(i, s("CFOP")).toString() == QLatin1String(cfop))
            return resumo.value(i, s(coluna)).toDouble();
    return -1;
}

QList<QStringList> registros(const QByteArray &arquivo, const char *registro)
{
    QList<QStringList> r;
    for (const QString &l : QString::fromLatin1(arquivo).split(s("\r\n"))) {
        const QStringList campos = l.split(u'|');
        if (campos.size() > 2 && campos[1] == QLatin1String(registro))
            r << campos.mid(1, campos.size() - 2);
    }
    return r;
}

QStringList doDocumento(const QList<QStringList> &c100, int nf)
{
    for (const QStringList &c : c100)
        if (c.value(7) == QString::number(nf))
            return c;
    return {};
}

struct EstadoSped : efd::SpedFiscalFixture {};

TEST_F(EstadoSped, CancelledVoidedAndOwnReturnAgreeBetweenSpedFiscalAndTheBooks)
{
    db.exec(s("INSERT INTO NF_CFOP (CFOP, DESCRICAO, TIPO) VALUES ('5102', 'VENDA', 'S'),"
              " ('1202', 'DEVOLUCAO DE VENDA', 'E')"));
    mes(*this, 3);
    ASSERT_TRUE(processa(pedido({3})).sucesso());

    efd::TParamGeracao p = param(testing::dia(1), testing::dia(31));
    const efd::DesfechoSped d = efd::GeraArquivoSped(db, p, 18);
    ASSERT_EQ(d.estado, efd::DesfechoSped::Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    const QByteArray bytes = efd::leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, efd::CatalogoSped::doLeiaute(18)).isEmpty())
        << testing::verificaArquivoSped(bytes, efd::CatalogoSped::doLeiaute(18))
               .join(u'\n')
               .toStdString();

    const QList<QStringList> c100 = registros(bytes, "C100");
    ASSERT_EQ(c100.size(), 5) << bytes.toStdString();
    // Cancelled either way: the identifying fields alone.
    for (int nf : {102, 103}) {
        const QStringList c = doDocumento(c100, nf);
        ASSERT_EQ(c.size(), 29) << nf;
        EXPECT_EQ(c.mid(1, 8), (QStringList{s("1"), s("0"), QString(), s("55"), s("02"), s("1"),
                                             QString::number(nf), chave(nf)}))
            << nf;
        for (int i = 9; i < 29; ++i)
            EXPECT_TRUE(c.value(i).isEmpty()) << nf << " field " << i;
    }
    // The voided number: model 55, no key.
    EXPECT_EQ(doDocumento(c100, 105).mid(1, 8),
              (QStringList{s("1"), s("0"), QString(), s("55"), s("05"), s("1"), s("105"),
                           QString()}));

    // E110: the sale's debit and the own return's credit, as the books carry them.
    const QList<QStringList> e110 = registros(bytes, "E110");
    ASSERT_EQ(e110.size(), 1);
    EXPECT_EQ(e110[0].value(1), s("18,00"));
    EXPECT_EQ(e110[0].value(5), s("5,40"));
    const db::RowSet saidas = resumoSaidas(db, 3);
    EXPECT_DOUBLE_EQ(doCfop(saidas, "5102", "VALOR_CONTÁBIL"), 100);
    EXPECT_DOUBLE_EQ(doCfop(saidas, "5102", "IMPOSTO"), 18);
    const db::RowSet entradas = invoicing::SP_ERP_RESUMO_LIVRO_ENTRADA_POR_COD_FISC(
        db, 1, 3, testing::dia(1), testing::dia(31));
    EXPECT_DOUBLE_EQ(doCfop(entradas, "1202", "VALOR_CONTÁBIL"), 30);
    EXPECT_DOUBLE_EQ(doCfop(entradas, "1202", "IMPOSTO"), 5.4);
    // The exit register lists both cancelled sales with their remark and no values.
    const db::RowSet registro = livroSaidas(db, 3);
    int canceladas = 0;
    for (qsizetype i = 0; i < registro.size(); ++i) {
        if (registro.value(i, s("STATUS")).toString() != s("CANCELADA"))
            continue;
        ++canceladas;
        EXPECT_DOUBLE_EQ(registro.value(i, s("TOT_NF")).toDouble(), 0);
        EXPECT_DOUBLE_EQ(registro.value(i, s("TOT_ICMS")).toDouble(), 0);
    }
    EXPECT_EQ(canceladas, 2);
    // The entry register lists the own return by its number.
    const db::RowSet livroEntrada =
        invoicing::SP_ERP_CONSRELLIVENT(db, 1, 3, testing::dia(1), testing::dia(31));
    ASSERT_EQ(livroEntrada.size(), 1);
    EXPECT_EQ(livroEntrada.value(0, s("DOC")).toInt(), 104);
    EXPECT_DOUBLE_EQ(livroEntrada.value(0, s("VR_ICMS")).toDouble(), 5.4);
}

using EstadoContribuicoes = efd_contribuicoes::ContribuicoesFixture;

TEST_F(EstadoContribuicoes, CancelledDocumentsHaveOnlyTheirIdentifyingFields)
{
    mes(*this, 3);
    ASSERT_TRUE(processa(pedido({3})).sucesso());
    efd_contribuicoes::TParamGeracao p = param();
    const efd_contribuicoes::DesfechoContribuicoes d =
        efd_contribuicoes::GeraArquivoContribuicoes(db, p, 6, true);
    ASSERT_EQ(d.estado, efd_contribuicoes::DesfechoContribuicoes::Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    const QList<QStringList> c100 =
        registros(efd_contribuicoes::leArquivoContribuicoes(arquivo()), "C100");
    for (int nf : {102, 103})
        EXPECT_EQ(doDocumento(c100, nf),
                  (QStringList{s("C100"), s("1"), s("0"), QString(), s("55"), s("02"), s("1"),
                               QString::number(nf), chave(nf)} +
                   QStringList(20, QString())))
            << nf;
    EXPECT_EQ(doDocumento(c100, 101).value(5), s("00"));
}

} // namespace
} // namespace tarvo::taxbooks
